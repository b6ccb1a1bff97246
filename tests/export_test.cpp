// Polygons of generated hierarchies and their glTF export: molecules built through the module file, written
// to disk, read back, and checked by the Khronos validator.
#include "exportcheck.h"
#include "gltf_export.h"
#include "modulefixture.h"
#include "polygons.h"
#include "spheres.h"

#include "oxtessary.h"
#include "tessobj.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <sys/wait.h>

using namespace cinema;
using namespace exportcheck;

namespace
{
const std::string kCaffeine = testutil::SourcePath("examples/caffeine.mol");
const std::string kCarbon999 = testutil::SourcePath("examples/carbon-999.mol");
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");   // C, O, H, N; C=O, C-H, C#N
const std::string kOrders = testutil::SourcePath("tests/data/cache/orders.mol"); // last bond: atom to itself
} // namespace

class ExportTest : public testutil::ModuleTest
{
protected:
    // Exports into the temporary folder and answers the file's path.
    std::string Export(const host::MeshScene& scene, const std::string& name)
    {
        // Puts the file in this test's own temporary folder; a failed write shows up as a failed
        // expectation, yet the path is still returned, so the read that follows fails as well.
        return ExportInto(scene, dir.Path(), name);
    }

    // A fresh folder for each test, because gtest builds a new fixture for every test.
    testutil::TempDir dir;
};

TEST_F(ExportTest, NodesMirrorTheHierarchyInTheFile)
{
    BaseObject* op = LoadMolecule(kCaffeine);
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    const BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    // Flatten lists a parent before its children, and the test relies on BuildPolygons emitting
    // nodes in that same order: index i names the same object in objects, scene.nodes and
    // model.nodes.
    const std::vector<const BaseObject*> objects = Flatten(root);
    const host::MeshScene scene = host::BuildPolygons(root, doc);
    ASSERT_EQ(scene.nodes.size(), objects.size());
    const tinygltf::Model model = ReadGlb(Export(scene, "caffeine.glb"));
    ASSERT_EQ(model.nodes.size(), objects.size());
    ASSERT_EQ(model.scenes.size(), 1u);
    // Only the root is listed in the scene; every other node is reached through some node's
    // children.
    EXPECT_EQ(model.scenes[0].nodes, std::vector<int>{0});

    // Rebuilds each node's parent by inverting the children lists; the root keeps -1 because no
    // node names it as a child.
    std::vector<int> fileParent(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); ++i)
        for (int child : model.nodes[i].children)
            fileParent[size_t(child)] = int(i);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const host::MeshNode& node = scene.nodes[i];
        const std::string name(host::TextOf(objects[i]->GetName()));
        EXPECT_EQ(node.name, name) << i;
        EXPECT_EQ(model.nodes[i].name, name) << i;
        EXPECT_EQ(node.type, objects[i]->GetType()) << i;
        // The root's GetUp is not in the flattened list, so std::find returns end() and the
        // expected parent is -1.
        const auto parent = std::find(objects.begin(), objects.end(), objects[i]->GetUp());
        const int expectedParent = parent == objects.end() ? -1 : int(parent - objects.begin());
        EXPECT_EQ(node.parent, expectedParent) << i;
        EXPECT_EQ(fileParent[i], expectedParent) << i;
        // Everything without polygons of its own (root, splines) still lands where the host has it.
        if (node.mesh < 0 || node.type == Opolygon)
            ExpectNear(Transform(World(scene, Int32(i)), Vector()), HostPosition(objects[i]), 1e-9, name);
        // A node without a mesh in the scene must also be written without one, and the other way
        // round.
        EXPECT_EQ(model.nodes[i].mesh >= 0, node.mesh >= 0) << i;
    }
    // 24 atoms, each a sphere plus a nucleus sphere: 2 × 24 = 48 polygon nodes.
    EXPECT_EQ(CountOfType(scene, Opolygon), 48u); // 24 atoms with their nuclei
    EXPECT_EQ(CountOfType(scene, Osweep), 25u);
}

TEST_F(ExportTest, EqualAtomsShareOneSphereMesh)
{
    const BaseObject* root = Build(LoadMolecule(kCarbon999));
    const host::MeshScene scene = host::BuildPolygons(root, doc);
    std::set<Int32> sphereMeshes;
    std::vector<size_t> sphereNodes;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        if (scene.nodes[i].type == Opolygon)
        {
            sphereMeshes.insert(scene.nodes[i].mesh);
            sphereNodes.push_back(i);
        }
    // Nuclei are off by default, so there is one polygon node per atom: 999 in all.
    ASSERT_EQ(sphereNodes.size(), 999u);
    // All 999 atoms are carbon with one radius, so they must share a single mesh index.
    ASSERT_EQ(sphereMeshes.size(), 1u);
    EXPECT_GE(*sphereMeshes.begin(), 0);
    ExpectSoundMeshes(scene);
    const Int64 sphereTriangles = Int64(scene.meshes[size_t(*sphereMeshes.begin())].triangles.size());
    // TriangleCount counts each use of a mesh, so 999 users of the sphere already reach 999 ×
    // sphereTriangles; the bond tubes make the total strictly greater.
    EXPECT_GT(scene.TriangleCount(), 999 * sphereTriangles); // every atom counts, and the bonds on top

    // In the file too: one glTF mesh over one set of accessors, used by all 999 atoms.
    const tinygltf::Model model = ReadGlb(Export(scene, "carbon.glb"));
    std::set<int> fileMeshes;
    for (size_t i : sphereNodes)
        fileMeshes.insert(model.nodes[i].mesh);
    ASSERT_EQ(fileMeshes.size(), 1u);
    // The accessor behind the shared mesh's positions; at() throws if the first primitive has no
    // POSITION attribute.
    const int position = model.meshes[size_t(*fileMeshes.begin())].primitives[0].attributes.at("POSITION");
    int users = 0;
    for (const tinygltf::Mesh& mesh : model.meshes)
        users += mesh.primitives[0].attributes.at("POSITION") == position;
    EXPECT_EQ(users, 1);
}

TEST_F(ExportTest, SpheresHaveTheirRadiusAndFaceOutwards)
{
    BaseObject* op = LoadMolecule(kCaffeine);
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    // A radius per element.
    Set(op, OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(OXTESSARY_ATOM_RADIUS_MODE_ATOMIC)));
    const std::vector<const BaseObject*> objects = Flatten(Build(op));
    const host::MeshScene scene = host::BuildPolygons(objects[0], doc);
    ExpectSoundMeshes(scene);
    std::set<Float> radii;
    std::set<Int32> meshes;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (objects[i]->GetType() != Opolygon)
            continue;
        const Float radius = testutil::SphereRadius(objects[i]);
        ASSERT_TRUE(testutil::IsSphere(objects[i], radius, 24)) << i;
        radii.insert(radius);
        ASSERT_GE(scene.nodes[i].mesh, 0) << i;
        meshes.insert(scene.nodes[i].mesh);
        const host::Mesh& mesh = scene.meshes[size_t(scene.nodes[i].mesh)];
        // The mesh is the object's polygons: its points, a quadrangle in two triangles.
        ASSERT_EQ(mesh.points.size(), size_t(testutil::SpherePoints(24))) << i;
        // Two triangles per polygon, less 2 × 24: in other words, 48 of the polygons give only one
        // triangle each.
        EXPECT_EQ(mesh.triangles.size(), size_t(2 * testutil::SpherePolygons(24) - 2 * 24)) << i;
        // UVs are stored per triangle, one entry for each.
        EXPECT_EQ(mesh.uvs.size(), mesh.triangles.size()) << i;
        for (size_t p = 0; p < mesh.points.size(); ++p)
        {
            // The mesh points must equal the object's points exactly and in the same order, so
            // triangle indices refer to the object's points.
            ASSERT_EQ(mesh.points[p], static_cast<const PolygonObject*>(objects[i])->GetPointR()[p]) << i;
            // Smooth normals, the mean of the faces around a point: close to the radius's direction.
            ASSERT_GT(Dot(mesh.normals[p], mesh.points[p]), 0.995 * radius) << i;
        }
        for (const auto& t : mesh.triangles)
        {
            const Vector& a = mesh.points[size_t(t[0])];
            const Vector& b = mesh.points[size_t(t[1])];
            const Vector& c = mesh.points[size_t(t[2])];
            // The normal from the edge cross product points the same way as a + b + c (three times
            // the centroid, measured from the sphere's centre at the origin). So every triangle
            // winds outwards.
            ASSERT_GT(Dot(Cross(b - a, c - a), a + b + c), 0.0) << i;
        }
    }
    // Four elements, each with an atom radius and a nucleus radius, give 8 distinct radii.
    EXPECT_EQ(radii.size(), 8u);            // atoms and nuclei of C, N, O, H
    EXPECT_EQ(meshes.size(), radii.size()); // a mesh per radius
}

TEST_F(ExportTest, TubesRunFromAtomToAtomWithTheirCaps)
{
    struct Case
    {
        Int32 caps;
        bool closed;
    };
    // With caps 0 the tube must stay open; with caps 2 it must be closed.
    for (const Case& c : {Case{0, false}, Case{2, true}})
    {
        BaseObject* op = LoadMolecule(kSmall);
        Set(op, OXTESSARY_BOND_CAPS, GeData(c.caps));
        const std::vector<const BaseObject*> objects = Flatten(Build(op));
        const host::MeshScene scene = host::BuildPolygons(objects[0], doc);
        ExpectSoundMeshes(scene);
        int tubes = 0;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i]->GetType() != Osweep)
                continue;
            ++tubes;
            // The sweep's first child is read as the profile and the next sibling as the path.
            const auto* profile = static_cast<const SplineObject*>(objects[i]->GetDown());
            const auto* path = static_cast<const SplineObject*>(profile->GetNext());
            // The profile's first point gives the tube radius through its x.
            const Float radius = profile->GetPointR()[0].x;
            // The path points are relative to the path object, so its host position is added to
            // get the bond's ends.
            const Vector from = HostPosition(path) + path->GetPointR()[0];
            const Vector to = HostPosition(path) + path->GetPointR()[1];
            const Float length = (to - from).GetLength();
            // Dividing by length assumes the bond has nonzero length, which holds for every bond
            // in small.mol.
            const Vector axis = (to - from) * (1.0 / length);
            ASSERT_GE(scene.nodes[i].mesh, 0);
            const host::Mesh& mesh = scene.meshes[size_t(scene.nodes[i].mesh)];
            const Matrix4 world = World(scene, Int32(i));
            // lowest starts at length and highest at 0, so both extremes must actually be reached
            // by mesh points.
            Float lowest = length, highest = 0.0;
            int onAxis = 0;
            for (const Vector& local : mesh.points)
            {
                // Splits each world-space point into a distance along the bond (along) and a
                // distance from its axis (across).
                const Vector p = Transform(world, local) - from;
                const Float along = Dot(p, axis);
                const Float across = (p - axis * along).GetLength();
                lowest = std::min(lowest, along);
                highest = std::max(highest, along);
                // The four-point Bezier circle bulges in to 0.927 of the radius between its points.
                if (across < 1e-9)
                    ++onAxis;
                else
                    ASSERT_TRUE(across > 0.92 * radius && across < radius * (1 + 1e-9)) << across;
            }
            // The tube must start exactly at one atom and end exactly at the other.
            EXPECT_NEAR(lowest, 0.0, 1e-9);
            EXPECT_NEAR(highest, length, 1e-9);
            // A closed tube adds one point on the axis at each end, so there are 2 such points; an
            // open tube has none.
            EXPECT_EQ(onAxis, c.closed ? 2 : 0) << "cap centres, caps " << c.caps; // one per cap
        }
        // small.mol has three bonds: C=O, C-H and C#N.
        EXPECT_EQ(tubes, 3);
    }
}

TEST_F(ExportTest, TexturedAtomsTakeTheMaterialAndXrayBlends)
{
    BaseObject* op = LoadMolecule(kSmall);
    const Vector carbonColor(0.1, 0.2, 0.3), doubleColor(0.7, 0.6, 0.5);
    AddSlot(op, "C", NewMaterial("Carbon", carbonColor));
    // The "BD2" slot reaches the C=O sweep at index 5, as the cases below show.
    AddSlot(op, "BD2", NewMaterial("Double", doubleColor));
    Set(op, OXTESSARY_XRAY, host::BoolData(true));
    const std::vector<const BaseObject*> objects = Flatten(Build(op));
    const host::MeshScene scene = host::BuildPolygons(objects[0], doc);
    const tinygltf::Model model = ReadGlb(Export(scene, "textured.glb"));

    struct Case
    {
        // In hierarchy order: root, C, O, H, N, then the bonds C=O, C-H, C#N with two splines each.
        size_t index;
        const char* name;
        std::string material;
        Vector color;
        bool xray;
    };
    ObjectColorProperties oxygen, triple;
    // Expected colours come from the host objects, so the test follows whatever colours the
    // element table assigns.
    objects[2]->GetColorProperties(&oxygen);
    objects[11]->GetColorProperties(&triple);
    const Case cases[] = {
        {1, "C", "Carbon", carbonColor, false}, // a textured atom shows no X-ray
        {2, "O", "", oxygen.color, true},
        {5, "", "Double", doubleColor, true}, // a textured bond keeps its X-ray
        {11, "", "", triple.color, true},
    };
    for (const Case& c : cases)
    {
        const host::MeshNode& node = scene.nodes[c.index];
        EXPECT_EQ(node.name, c.name);
        EXPECT_EQ(node.material, c.material) << c.index;
        ExpectNear(node.color, c.color, 1e-12, std::to_string(c.index));
        EXPECT_EQ(node.xray, c.xray) << c.index;
        const tinygltf::Material& material = MaterialOf(model, model.nodes[c.index]);
        EXPECT_EQ(material.name, c.material) << c.index;
        // With X-ray on, the material blends, and its base colour alpha below is 0.5.
        EXPECT_EQ(material.alphaMode, c.xray ? "BLEND" : "OPAQUE") << c.index;
        const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
        ASSERT_EQ(factor.size(), 4u);
        ExpectNear(Vector(factor[0], factor[1], factor[2]), c.color, 1e-12, std::to_string(c.index));
        EXPECT_EQ(factor[3], c.xray ? 0.5 : 1.0) << c.index;
        EXPECT_EQ(material.pbrMetallicRoughness.metallicFactor, 0.0);
    }
    // One material per distinct look.
    std::set<std::tuple<Float, Float, Float, bool, std::string>> looks;
    for (const host::MeshNode& n : scene.nodes)
        if (n.mesh >= 0)
            looks.insert({n.color.x, n.color.y, n.color.z, n.xray, n.material});
    EXPECT_EQ(model.materials.size(), looks.size());
}

TEST_F(ExportTest, ValidatorAcceptsTheExports)
{
    SKIP_WITHOUT_VALIDATOR();
    struct Case
    {
        const std::string* file;
        Int32 caps;
        bool xray;
    };
    // The four runs cover a plain molecule, a shared sphere mesh, capped tubes with X-ray, and a
    // zero-length bond.
    for (const Case& c : {Case{&kCaffeine, 0, false}, Case{&kCarbon999, 0, false}, Case{&kSmall, 2, true},
                          Case{&kOrders, 1, false}}) // orders: a bond of length 0 keeps a node without a mesh
    {
        BaseObject* op = LoadMolecule(*c.file);
        Set(op, OXTESSARY_BOND_CAPS, GeData(c.caps));
        Set(op, OXTESSARY_XRAY, host::BoolData(c.xray));
        Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
        const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
        // Named after the source file, for example caffeine.glb, so each run writes its own file.
        const std::string name = std::filesystem::path(*c.file).stem().string() + ".glb";
        const ValidatorRun run = RunValidator(Export(scene, name));
        EXPECT_EQ(run.status, 0) << run.output;
        // The leading space keeps " 10 errors" from counting as a match.
        EXPECT_NE(run.output.find(" 0 errors"), std::string::npos) << run.output;
    }
}

TEST_F(ExportTest, NodesAreWrittenAsTranslationRotationAndScale)
{
    // Every node, atoms, bond sweeps (turned and stretched along the bond) and the splines under them, is
    // written as translation, rotation and scale, never as a matrix, and stands where the scene has it.
    BaseObject* op = LoadMolecule(kCaffeine);
    const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
    const tinygltf::Model model = ReadGlb(Export(scene, "trs.glb"));
    ASSERT_EQ(model.nodes.size(), scene.nodes.size());
    size_t turned = 0;
    for (size_t i = 0; i < model.nodes.size(); ++i)
    {
        // The node must have no matrix; only translation, rotation and scale may be set.
        EXPECT_TRUE(model.nodes[i].matrix.empty()) << i;
        // Counts nodes that carry a rotation, so the rotation branch of FileMatrix is shown to be
        // exercised.
        turned += !model.nodes[i].rotation.empty();
        const Matrix4 want = scene.nodes[i].matrix, got = FileMatrix(model.nodes[i]);
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-9 * std::max(1.0, std::fabs(want[k]))) << "node " << i << " [" << k << "]";
    }
    EXPECT_GT(turned, 0u);
}

TEST_F(ExportTest, ABondOfAnyLengthPassesTheValidator)
{
    // Atoms 1e14 apart at the default scale: the tube is stretched 1e16 along a turned axis, which as a matrix
    // the validator cannot take apart (NODE_MATRIX_NON_TRS).
    SKIP_WITHOUT_VALIDATOR();
    const std::string file = (dir.Path() / "far.mol").string();
    // A V2000 molfile with 3 atoms and 2 bonds: O sits at x = 1e14, joined to C by a double bond;
    // H is joined to C by a single bond.
    std::ofstream(file) << "Far\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "    1.0e14    3.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "    1.0000    1.0000    1.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "  1  2  2  0\n  1  3  1  0\nM  END\n";
    BaseObject* op = LoadMolecule(file);
    const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
    // Two bonds give two sweeps.
    ASSERT_EQ(CountOfType(scene, Osweep), 2u);
    const ValidatorRun run = RunValidator(Export(scene, "far.glb"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
}
