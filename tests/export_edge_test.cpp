// Polygons and their glTF export from host objects made directly: spheres and sweeps with the values fuzzed
// files can hold, polygon objects with their UVW tags, and scenes the exporter must refuse.
#include "exportcheck.h"
#include "gltf_export.h"
#include "polygons.h"

#include "tessobj.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

using namespace cinema;
using namespace exportcheck;

// Host objects made directly, with the values fuzzed files can hold.
class ExportEdgeTest : public ::testing::Test
{
protected:
    // Every test hangs its objects under root, so this one Free is the cleanup after each test.
    void TearDown() override { BaseObject::Free(root); }

    // An unset optional leaves that parameter out of the container, so the host's default applies;
    // the first sphere case depends on this for radius 100 and 24 segments.
    BaseObject* Sphere(const char* name, std::optional<Float> radius, std::optional<Int32> segments)
    {
        BaseObject* sphere = BaseObject::Alloc(Osphere);
        sphere->SetName(String(name));
        if (radius)
            sphere->GetDataInstance()->SetFloat(PRIM_SPHERE_RAD, *radius);
        if (segments)
            sphere->GetDataInstance()->SetInt32(PRIM_SPHERE_SUB, *segments);
        // Appending keeps the spheres in creation order, which lets the test pair scene.nodes[i +
        // 1] with cases[i], because node 0 is root.
        sphere->InsertUnderLast(root);
        return sphere;
    }

    // A bond as the module makes one: a round four-point profile of the radius and a two-point path.
    BaseObject* Sweep(Float radius, const Vector& from, const Vector& to)
    {
        BaseObject* sweep = BaseObject::Alloc(Osweep);
        // The sweep's offset and the path's offset are both non-zero, so the placement checks show
        // that a tube's ends land on the path's world-space ends despite both parents' positions.
        sweep->SetRelPos(Vector(5, -3, 2));
        // With the start cap on and the end cap off, the expected tube is 16 side quadrangles of
        // two triangles each plus 16 cap triangles, which gives 48.
        sweep->GetDataInstance()->SetInt32(SWEEP_START_CAP, 1);
        sweep->GetDataInstance()->SetInt32(SWEEP_END_CAP, 0);
        SplineObject* profile = SplineObject::Alloc(4, SPLINETYPE::BEZIER);
        const Float k = 0.415 * radius;
        const Vector points[4] = {Vector(radius, 0, 0), Vector(0, radius, 0), Vector(-radius, 0, 0),
                                  Vector(0, -radius, 0)};
        // Each handle is perpendicular to its point's radius, so the handle at (r, 0, 0) points
        // along +Y, and the pair {-h, h} makes every point smooth.
        const Vector handles[4] = {Vector(0, k, 0), Vector(-k, 0, 0), Vector(0, -k, 0), Vector(k, 0, 0)};
        for (int i = 0; i < 4; ++i)
        {
            profile->GetPointW()[i] = points[i];
            profile->GetTangentW()[i] = {-handles[i], handles[i]};
        }
        profile->GetDataInstance()->SetBool(SPLINEOBJECT_CLOSED, true);
        profile->GetDataInstance()->SetInt32(SPLINEOBJECT_INTERPOLATION, SPLINEOBJECT_INTERPOLATION_UNIFORM);
        // Four closed segments with three subdivisions each give 4 × 4 = 16 points around the
        // profile, the count the tube test checks.
        profile->GetDataInstance()->SetInt32(SPLINEOBJECT_SUB, 3);
        SplineObject* path = SplineObject::Alloc(2, SPLINETYPE::LINEAR);
        path->SetRelPos(Vector(1, 1, 1));
        path->GetPointW()[0] = from;
        path->GetPointW()[1] = to;
        // The profile must be the first child and the path the second, because the tests reach the
        // path as GetDown()->GetNext().
        profile->InsertUnder(sweep);
        path->InsertUnderLast(sweep);
        sweep->InsertUnderLast(root);
        return sweep;
    }

    // root is a null object, and it is node 0 of every scene built from it.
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
    // The cases show the expected results: a negative radius is taken by its size, 2147483647
    // segments are held to 1000, −5 to 3, and a zero, NaN, infinite or float-overflowing radius
    // gives no mesh.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 100.0, points(24)}, // the host's defaults
        {-7.0, 16, 7.0, points(16)},
        {2.0, 2147483647, 2.0, points(1000)},
        {2.0, -5, 2.0, points(3)},
        {0.0, 24, 0.0, 0},
        {nan, 24, 0.0, 0},
        {inf, 24, 0.0, 0},
        {1e300, 24, 0.0, 0}, // beyond float range
    };
    for (const Case& c : cases)
        Sphere("s", c.radius, c.segments);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    // Every sphere keeps its node even when it gets no mesh, so the count is root plus one node
    // per case.
    ASSERT_EQ(scene.nodes.size(), 1 + std::size(cases));
    ExpectSoundMeshes(scene);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const host::MeshNode& node = scene.nodes[i + 1];
        const Case& c = cases[i];
        // The presence of a mesh must match a positive expected radius. The second check then
        // needs every point to lie on the sphere within a relative tolerance of 1e-9.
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
    // ExportGlb returns false and fills error on failure, so the message is printed along with the
    // assertion.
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
    // This sweep is built whole and then loses its path, the second child, which gives a bond that
    // has only its profile.
    BaseObject* pathless = Sweep(2.0, Vector(), Vector(1, 0, 0));
    BaseObject* path = pathless->GetDown()->GetNext();
    path->Remove();
    BaseObject::Free(path);

    // The flattened hierarchy has exactly as many entries as the scene has nodes, so an object's
    // index in it is its node index.
    const std::vector<const BaseObject*> objects = Flatten(root);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    ASSERT_EQ(scene.nodes.size(), objects.size());
    ExpectSoundMeshes(scene);
    std::set<Int32> meshes;
    // Only the first four bonds have a non-zero length. For each one, the node's world matrix maps
    // (0,0,0) to the path's start and (0,0,1) to its end, so a single unit-length tube can serve
    // every length and direction.
    for (size_t b = 0; b < 4; ++b)
    {
        const size_t i = IndexOf(objects, bonds[b]);
        meshes.insert(scene.nodes[i].mesh);
        // The tube is made of length 1: its ends land on the path's ends, and the splines where the host has
        // them.
        const auto* pathObject = static_cast<const SplineObject*>(bonds[b]->GetDown()->GetNext());
        const Vector from = HostPosition(pathObject) + pathObject->GetPointR()[0];
        const Vector to = HostPosition(pathObject) + pathObject->GetPointR()[1];
        const Matrix4 world = World(scene, Int32(i));
        ExpectNear(Transform(world, Vector(0, 0, 0)), from, 1e-9, "start " + std::to_string(b));
        ExpectNear(Transform(world, Vector(0, 0, 1)), to, 1e-9, "end " + std::to_string(b));
        // The two nodes after a bond are its profile and its path. They keep the host's positions
        // even though the sweep itself is drawn by the shared tube.
        for (size_t child : {i + 1, i + 2})
            ExpectNear(Transform(World(scene, Int32(child)), Vector()), HostPosition(objects[child]), 1e-9,
                       "spline " + std::to_string(child));
    }
    // All four bonds must point at the same valid mesh, and the scene must hold only that one.
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_GE(*meshes.begin(), 0);
    EXPECT_EQ(scene.meshes.size(), 1u);
    const Int64 perTube = Int64(scene.meshes[0].triangles.size());
    // A zero-length bond and a pathless bond each keep a node but get mesh −1.
    EXPECT_EQ(scene.nodes[IndexOf(objects, bonds[4])].mesh, -1);
    EXPECT_EQ(scene.nodes[IndexOf(objects, pathless)].mesh, -1);
    // TriangleCount counts each node's mesh, so four bonds sharing one tube give 4 × perTube
    // triangles.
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
    const Matrix4 matrices[] = {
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
    // The scene has nodes only and no meshes, so the file tests transforms alone.
    host::MeshScene scene;
    for (const Matrix4& m : matrices)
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
        // Each node must be written as translation, rotation and scale, not as a matrix.
        // FileMatrix then rebuilds the 4 × 4 matrix from those three parts.
        EXPECT_TRUE(model.nodes[i].matrix.empty()) << i;
        const Matrix4 got = FileMatrix(model.nodes[i]);
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(got[k], matrices[i][k], 1e-12 * std::max(1.0, std::fabs(matrices[i][k])))
                << "node " << i << " [" << k << "]";
    }
    // The last matrix is a pure move, so its node must carry no rotation or scale at all.
    EXPECT_TRUE(model.nodes.back().rotation.empty() && model.nodes.back().scale.empty());
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ExportEdgeTest, ExportRefusesWhatWouldMakeABadFile)
{
    // One triangle with a normal per point and one set of three corner coordinates per triangle;
    // every case spoils a copy of it.
    host::MeshScene sound;
    sound.meshes.push_back({{Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
                            {Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1)},
                            {{0, 1, 2}},
                            {{{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}}}});
    sound.nodes.push_back(host::MeshNode{});
    sound.nodes[0].mesh = 0;
    using Scene = host::MeshScene;
    struct Case
    {
        const char* what;
        void (*spoil)(Scene&, std::string& path);
        const char* message;
    };
    // Each case breaks one rule, and the refusal message must contain the given text. For example,
    // two coordinate sets for a single triangle must give a message containing "1 triangles", and
    // node 0 naming itself as parent breaks the rule that a parent must come earlier.
    const Case cases[] = {
        {"index out of range", [](Scene& s, std::string&) { s.meshes[0].triangles[0][1] = 3; }, "range"},
        {"NaN point", [](Scene& s, std::string&) { s.meshes[0].points[1].x = std::nan(""); }, "finite"},
        {"NaN texture coordinate", [](Scene& s, std::string&) { s.meshes[0].uvs[0][2][1] = std::nanf(""); },
         "finite"},
        {"texture coordinates for some triangles",
         [](Scene& s, std::string&) { s.meshes[0].uvs.push_back(s.meshes[0].uvs[0]); }, "1 triangles"},
        {"parent after child", [](Scene& s, std::string&) { s.nodes[0].parent = 0; }, "not an earlier node"},
        {"mesh out of range", [](Scene& s, std::string&) { s.nodes[0].mesh = 1; }, "out of range"},
        {"unwritable path", [](Scene&, std::string& path) { path += "/missing/x.glb"; }, "cannot write"},
    };
    for (const Case& c : cases)
    {
        host::MeshScene scene = sound;
        std::string path = (dir.Path() / "bad.glb").string();
        // Removing any file left by an earlier case makes the check at the end of the loop show
        // that this refusal wrote nothing.
        std::filesystem::remove(path);
        c.spoil(scene, path);
        std::string error;
        EXPECT_FALSE(host::ExportGlb(scene, path, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << " [" << c.message << "]: " << error;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    std::string error;
    // The unspoiled scene must export, so each refusal above comes from its own spoil.
    EXPECT_TRUE(host::ExportGlb(sound, (dir.Path() / "good.glb").string(), &error)) << error;
}

namespace
{
// A polygon object under the root: a square of side 2 in the XY plane (one quadrangle), a triangle on its first
// edge, and a triangle without area; each polygon's corners numbered in its UVW coordinates.
PolygonObject* Tile(BaseObject* root)
{
    // Five points and three polygons: the square, the triangle below its first edge, and the
    // polygon (0, 1, 1), which has no area.
    PolygonObject* op = PolygonObject::Alloc(5, 3);
    Vector* p = op->GetPointW();
    p[0] = Vector(0, 0, 0), p[1] = Vector(2, 0, 0), p[2] = Vector(2, 2, 0), p[3] = Vector(0, 2, 0),
    p[4] = Vector(1, -1, 0);
    CPolygon* v = op->GetPolygonW();
    v[0] = CPolygon(0, 1, 2, 3);
    v[1] = CPolygon(0, 4, 1);
    v[2] = CPolygon(0, 1, 1);
    UVWTag* uvw = UVWTag::Alloc(3);
    // Polygon i gets u = i at every corner and v = 0, 0.25, 0.5 and 0.75 at corners a to d, so
    // each exported triangle's coordinates show which polygon and which corners it came from.
    for (Int32 i = 0; i < 3; ++i)
        uvw->SetSlow(i,
                     UVWStruct(Vector(i, 0.0, 0), Vector(i, 0.25, 0), Vector(i, 0.5, 0), Vector(i, 0.75, 0)));
    op->InsertTag(uvw);
    op->InsertUnderLast(root);
    return op;
}
} // namespace

TEST_F(ExportEdgeTest, PolygonObjectsBecomeTheirTrianglesWithTheirCoordinates)
{
    Tile(root);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    ASSERT_EQ(scene.nodes.size(), 2u);
    ASSERT_EQ(scene.nodes[1].type, Opolygon);
    ASSERT_GE(scene.nodes[1].mesh, 0);
    ExpectSoundMeshes(scene);
    const host::Mesh& mesh = scene.meshes[size_t(scene.nodes[1].mesh)];
    // All five points stay in the mesh, even though the degenerate face is dropped.
    EXPECT_EQ(mesh.points.size(), 5u);
    // The quadrangle cut along a-c, the triangle as it is, the face without area left out.
    using Triangle = std::array<Int32, 3>;
    // The quadrangle (0,1,2,3) becomes (0,1,2) and (0,2,3), and the triangle (0,4,1) is kept as it
    // is.
    EXPECT_EQ(mesh.triangles, (std::vector<Triangle>{{0, 1, 2}, {0, 2, 3}, {0, 4, 1}}));
    using Corners = std::array<std::array<float, 2>, 3>;
    // The second triangle takes the quadrangle's corners a, c and d, which is why its v values are
    // 0, 0.5 and 0.75.
    EXPECT_EQ(mesh.uvs, (std::vector<Corners>{{{{0, 0}, {0, 0.25f}, {0, 0.5f}}},
                                              {{{0, 0}, {0, 0.5f}, {0, 0.75f}}},
                                              {{{1, 0}, {1, 0.25f}, {1, 0.5f}}}}));
    // Flat faces facing +Z: so do the normals of their points.
    for (const Vector& n : mesh.normals)
        EXPECT_EQ(n, Vector(0, 0, 1));
}

TEST_F(ExportEdgeTest, PolygonObjectsThatCannotBeShownGetNoMesh)
{
    struct Case
    {
        const char* what;
        void (*spoil)(PolygonObject&);
        bool mesh, uvs;
    };
    // Bad indices, points that are NaN or beyond float range, and the lack of any face with area
    // cost the mesh. A bad UVW tag costs only the coordinates.
    const Case cases[] = {
        {"as made", [](PolygonObject&) {}, true, true},
        {"an index beyond the points", [](PolygonObject& op) { op.GetPolygonW()[1].b = 5; }, false, false},
        {"a negative index", [](PolygonObject& op) { op.GetPolygonW()[0].d = -1; }, false, false},
        {"a point beyond float range", [](PolygonObject& op) { op.GetPointW()[3].y = 1e39; }, false, false},
        {"a NaN point", [](PolygonObject& op) { op.GetPointW()[0].z = std::nan(""); }, false, false},
        {"no face with area",
         [](PolygonObject& op) { op.GetPolygonW()[0] = op.GetPolygonW()[1] = CPolygon(2, 2, 3); }, false,
         false},
        {"a UVW tag of another count",
         [](PolygonObject& op)
         {
             BaseTag* tag = op.GetTag(Tuvw);
             BaseTag::Free(tag);
             op.InsertTag(UVWTag::Alloc(2));
         },
         true, false},
        {"a NaN coordinate",
         [](PolygonObject& op) {
             static_cast<UVWTag*>(op.GetTag(Tuvw))
                 ->SetSlow(0, UVWStruct(Vector(std::nan("")), Vector(), Vector()));
         },
         true, false},
    };
    for (const Case& c : cases)
    {
        // Each case builds its own parent, so one spoil cannot touch another case.
        BaseObject* parent = BaseObject::Alloc(Onull);
        c.spoil(*Tile(parent));
        const host::MeshScene scene = host::BuildPolygons(parent, nullptr);
        // The parent is freed before the scene is checked, so the scene must not depend on the
        // host objects afterwards.
        BaseObject::Free(parent);
        ASSERT_EQ(scene.nodes.size(), 2u) << c.what; // the node stays
        EXPECT_EQ(scene.nodes[1].mesh >= 0, c.mesh) << c.what;
        if (scene.nodes[1].mesh >= 0)
        {
            EXPECT_EQ(!scene.meshes[size_t(scene.nodes[1].mesh)].uvs.empty(), c.uvs) << c.what;
        }
        ExpectSoundMeshes(scene);
    }
}

TEST_F(ExportEdgeTest, PolygonObjectsOfEqualContentShareOneMesh)
{
    // Equal content in separate objects shares; one coordinate, one point or a missing tag make another mesh.
    PolygonObject* objects[] = {Tile(root), Tile(root), Tile(root), Tile(root), Tile(root), Tile(root)};
    objects[2]->GetPointW()[4].x = 1.5;
    static_cast<UVWTag*>(objects[3]->GetTag(Tuvw))
        ->SetSlow(2, UVWStruct(Vector(), Vector(), Vector(0.1, 0, 0)));
    BaseTag* tag = objects[4]->GetTag(Tuvw);
    BaseTag::Free(tag);
    objects[5]->SetRelPos(Vector(100, 0, 0)); // where it sits is not its geometry
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    ASSERT_EQ(scene.nodes.size(), 7u);
    std::vector<Int32> mesh;
    for (size_t i = 1; i < scene.nodes.size(); ++i)
        mesh.push_back(scene.nodes[i].mesh);
    // Mesh indices are handed out in order of first appearance. Tiles 1, 2 and 6 share mesh 0, and
    // the three altered tiles get meshes 1 to 3.
    EXPECT_EQ(mesh, (std::vector<Int32>{0, 0, 1, 2, 3, 0}));
    EXPECT_EQ(scene.meshes.size(), 4u);
    EXPECT_TRUE(scene.meshes[3].uvs.empty());

    const std::string file = (dir.Path() / "tiles.glb").string();
    std::string error;
    ASSERT_TRUE(host::ExportGlb(scene, file, &error)) << error;
    const tinygltf::Model model = ReadGlb(file);
    std::set<int> positions;
    for (const tinygltf::Mesh& m : model.meshes)
        positions.insert(m.primitives[0].attributes.at("POSITION"));
    EXPECT_EQ(positions.size(), 4u); // each geometry stored once
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
    // The validator must report no warnings either, not just a zero exit status.
    EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
}

// glTF keeps texture coordinates per vertex: a point of the sphere's seam becomes one vertex for each side, a pole
// one vertex for each of its triangles, and every corner in the file carries the point and the coordinates the
// UVW tag gives it.
TEST_F(ExportEdgeTest, TheUvwTagReachesTheFileAsTexcoord)
{
    // rings is half the segment count. The expected counts below depend on that.
    const Int32 segments = 24, rings = 12;
    BaseContainer bc;
    bc.SetFloat(PRIM_SPHERE_RAD, 30.0);
    bc.SetInt32(PRIM_SPHERE_SUB, segments);
    // The sphere is made as a polygon object with its own UVW tag. The checks below read that tag
    // back as the source of truth.
    auto* sphere = static_cast<PolygonObject*>(GeneratePrimitive(nullptr, Osphere, bc, 1.0, false, nullptr));
    ASSERT_NE(sphere, nullptr);
    sphere->InsertUnderLast(root);
    const host::MeshScene scene = host::BuildPolygons(root, nullptr);
    const std::string file = (dir.Path() / "sphere.glb").string();
    std::string error;
    ASSERT_TRUE(host::ExportGlb(scene, file, &error)) << error;
    const tinygltf::Model model = ReadGlb(file);
    ASSERT_EQ(model.meshes.size(), 1u);
    const tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
    ASSERT_EQ(primitive.attributes.count("TEXCOORD_0"), 1u);
    const tinygltf::Accessor& texcoords = model.accessors[size_t(primitive.attributes.at("TEXCOORD_0"))];
    const tinygltf::Accessor& positions = model.accessors[size_t(primitive.attributes.at("POSITION"))];
    const tinygltf::Accessor& indices = model.accessors[size_t(primitive.indices)];
    EXPECT_EQ(texcoords.type, TINYGLTF_TYPE_VEC2);
    EXPECT_EQ(texcoords.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // The count is 11 inner rings × 25 vertices, because the seam point is doubled, plus 24
    // vertices at each pole, one per triangle: 275 + 48 = 323.
    EXPECT_EQ(texcoords.count, size_t((rings - 1) * (segments + 1) + 2 * segments));
    EXPECT_EQ(positions.count, texcoords.count);

    auto data = [&](const tinygltf::Accessor& a)
    {
        const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
        return model.buffers[size_t(view.buffer)].data.data() + view.byteOffset + a.byteOffset;
    };
    // The accessors are read as raw arrays: three floats per position, two per coordinate, and one
    // 16-bit index per triangle corner.
    const auto* uv = reinterpret_cast<const float*>(data(texcoords));
    const auto* xyz = reinterpret_cast<const float*>(data(positions));
    const auto* index = reinterpret_cast<const std::uint16_t*>(data(indices));
    // 16-bit indices are enough here because the 323 vertices fit.
    ASSERT_EQ(indices.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    // The file's triangles in the order of the polygons: a triangle each, a quadrangle cut along a-c.
    const auto* tag = static_cast<UVWTag*>(sphere->GetTag(Tuvw));
    size_t corner = 0;
    for (Int32 i = 0; i < sphere->GetPolygonCount(); ++i)
    {
        const CPolygon& v = sphere->GetPolygonR()[i];
        UVWStruct s;
        UVWTag::Get(tag->GetDataAddressR(), i, s);
        const Int32 points[4] = {v.a, v.b, v.c, v.d};
        const Vector* coordinates[4] = {&s.a, &s.b, &s.c, &s.d};
        // A triangle's corners are a, b and c. A quadrangle adds a, c and d, which matches the cut
        // along a-c.
        std::vector<int> order{0, 1, 2};
        if (!v.IsTriangle())
            order.insert(order.end(), {0, 2, 3});
        for (int k : order)
        {
            ASSERT_LT(corner, indices.count);
            // The file's indices are taken in order, one per polygon corner. The vertex each index
            // names must hold exactly the float value of that corner's point and UVW coordinate.
            const size_t vertex = index[corner++];
            const Vector& p = sphere->GetPointR()[points[k]];
            EXPECT_EQ(xyz[3 * vertex], float(p.x)) << i;
            EXPECT_EQ(xyz[3 * vertex + 1], float(p.y)) << i;
            EXPECT_EQ(xyz[3 * vertex + 2], float(p.z)) << i;
            EXPECT_EQ(uv[2 * vertex], float(coordinates[k]->x)) << i;
            EXPECT_EQ(uv[2 * vertex + 1], float(coordinates[k]->y)) << i;
        }
    }
    // Every index in the file has been matched to a corner, so the file holds no extra triangles.
    EXPECT_EQ(corner, indices.count);
    SKIP_WITHOUT_VALIDATOR();
    const ValidatorRun run = RunValidator(file);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
}
