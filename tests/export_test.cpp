// Polygons of generated hierarchies and their glTF export: molecules built through the module file, written
// to disk, read back, and checked by the Khronos validator.
#include "gltf_export.h"
#include "modulefixture.h"
#include "polygons.h"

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

namespace
{
const std::string kCaffeine = testutil::SourcePath("examples/caffeine.mol");
const std::string kCarbon999 = testutil::SourcePath("examples/carbon-999.mol");
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");   // C, O, H, N; C=O, C-H, C#N
const std::string kOrders = testutil::SourcePath("tests/data/cache/orders.mol"); // last bond: atom to itself
const std::string kValidator = testutil::SourcePath("tools/gltf-validator/validate.mjs");

using Matrix = std::array<double, 16>;

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[size_t(col * 4 + row)] += a[size_t(k * 4 + row)] * b[size_t(col * 4 + k)];
    return r;
}

Vector Transform(const Matrix& m, const Vector& p)
{
    return Vector(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// The node's matrix in the space of the scene's root's parent.
Matrix World(const host::MeshScene& scene, Int32 index)
{
    Matrix m = scene.nodes[size_t(index)].matrix;
    for (Int32 p = scene.nodes[size_t(index)].parent; p >= 0; p = scene.nodes[size_t(p)].parent)
        m = Multiply(scene.nodes[size_t(p)].matrix, m);
    return m;
}

// Where the host has the object: the sum of its and its parents' positions (cache objects are not rotated).
Vector HostPosition(const BaseObject* op)
{
    Vector p;
    for (; op != nullptr; op = op->GetUp())
        p += op->GetRelPos();
    return p;
}

// The hierarchy in order, a parent before its children.
void Flatten(const BaseObject* op, std::vector<const BaseObject*>& out)
{
    out.push_back(op);
    for (const BaseObject* c = op->GetDown(); c != nullptr; c = c->GetNext())
        Flatten(c, out);
}

std::vector<const BaseObject*> Flatten(const BaseObject* root)
{
    std::vector<const BaseObject*> out;
    Flatten(root, out);
    return out;
}

size_t IndexOf(const std::vector<const BaseObject*>& objects, const BaseObject* op)
{
    return size_t(std::find(objects.begin(), objects.end(), op) - objects.begin());
}

size_t CountOfType(const host::MeshScene& scene, Int32 type)
{
    return size_t(std::count_if(scene.nodes.begin(), scene.nodes.end(), [&](const host::MeshNode& n) {
        return n.type == type;
    }));
}

void ExpectNear(const Vector& a, const Vector& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Every index in range, a unit normal per point.
void ExpectSoundMeshes(const host::MeshScene& scene)
{
    for (size_t m = 0; m < scene.meshes.size(); ++m)
    {
        const host::Mesh& mesh = scene.meshes[m];
        ASSERT_EQ(mesh.normals.size(), mesh.points.size()) << m;
        EXPECT_FALSE(mesh.triangles.empty()) << m;
        for (const auto& t : mesh.triangles)
            for (Int32 i : t)
                ASSERT_TRUE(i >= 0 && size_t(i) < mesh.points.size()) << "mesh " << m << " index " << i;
        for (const Vector& n : mesh.normals)
            ASSERT_NEAR(n.GetLength(), 1.0, 1e-9) << m;
    }
}

struct ValidatorRun
{
    int status;
    std::string output;
};

ValidatorRun RunValidator(const std::string& file)
{
    const std::string command = "node '" + kValidator + "' '" + file + "' 2>&1";
    ValidatorRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool ValidatorInstalled()
{
    return std::filesystem::exists(testutil::SourcePath("tools/gltf-validator/node_modules/gltf-validator"));
}

#define SKIP_WITHOUT_VALIDATOR()                                                                             \
    if (!ValidatorInstalled())                                                                               \
    GTEST_SKIP() << "the glTF validator is not installed: run `npm ci` in tools/gltf-validator"

tinygltf::Model ReadGlb(const std::string& path)
{
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string error, warning;
    EXPECT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, path)) << error;
    return model;
}

const tinygltf::Material& MaterialOf(const tinygltf::Model& model, const tinygltf::Node& node)
{
    return model.materials[size_t(model.meshes[size_t(node.mesh)].primitives[0].material)];
}
} // namespace

class ExportTest : public testutil::ModuleTest
{
protected:
    // Exports into the temporary folder and answers the file's path.
    std::string Export(const host::MeshScene& scene, const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        std::string error;
        EXPECT_TRUE(host::ExportGlb(scene, path, &error)) << error;
        return path;
    }

    testutil::TempDir dir;
};

TEST_F(ExportTest, NodesMirrorTheHierarchyInTheFile)
{
    BaseObject* op = LoadMolecule(kCaffeine);
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    const BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    const std::vector<const BaseObject*> objects = Flatten(root);
    const host::MeshScene scene = host::BuildPolygons(root, doc);
    ASSERT_EQ(scene.nodes.size(), objects.size());
    const tinygltf::Model model = ReadGlb(Export(scene, "caffeine.glb"));
    ASSERT_EQ(model.nodes.size(), objects.size());
    ASSERT_EQ(model.scenes.size(), 1u);
    EXPECT_EQ(model.scenes[0].nodes, std::vector<int>{0});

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
        const auto parent = std::find(objects.begin(), objects.end(), objects[i]->GetUp());
        const int expectedParent = parent == objects.end() ? -1 : int(parent - objects.begin());
        EXPECT_EQ(node.parent, expectedParent) << i;
        EXPECT_EQ(fileParent[i], expectedParent) << i;
        // Everything without polygons of its own (root, splines) still lands where the host has it.
        if (node.mesh < 0 || node.type == Osphere)
            ExpectNear(Transform(World(scene, Int32(i)), Vector()), HostPosition(objects[i]), 1e-9, name);
        EXPECT_EQ(model.nodes[i].mesh >= 0, node.mesh >= 0) << i;
    }
    EXPECT_EQ(CountOfType(scene, Osphere), 48u); // 24 atoms with their nuclei
    EXPECT_EQ(CountOfType(scene, Osweep), 25u);
}

TEST_F(ExportTest, EqualAtomsShareOneSphereMesh)
{
    const BaseObject* root = Build(LoadMolecule(kCarbon999));
    const host::MeshScene scene = host::BuildPolygons(root, doc);
    std::set<Int32> sphereMeshes;
    std::vector<size_t> sphereNodes;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        if (scene.nodes[i].type == Osphere)
        {
            sphereMeshes.insert(scene.nodes[i].mesh);
            sphereNodes.push_back(i);
        }
    ASSERT_EQ(sphereNodes.size(), 999u);
    ASSERT_EQ(sphereMeshes.size(), 1u);
    EXPECT_GE(*sphereMeshes.begin(), 0);
    ExpectSoundMeshes(scene);
    const Int64 sphereTriangles = Int64(scene.meshes[size_t(*sphereMeshes.begin())].triangles.size());
    EXPECT_GT(scene.TriangleCount(), 999 * sphereTriangles); // every atom counts, and the bonds on top

    // In the file too: one glTF mesh over one set of accessors, used by all 999 atoms.
    const tinygltf::Model model = ReadGlb(Export(scene, "carbon.glb"));
    std::set<int> fileMeshes;
    for (size_t i : sphereNodes)
        fileMeshes.insert(model.nodes[i].mesh);
    ASSERT_EQ(fileMeshes.size(), 1u);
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
        if (objects[i]->GetType() != Osphere)
            continue;
        const Float radius = objects[i]->GetDataInstance()->GetFloat(PRIM_SPHERE_RAD);
        radii.insert(radius);
        ASSERT_GE(scene.nodes[i].mesh, 0) << i;
        meshes.insert(scene.nodes[i].mesh);
        const host::Mesh& mesh = scene.meshes[size_t(scene.nodes[i].mesh)];
        for (size_t p = 0; p < mesh.points.size(); ++p)
        {
            ASSERT_NEAR(mesh.points[p].GetLength(), radius, 1e-9 * radius) << i;
            // The normal runs along the radius.
            ASSERT_NEAR(Dot(mesh.normals[p], mesh.points[p]), radius, 1e-9 * radius) << i;
        }
        for (const auto& t : mesh.triangles)
        {
            const Vector& a = mesh.points[size_t(t[0])];
            const Vector& b = mesh.points[size_t(t[1])];
            const Vector& c = mesh.points[size_t(t[2])];
            ASSERT_GT(Dot(Cross(b - a, c - a), a + b + c), 0.0) << i;
        }
    }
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
            const auto* profile = static_cast<const SplineObject*>(objects[i]->GetDown());
            const auto* path = static_cast<const SplineObject*>(profile->GetNext());
            const Float radius = profile->GetPointR()[0].x;
            const Vector from = HostPosition(path) + path->GetPointR()[0];
            const Vector to = HostPosition(path) + path->GetPointR()[1];
            const Float length = (to - from).GetLength();
            const Vector axis = (to - from) * (1.0 / length);
            ASSERT_GE(scene.nodes[i].mesh, 0);
            const host::Mesh& mesh = scene.meshes[size_t(scene.nodes[i].mesh)];
            const Matrix world = World(scene, Int32(i));
            Float lowest = length, highest = 0.0;
            int onAxis = 0;
            for (const Vector& local : mesh.points)
            {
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
            EXPECT_NEAR(lowest, 0.0, 1e-9);
            EXPECT_NEAR(highest, length, 1e-9);
            EXPECT_EQ(onAxis, c.closed ? 2 : 0) << "cap centres, caps " << c.caps; // one per cap
        }
        EXPECT_EQ(tubes, 3);
    }
}

TEST_F(ExportTest, TexturedAtomsTakeTheMaterialAndXrayBlends)
{
    BaseObject* op = LoadMolecule(kSmall);
    const Vector carbonColor(0.1, 0.2, 0.3), doubleColor(0.7, 0.6, 0.5);
    AddSlot(op, "C", NewMaterial("Carbon", carbonColor));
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
    for (const Case& c : {Case{&kCaffeine, 0, false}, Case{&kCarbon999, 0, false}, Case{&kSmall, 2, true},
                          Case{&kOrders, 1, false}}) // orders: a bond of length 0 keeps a node without a mesh
    {
        BaseObject* op = LoadMolecule(*c.file);
        Set(op, OXTESSARY_BOND_CAPS, GeData(c.caps));
        Set(op, OXTESSARY_XRAY, host::BoolData(c.xray));
        Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
        const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
        const std::string name = std::filesystem::path(*c.file).stem().string() + ".glb";
        const ValidatorRun run = RunValidator(Export(scene, name));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" 0 errors"), std::string::npos) << run.output;
    }
}

// A node of the file as a matrix: its translation, rotation and scale, or its matrix.
Matrix FileMatrix(const tinygltf::Node& node)
{
    if (!node.matrix.empty())
    {
        Matrix m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    const std::vector<double> t = node.translation.empty() ? std::vector<double>{0, 0, 0} : node.translation;
    const std::vector<double> q = node.rotation.empty() ? std::vector<double>{0, 0, 0, 1} : node.rotation;
    const std::vector<double> s = node.scale.empty() ? std::vector<double>{1, 1, 1} : node.scale;
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    return {r[0] * s[0], r[1] * s[0], r[2] * s[0], 0, r[3] * s[1], r[4] * s[1], r[5] * s[1], 0,
            r[6] * s[2], r[7] * s[2], r[8] * s[2], 0, t[0], t[1], t[2], 1};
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
        EXPECT_TRUE(model.nodes[i].matrix.empty()) << i;
        turned += !model.nodes[i].rotation.empty();
        const Matrix want = scene.nodes[i].matrix, got = FileMatrix(model.nodes[i]);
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
    std::ofstream(file) << "Far\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "    1.0e14    3.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "    1.0000    1.0000    1.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                           "  1  2  2  0\n  1  3  1  0\nM  END\n";
    BaseObject* op = LoadMolecule(file);
    const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
    ASSERT_EQ(CountOfType(scene, Osweep), 2u);
    const ValidatorRun run = RunValidator(Export(scene, "far.glb"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
}

// Host objects made directly, with the values fuzzed files can hold.
class ExportEdgeTest : public ::testing::Test
{
protected:
    void TearDown() override { BaseObject::Free(root); }

    BaseObject* Sphere(const char* name, std::optional<Float> radius, std::optional<Int32> segments)
    {
        BaseObject* sphere = BaseObject::Alloc(Osphere);
        sphere->SetName(String(name));
        if (radius)
            sphere->GetDataInstance()->SetFloat(PRIM_SPHERE_RAD, *radius);
        if (segments)
            sphere->GetDataInstance()->SetInt32(PRIM_SPHERE_SUB, *segments);
        sphere->InsertUnderLast(root);
        return sphere;
    }

    // A bond as the module makes one: a round four-point profile of the radius and a two-point path.
    BaseObject* Sweep(Float radius, const Vector& from, const Vector& to)
    {
        BaseObject* sweep = BaseObject::Alloc(Osweep);
        sweep->SetRelPos(Vector(5, -3, 2));
        sweep->GetDataInstance()->SetInt32(SWEEP_START_CAP, 1);
        sweep->GetDataInstance()->SetInt32(SWEEP_END_CAP, 0);
        SplineObject* profile = SplineObject::Alloc(4, SPLINETYPE::BEZIER);
        const Float k = 0.415 * radius;
        const Vector points[4] = {Vector(radius, 0, 0), Vector(0, radius, 0), Vector(-radius, 0, 0), Vector(0, -radius, 0)};
        const Vector handles[4] = {Vector(0, k, 0), Vector(-k, 0, 0), Vector(0, -k, 0), Vector(k, 0, 0)};
        for (int i = 0; i < 4; ++i)
        {
            profile->GetPointW()[i] = points[i];
            profile->GetTangentW()[i] = {-handles[i], handles[i]};
        }
        profile->GetDataInstance()->SetBool(SPLINEOBJECT_CLOSED, true);
        profile->GetDataInstance()->SetInt32(SPLINEOBJECT_INTERPOLATION, SPLINEOBJECT_INTERPOLATION_UNIFORM);
        profile->GetDataInstance()->SetInt32(SPLINEOBJECT_SUB, 3);
        SplineObject* path = SplineObject::Alloc(2, SPLINETYPE::LINEAR);
        path->SetRelPos(Vector(1, 1, 1));
        path->GetPointW()[0] = from;
        path->GetPointW()[1] = to;
        profile->InsertUnder(sweep);
        path->InsertUnderLast(sweep);
        sweep->InsertUnderLast(root);
        return sweep;
    }

    BaseObject* root = BaseObject::Alloc(Onull);
    testutil::TempDir dir;
};

TEST_F(ExportEdgeTest, SphereParametersAreHeldToSaneValues)
{
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    const Float inf = std::numeric_limits<Float>::infinity();
    struct Case
    {
        std::optional<Float> radius;
        std::optional<Int32> segments;
        Float expectedRadius; // 0: no mesh
        size_t expectedPoints;
    };
    // Points of a UV sphere of s segments: two poles and s on each of max(2, s/2) - 1 inner rings.
    auto points = [](size_t s) { return 2 + s * (std::max<size_t>(2, s / 2) - 1); };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 100.0, points(24)}, // the host's defaults
        {-7.0, 16, 7.0, points(16)},
        {2.0, 2147483647, 2.0, points(512)},
        {2.0, -5, 2.0, points(3)},
        {0.0, 24, 0.0, 0},
        {nan, 24, 0.0, 0},
        {inf, 24, 0.0, 0},
        {1e300, 24, 0.0, 0}, // beyond float range
    };
    for (const Case& c : cases)
        Sphere("s", c.radius, c.segments);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    ASSERT_EQ(scene.nodes.size(), 1 + std::size(cases));
    ExpectSoundMeshes(scene);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const host::MeshNode& node = scene.nodes[i + 1];
        const Case& c = cases[i];
        ASSERT_EQ(node.mesh >= 0, c.expectedRadius > 0) << i;
        if (node.mesh < 0)
            continue;
        const host::Mesh& mesh = scene.meshes[size_t(node.mesh)];
        EXPECT_EQ(mesh.points.size(), c.expectedPoints) << i;
        for (const Vector& p : mesh.points)
            ASSERT_NEAR(p.GetLength(), c.expectedRadius, 1e-9 * c.expectedRadius) << i;
    }
    const std::string file = (dir.Path() / "spheres.glb").string();
    std::string error;
    ASSERT_TRUE(host::ExportGlb(scene, file, &error)) << error;
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ExportEdgeTest, BondsOfOneProfileShareOneTubeWhateverTheirLengthAndDirection)
{
    // Length 10 along -Z, +Y and a slant, length 4 along +X; then a bond of length 0 and one with no path.
    const BaseObject* bonds[] = {
        Sweep(2.0, Vector(0, 0, 10), Vector(0, 0, 0)), Sweep(2.0, Vector(3, 0, 0), Vector(3, 10, 0)),
        Sweep(2.0, Vector(0, 0, 0), Vector(6, 8, 0)),  Sweep(2.0, Vector(-2, 0, 0), Vector(2, 0, 0)),
        Sweep(2.0, Vector(1, 2, 3), Vector(1, 2, 3)),
    };
    BaseObject* pathless = Sweep(2.0, Vector(), Vector(1, 0, 0));
    BaseObject* path = pathless->GetDown()->GetNext();
    path->Remove();
    BaseObject::Free(path);

    const std::vector<const BaseObject*> objects = Flatten(root);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    ASSERT_EQ(scene.nodes.size(), objects.size());
    ExpectSoundMeshes(scene);
    std::set<Int32> meshes;
    for (size_t b = 0; b < 4; ++b)
    {
        const size_t i = IndexOf(objects, bonds[b]);
        meshes.insert(scene.nodes[i].mesh);
        // The tube is made of length 1: its ends land on the path's ends, and the splines where the host has
        // them.
        const auto* pathObject = static_cast<const SplineObject*>(bonds[b]->GetDown()->GetNext());
        const Vector from = HostPosition(pathObject) + pathObject->GetPointR()[0];
        const Vector to = HostPosition(pathObject) + pathObject->GetPointR()[1];
        const Matrix world = World(scene, Int32(i));
        ExpectNear(Transform(world, Vector(0, 0, 0)), from, 1e-9, "start " + std::to_string(b));
        ExpectNear(Transform(world, Vector(0, 0, 1)), to, 1e-9, "end " + std::to_string(b));
        for (size_t child : {i + 1, i + 2})
            ExpectNear(Transform(World(scene, Int32(child)), Vector()), HostPosition(objects[child]), 1e-9,
                       "spline " + std::to_string(child));
    }
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_GE(*meshes.begin(), 0);
    EXPECT_EQ(scene.meshes.size(), 1u);
    const Int64 perTube = Int64(scene.meshes[0].triangles.size());
    EXPECT_EQ(scene.nodes[IndexOf(objects, bonds[4])].mesh, -1);
    EXPECT_EQ(scene.nodes[IndexOf(objects, pathless)].mesh, -1);
    EXPECT_EQ(scene.TriangleCount(), 4 * perTube);
    // 16 points around: the side, and the start cap only.
    EXPECT_EQ(perTube, 2 * 16 + 16);

    const std::string file = (dir.Path() / "bonds.glb").string();
    std::string error;
    ASSERT_TRUE(host::ExportGlb(scene, file, &error)) << error;
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ExportEdgeTest, EveryTranslationRotationAndScaleComesBackFromTheFile)
{
    // Turns by half a circle about each axis (the quaternion from each diagonal term), a mirror, axes of
    // scale 0 and a plain move.
    const Matrix matrices[] = {
        {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1},        // half a turn about x
        {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1},        // about y
        {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},        // about z
        {0, 0, 2, 0, 3, 0, 0, 0, 0, 1e16, 0, 0, -5, 0, 0, 1},      // a turn with scales 2, 3 and 1e16
        {-2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},         // a mirror
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1},          // two axes of scale 0
        {0.6, 0.8, 0, 0, -0.8, 0.6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, // one
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 1},          // all three
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1},          // a move
    };
    host::MeshScene scene;
    for (const Matrix& m : matrices)
    {
        host::MeshNode node;
        node.matrix = m;
        scene.nodes.push_back(node);
    }
    const std::string file = (dir.Path() / "trs.glb").string();
    std::string error;
    ASSERT_TRUE(host::ExportGlb(scene, file, &error)) << error;
    const tinygltf::Model model = ReadGlb(file);
    ASSERT_EQ(model.nodes.size(), std::size(matrices));
    for (size_t i = 0; i < std::size(matrices); ++i)
    {
        EXPECT_TRUE(model.nodes[i].matrix.empty()) << i;
        const Matrix got = FileMatrix(model.nodes[i]);
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(got[k], matrices[i][k], 1e-12 * std::max(1.0, std::fabs(matrices[i][k])))
                << "node " << i << " [" << k << "]";
    }
    EXPECT_TRUE(model.nodes.back().rotation.empty() && model.nodes.back().scale.empty());
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ExportEdgeTest, ExportRefusesWhatWouldMakeABadFile)
{
    host::MeshScene sound;
    sound.meshes.push_back({{Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
                            {Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1)},
                            {{0, 1, 2}}});
    sound.nodes.push_back(host::MeshNode{});
    sound.nodes[0].mesh = 0;
    using Scene = host::MeshScene;
    struct Case
    {
        const char* what;
        void (*spoil)(Scene&, std::string& path);
        const char* message;
    };
    const Case cases[] = {
        {"index out of range", [](Scene& s, std::string&) { s.meshes[0].triangles[0][1] = 3; }, "range"},
        {"NaN point", [](Scene& s, std::string&) { s.meshes[0].points[1].x = std::nan(""); }, "finite"},
        {"parent after child", [](Scene& s, std::string&) { s.nodes[0].parent = 0; }, "not an earlier node"},
        {"mesh out of range", [](Scene& s, std::string&) { s.nodes[0].mesh = 1; }, "out of range"},
        {"unwritable path", [](Scene&, std::string& path) { path += "/missing/x.glb"; }, "cannot write"},
    };
    for (const Case& c : cases)
    {
        host::MeshScene scene = sound;
        std::string path = (dir.Path() / "bad.glb").string();
        std::filesystem::remove(path);
        c.spoil(scene, path);
        std::string error;
        EXPECT_FALSE(host::ExportGlb(scene, path, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << " [" << c.message << "]: " << error;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    std::string error;
    EXPECT_TRUE(host::ExportGlb(sound, (dir.Path() / "good.glb").string(), &error)) << error;
}
