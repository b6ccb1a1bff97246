// The preview picture, rendered from hand-made triangle scenes into PNG files and read back from disk.
#include "pngpicture.h"
#include "preview.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace cinema;

using host::Mesh;
using host::MeshNode;
using host::MeshScene;
using host::Vector;

namespace
{
// Red and blue each lead their other channels by far more than the margin of 20 that RedDominates
// and BlueDominates ask for, and grey's equal channels satisfy neither.
const Vector kRed(0.9, 0.1, 0.1);
const Vector kBlue(0.1, 0.1, 0.9);
const Vector kGrey(0.8, 0.8, 0.8);

// A unit sphere: an icosahedron with each face split into four, twice; normals point outwards.
Mesh UnitSphere()
{
    // t is the golden ratio: the twelve points are the cyclic arrangements of (0, ±1, ±t), the
    // corners of an icosahedron.
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Vector> points = {Vector(-1, t, 0),  Vector(1, t, 0),   Vector(-1, -t, 0), Vector(1, -t, 0),
                                  Vector(0, -1, t),  Vector(0, 1, t),   Vector(0, -1, -t), Vector(0, 1, -t),
                                  Vector(t, 0, -1),  Vector(t, 0, 1),   Vector(-t, 0, -1), Vector(-t, 0, 1)};
    std::vector<std::array<host::Int32, 3>> triangles = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each round turns every triangle into four: 20 faces become 80 and then 320, while the points
    // grow from 12 to 42 to 162, one new point for each edge.
    for (int round = 0; round < 2; ++round)
    {
        // The map is made fresh each round so each edge's midpoint is made once and shared by both
        // triangles next to it, keeping the mesh closed.
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b)
        {
            // Ordering the pair lets the edge (a, b) and the edge (b, a) find the same midpoint.
            const auto key = std::minmax(a, b);
            if (auto found = middles.find(key); found != middles.end()) return found->second;
            points.push_back((points[a] + points[b]) * 0.5);
            return middles[key] = static_cast<int>(points.size()) - 1;
        };
        std::vector<std::array<host::Int32, 3>> finer;
        for (const auto& [a, b, c] : triangles)
        {
            const int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Each new triangle keeps its parent's winding, so normals that point outwards stay
            // outwards.
            finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        triangles = std::move(finer);
    }
    Mesh mesh;
    // Midpoints lie inside the sphere, so every point is pushed back out to length 1; on a unit
    // sphere about the origin each position is also its outward normal, which is why the normals
    // copy the points.
    for (Vector& p : points)
        p = p * (1.0 / p.GetLength());
    mesh.points = points;
    mesh.normals = points;
    mesh.triangles = triangles;
    return mesh;
}

// Only the translation, elements 12 to 14 of the matrix, is set; mesh 0 is the shared sphere that
// Balls puts first.
MeshNode Ball(const Vector& at, const Vector& color, bool xray = false)
{
    MeshNode node;
    node.name = "ball";
    node.mesh = 0;
    node.matrix[12] = at.x;
    node.matrix[13] = at.y;
    node.matrix[14] = at.z;
    node.color = color;
    node.xray = xray;
    return node;
}

// Every node shares the one sphere mesh.
MeshScene Balls(std::vector<MeshNode> nodes)
{
    MeshScene scene;
    scene.meshes.push_back(UnitSphere());
    scene.nodes = std::move(nodes);
    return scene;
}

using testutil::Picture;

// On a read failure the failure is recorded and an empty 0 by 0 picture is returned.
Picture ReadPng(const std::string& path)
{
    Picture picture;
    const testing::AssertionResult read = testutil::ReadPng(path, &picture);
    if (!read)
    {
        ADD_FAILURE() << read.message();
        return {};
    }
    return picture;
}

// The pixels that differ from the empty scene's picture.
struct Foreground
{
    // left and top start at the largest int and right and bottom at -1, so the first differing
    // pixel sets all four bounds.
    long count = 0;
    int left = std::numeric_limits<int>::max(), right = -1;
    int top = std::numeric_limits<int>::max(), bottom = -1;
};

// background must be at least as large as picture, as both are read at picture's coordinates.
Foreground FindForeground(const Picture& picture, const Picture& background)
{
    Foreground f;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) != background.At(x, y))
            {
                ++f.count;
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
            }
    return f;
}

int Brightness(const std::array<int, 3>& c)
{
    return c[0] + c[1] + c[2];
}

bool RedDominates(const std::array<int, 3>& c)
{
    return c[0] > c[1] + 20 && c[0] > c[2] + 20;
}

bool BlueDominates(const std::array<int, 3>& c)
{
    return c[2] > c[0] + 20 && c[2] > c[1] + 20;
}

class PreviewTest : public ::testing::Test
{
  protected:
    // Each call gives a new name, preview0.png, preview1.png and so on, so the renders within one
    // test never overwrite each other.
    std::string NextPath()
    {
        return (_dir.Path() / ("preview" + std::to_string(_count++) + ".png")).string();
    }

    // A failed render is recorded with its error text, and the file is still read back.
    Picture Render(const MeshScene& scene, int width = 800, int height = 600,
                   host::Framing framing = host::Framing::Shape)
    {
        const std::string path = NextPath();
        host::PreviewOptions options;
        options.width = width;
        options.height = height;
        options.framing = framing;
        std::string error;
        EXPECT_TRUE(host::RenderPreview(scene, options, path, &error)) << error;
        return ReadPng(path);
    }

    // Seen along -z with y up, whatever the scene's shape.
    Picture RenderFront(const MeshScene& scene) { return Render(scene, 800, 600, host::Framing::Front); }

  private:
    testutil::TempDir _dir;
    int _count = 0;
};

TEST_F(PreviewTest, EmptySceneWritesTheDefaultSizeBackgroundOnly)
{
    const std::string path = NextPath();
    std::string error;
    // Default options are expected to give an 800 by 600 picture.
    ASSERT_TRUE(host::RenderPreview(MeshScene{}, host::PreviewOptions{}, path, &error)) << error;
    const Picture picture = ReadPng(path);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // A vertical gradient at most: every row is one neutral grey.
    for (int y = 0; y < picture.height; ++y)
    {
        const auto first = picture.At(0, y);
        // The channels within a row may differ by at most 4, so each row is close to grey.
        EXPECT_LE(std::max({first[0], first[1], first[2]}) - std::min({first[0], first[1], first[2]}), 4)
            << "row " << y;
        for (int x = 1; x < picture.width; ++x)
            ASSERT_EQ(picture.At(x, y), first) << "at " << x << "," << y;
    }
}

TEST_F(PreviewTest, LoneBallIsAShadedDiscFittedToThePicture)
{
    const Picture background = Render(MeshScene{});
    // The ball sits well away from the origin, so a centred disc shows the framing follows the
    // scene rather than the origin.
    const Picture ball = Render(Balls({Ball(Vector(3, -7, 2), kGrey)}));
    ASSERT_EQ(ball.width, 800);
    ASSERT_EQ(ball.height, 600);

    const Foreground f = FindForeground(ball, background);
    const int width = f.right - f.left + 1, height = f.bottom - f.top + 1;
    // Centred, round (uniform scale), filling most of the shorter side but leaving a margin.
    EXPECT_NEAR((f.left + f.right) / 2.0, 399.5, 2.0);
    EXPECT_NEAR((f.top + f.bottom) / 2.0, 299.5, 2.0);
    EXPECT_NEAR(width, height, 3);
    // At least 480 of the 600 rows, while the first and last rows stay background.
    EXPECT_GT(height, 0.8 * ball.height);
    EXPECT_GT(f.top, 0);
    EXPECT_LT(f.bottom, ball.height - 1);
    // A filled disc covers pi/4 of its square.
    EXPECT_NEAR(static_cast<double>(f.count) / (static_cast<double>(width) * height), M_PI / 4.0, 0.03);

    // Smooth shading gives many tones; the light comes from the upper left.
    std::set<std::array<int, 3>> tones;
    for (int y = f.top; y <= f.bottom; ++y)
        for (int x = f.left; x <= f.right; ++x)
            tones.insert(ball.At(x, y));
    EXPECT_GT(tones.size(), 100u);
    // quarter is a fourth of the disc's width, so both samples lie inside the disc on its
    // diagonal.
    const int cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2, quarter = width / 4;
    // The summed channels reach at most 765, and the upper left sample must beat the lower right
    // one by more than 150.
    EXPECT_GT(Brightness(ball.At(cx - quarter, cy - quarter)),
              Brightness(ball.At(cx + quarter, cy + quarter)) + 150);
}

TEST_F(PreviewTest, XIsRightAndYIsUp)
{
    // Seen from the front, and by the shape when the shape runs along x, is widest in y next and flat in z.
    const MeshScene front = Balls({Ball(Vector(-2, 1, 0), kRed), Ball(Vector(2, -1, 0), kBlue)});
    const Picture picture = RenderFront(front);
    // Red at (-2, 1) falls in the upper left quarter, sampled at (200, 150); blue at (2, -1) in
    // the lower right, at (600, 450).
    EXPECT_TRUE(RedDominates(picture.At(picture.width / 4, picture.height / 4)));
    EXPECT_TRUE(BlueDominates(picture.At(picture.width * 3 / 4, picture.height * 3 / 4)));

    // x from -4 to 4 and y from -2 to 2 with the radius: 90 pixels a unit fill the 720 usable of 800.
    const Picture shaped = Render(Balls(
        {Ball(Vector(-3, 1, 0), kRed), Ball(Vector(3, 1, 0), kGrey), Ball(Vector(-3, -1, 0), kGrey), Ball(Vector(3, -1, 0), kBlue)}));
    // With the centre at column 400 and row 300 and 90 pixels a unit, red at x = -3 lands at
    // column 400 - 270 = 130 and y = 1 at row 300 - 90 = 210; blue at (3, -1) gives column 670 and
    // row 390.
    EXPECT_TRUE(RedDominates(shaped.At(130, 210)));
    EXPECT_TRUE(BlueDominates(shaped.At(670, 390)));
}

// n balls of radius 1, two apart, in a block `across` balls wide and high and as long as it takes, laid along
// a slant through all three axes.
MeshScene SlantedBlock(int n, int across)
{
    // along has all three components non-zero; side is a unit vector at right angles to it, since
    // their dot product is 2 - 2 + 0 = 0, so up is a unit vector too.
    const Vector along = Vector{1, 2, -1.5} * (1.0 / Vector{1, 2, -1.5}.GetLength());
    const Vector side = Vector{2, -1, 0} * (1.0 / std::sqrt(5.0));
    const Vector up = Cross(along, side);
    std::vector<MeshNode> nodes;
    // i is split into three digits of base across: i % across counts up, (i / across) % across
    // counts sideways and i / (across * across) counts along. With across = 10, i = 1234 gives 12
    // steps along, 3 sideways and 4 up, each step 2 units; with across = 1 every ball lies in one
    // row along.
    for (int i = 0; i < n; ++i)
        nodes.push_back(Ball(along * (2.0 * (i / (across * across))) + side * (2.0 * (i / across % across)) +
                                 up * (2.0 * (i % across)),
                             i % 2 ? kRed : kBlue));
    return Balls(std::move(nodes));
}

// Twelve balls on a circle of radius 6 in a plane that faces (1, 1, 1).
MeshScene TiltedRing()
{
    // u and v are unit vectors at right angles to each other and to (1, 1, 1), so the ring lies in
    // the plane that faces that direction.
    const Vector u = Vector{1, -1, 0} * (1.0 / std::sqrt(2.0)), v = Vector{1, 1, -2} * (1.0 / std::sqrt(6.0));
    std::vector<MeshNode> nodes;
    for (int i = 0; i < 12; ++i)
        nodes.push_back(Ball((u * std::cos(i * M_PI / 6) + v * std::sin(i * M_PI / 6)) * 6.0, kGrey));
    return Balls(std::move(nodes));
}

struct FramingCase
{
    const char* name;
    std::function<MeshScene()> scene;
    int width, height;
    double across, along; // foreground extent over the picture's side: across its length, along its breadth
    bool round;           // as wide as high
};

void PrintTo(const FramingCase& c, std::ostream* os)
{
    *os << c.name;
}

class FramingTest : public PreviewTest, public ::testing::WithParamInterface<FramingCase>
{
};

// The longest extent runs along the picture's longer side and fills it but for the margins; a flat round
// molecule is seen face on.
TEST_P(FramingTest, ShapeFillsThePicture)
{
    const FramingCase& c = GetParam();
    const Picture background = Render(MeshScene{}, c.width, c.height);
    const Picture picture = Render(c.scene(), c.width, c.height);
    const Foreground f = FindForeground(picture, background);
    // Which extent is the length depends on whether the picture is taller than wide.
    const bool tall = c.height > c.width;
    const int longSide = tall ? c.height : c.width, shortSide = tall ? c.width : c.height;
    const int length = tall ? f.bottom - f.top + 1 : f.right - f.left + 1;
    const int breadth = tall ? f.right - f.left + 1 : f.bottom - f.top + 1;
    EXPECT_NEAR(double(length) / longSide, c.across, 0.03);
    // A round shape must be about as broad as it is long; any other shape must stay narrower than
    // `along` times the picture's short side.
    if (c.round)
        EXPECT_NEAR(breadth, length, 0.03 * length);
    else
        EXPECT_LT(double(breadth) / shortSide, c.along);
    // The foreground must be centred within 3 pixels either way.
    EXPECT_NEAR((f.left + f.right) / 2.0, (c.width - 1) / 2.0, 3.0);
    EXPECT_NEAR((f.top + f.bottom) / 2.0, (c.height - 1) / 2.0, 3.0);
}

// TenInARowTall, for example, must fill about 720 of the 800 rows and stay under 90 of the 300
// columns; TiltedRingFaceOn's 0.675 of 800 columns is about 540 pixels, which is 90% of the 600
// rows.
INSTANTIATE_TEST_SUITE_P(
    Preview, FramingTest,
    ::testing::Values(
        FramingCase{"TenInARow", [] { return SlantedBlock(10, 1); }, 800, 600, 0.9, 0.15, false},
        FramingCase{"TenInARowTall", [] { return SlantedBlock(10, 1); }, 300, 800, 0.9, 0.3, false},
        FramingCase{"HundredThousandInALongBlock", [] { return SlantedBlock(100000, 10); }, 800, 600, 0.9,
                    0.05, false},
        // Round: the short side of the picture limits it.
        FramingCase{"TiltedRingFaceOn", TiltedRing, 800, 600, 0.9 * 600 / 800, 0.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Which colour the pixel at the picture's centre, where the two balls overlap, must show.
enum class Shows
{
    A,
    B,
    Both
};

struct OverlapCase
{
    const char* name;
    // The front view looks along -z, so the ball with the larger z is nearer.
    double zA, zB;
    bool xrayA, xrayB;
    Shows middle; // what the overlap shows
};

void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverlapTest : public PreviewTest, public ::testing::WithParamInterface<OverlapCase>
{
};

// A red ball A at x = -0.5 and a blue ball B at x = +0.5: the picture's centre lies in both, its left third
// only in A and its right third only in B.
TEST_P(OverlapTest, NearerSurfaceWinsAndEachBallKeepsItsColour)
{
    const OverlapCase& c = GetParam();
    const Picture background = Render(MeshScene{});
    const Picture picture =
        RenderFront(Balls({Ball(Vector(-0.5, 0, c.zA), kRed, c.xrayA), Ball(Vector(0.5, 0, c.zB), kBlue, c.xrayB)}));

    // Pixel (400, 300) lies in both balls.
    const auto middle = picture.At(picture.width / 2, picture.height / 2);
    switch (c.middle)
    {
    case Shows::A:
        EXPECT_TRUE(RedDominates(middle)) << middle[0] << "," << middle[1] << "," << middle[2];
        // Red and blue have equal green and blue channels, so green and blue staying within 3 of
        // each other shows that no blue is mixed in.
        EXPECT_NEAR(middle[2], middle[1], 3);
        break;
    case Shows::B:
        EXPECT_TRUE(BlueDominates(middle)) << middle[0] << "," << middle[1] << "," << middle[2];
        EXPECT_NEAR(middle[0], middle[1], 3);
        break;
    case Shows::Both:
        // A blend of red and blue leaves both channels above green.
        EXPECT_GT(middle[0], middle[1] + 20);
        EXPECT_GT(middle[2], middle[1] + 20);
        break;
    }

    const Foreground f = FindForeground(picture, background);
    // The foreground's outer thirds are taken as the parts covered by only one ball.
    const int third = (f.right - f.left + 1) / 3;
    long aPixels = 0, aRed = 0, bPixels = 0, bBlue = 0;
    for (int y = f.top; y <= f.bottom; ++y)
        for (int x = f.left; x <= f.right; ++x)
        {
            // Background pixels inside the bounding box are left out of both counts.
            if (picture.At(x, y) == background.At(x, y)) continue;
            if (x < f.left + third)
                ++aPixels, aRed += RedDominates(picture.At(x, y));
            else if (x > f.right - third)
                ++bPixels, bBlue += BlueDominates(picture.At(x, y));
        }
    ASSERT_GT(aPixels, 10000);
    ASSERT_GT(bPixels, 10000);
    EXPECT_GT(static_cast<double>(aRed) / aPixels, 0.95);
    EXPECT_GT(static_cast<double>(bBlue) / bPixels, 0.95);
}

// In XrayInFront the x-ray ball B is nearer and lets A show through it; in XrayBehind the opaque
// ball A is nearer and hides B.
INSTANTIATE_TEST_SUITE_P(Preview, OverlapTest,
                         ::testing::Values(OverlapCase{"ANearer", 1, -1, false, false, Shows::A},
                                           OverlapCase{"BNearer", -1, 1, false, false, Shows::B},
                                           OverlapCase{"XrayInFront", -1, 1, false, true, Shows::Both},
                                           OverlapCase{"XrayBehind", 1, -1, false, true, Shows::A}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, XrayBallIsHalfWayBetweenItsOpaqueSelfAndTheBackground)
{
    const Picture background = Render(MeshScene{});
    const Picture opaque = Render(Balls({Ball(Vector(0, 0, 0), kBlue)}));
    const Picture xray = Render(Balls({Ball(Vector(0, 0, 0), kBlue, true)}));
    // Besides the centre, two points 70 pixels off it along both axes.
    for (const auto& [x, y] : {std::pair{400, 300}, std::pair{330, 230}, std::pair{470, 370}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(xray.At(x, y)[c], (opaque.At(x, y)[c] + background.At(x, y)[c]) / 2.0, 1.5)
                << "at " << x << "," << y << " channel " << c;
}

TEST_F(PreviewTest, ChildrenAreDrawnWhereTheirParentsPutThem)
{
    // A parent turned a quarter about z and moved by +1 in x, and its child moved by +2 along the parent's x:
    // in the world the child sits at (1, 2, 0), turned like the parent.
    MeshNode parent;
    parent.name = "parent";
    // The columns of the matrix are the parent's x axis (0, 1, 0), y axis (-1, 0, 0), z axis (0,
    // 0, 1) and translation (1, 0, 0); the child's (2, 0, 0) turns to (0, 2, 0) and moves to (1,
    // 2, 0).
    parent.matrix = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    MeshNode child = Ball(Vector(2, 0, 0), kRed);
    // The parent is named by its index in the node list: 0 is the blue ball, 1 the parent.
    child.parent = 1;
    const Picture nested = Render(Balls({Ball(Vector(0, 0, 0), kBlue), parent, child}));

    MeshNode placed = Ball(Vector(0, 0, 0), kRed);
    // The parent's rotation with the child's world position (1, 2, 0) as translation.
    placed.matrix = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 0, 1};
    const Picture flat = Render(Balls({Ball(Vector(0, 0, 0), kBlue), placed}));
    // The pictures must match pixel for pixel.
    EXPECT_TRUE(nested == flat);
    // Drawing the child at its own (2, 0, 0) without its parent must give a different picture, so
    // the check above can fail.
    EXPECT_FALSE(nested == Render(Balls({Ball(Vector(0, 0, 0), kBlue), Ball(Vector(2, 0, 0), kRed)})));
}

enum class Expect
{
    Background, // the same picture as the empty scene
    LoneBall,   // the same picture as one grey ball at the origin
    Something   // a picture with some foreground
};

struct OddCase
{
    const char* name;
    std::function<void(MeshScene&)> spoil; // applied to a scene of one grey ball at the origin
    Expect expect;
};

void PrintTo(const OddCase& c, std::ostream* os)
{
    *os << c.name;
}

class OddSceneTest : public PreviewTest, public ::testing::WithParamInterface<OddCase>
{
};

Mesh OneTriangle(const Vector& a, const Vector& b, const Vector& c)
{
    Mesh mesh;
    mesh.points = {a, b, c};
    // All three normals face +z.
    mesh.normals = {Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1)};
    mesh.triangles = {{0, 1, 2}};
    return mesh;
}

TEST_P(OddSceneTest, IsDrawnWithoutTheBrokenParts)
{
    const OddCase& c = GetParam();
    MeshScene scene = Balls({Ball(Vector(0, 0, 0), kGrey)});
    c.spoil(scene);
    const Picture picture = Render(scene);
    // Even a broken scene must give a picture of the requested size.
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    const Picture background = Render(MeshScene{});
    switch (c.expect)
    {
    case Expect::Background:
        // Exactly the empty scene's picture: nothing of the broken node may be drawn.
        EXPECT_TRUE(picture == background);
        break;
    case Expect::LoneBall:
        EXPECT_TRUE(picture == Render(Balls({Ball(Vector(0, 0, 0), kGrey)})));
        break;
    case Expect::Something:
        // More than 10000 pixels differ from the background.
        EXPECT_GT(FindForeground(picture, background).count, 10000);
        break;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Preview, OddSceneTest,
    ::testing::Values(
        OddCase{"NoNodes", [](MeshScene& s) { s.nodes.clear(); }, Expect::Background},
        OddCase{"NodeWithoutMesh", [](MeshScene& s) { s.nodes[0].mesh = -1; }, Expect::Background},
        OddCase{"MeshIndexOutOfRange", [](MeshScene& s) { s.nodes[0].mesh = 7; }, Expect::Background},
        OddCase{"MeshWithoutTriangles", [](MeshScene& s) { s.meshes[0].triangles.clear(); },
                Expect::Background},
        OddCase{"ZeroAreaTriangle",
                [](MeshScene& s) {
                    // The three points lie on one line, so the triangle has no area.
                    s.meshes[0] = OneTriangle(Vector(0, 0, 0), Vector(1, 1, 0), Vector(2, 2, 0));
                },
                Expect::Background},
        OddCase{"NaNPoint",
                [](MeshScene& s) {
                    s.meshes[0] = OneTriangle(Vector(0, 0, 0), Vector(1, 0, 0), Vector(kNaN, 1, 0));
                },
                Expect::Background},
        OddCase{"InfinitePoint",
                [](MeshScene& s) {
                    s.meshes[0] = OneTriangle(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, kInf, 0));
                },
                Expect::Background},
        OddCase{"NaNMatrix", [](MeshScene& s) { s.nodes[0].matrix[5] = kNaN; }, Expect::Background},
        OddCase{"IndicesOutOfRange",
                [](MeshScene& s) {
                    // One index past the points, one negative and one at the largest Int32.
                    s.meshes[0].triangles = {
                        {0, 1, 100000}, {-1, 0, 1}, {0, std::numeric_limits<host::Int32>::max(), 2}};
                },
                Expect::Background},
        OddCase{"BrokenTrianglesBesideABall",
                [](MeshScene& s)
                {
                    // A triangle with a NaN point, one whose third index is past the mesh's three
                    // points, and one that repeats point 1: the red node must add nothing to the
                    // picture.
                    Mesh broken = OneTriangle(Vector(kNaN, 0, 0), Vector(0, 0.5, 0), Vector(0.5, 0, 0));
                    broken.triangles.push_back({1, 2, 9});
                    broken.triangles.push_back({1, 1, 2});
                    s.meshes.push_back(broken);
                    MeshNode node = Ball(Vector(0, 0, 0), kRed);
                    node.mesh = 1;
                    s.nodes.push_back(node);
                },
                Expect::LoneBall},
        OddCase{"ParentIndexOutOfRange", [](MeshScene& s) { s.nodes[0].parent = 42; }, Expect::LoneBall},
        OddCase{"ParentIsItself", [](MeshScene& s) { s.nodes[0].parent = 0; }, Expect::LoneBall},
        OddCase{"NoNormals", [](MeshScene& s) { s.meshes[0].normals.clear(); }, Expect::Something},
        OddCase{"ZeroNormals",
                [](MeshScene& s) { s.meshes[0].normals.assign(s.meshes[0].points.size(), Vector{}); },
                Expect::Something},
        OddCase{"NaNColour",
                [](MeshScene& s) {
                    // NaN, above 1 and below 0 in one colour.
                    s.nodes[0].color = Vector(kNaN, 2.0, -1.0);
                },
                Expect::Something},
        OddCase{"HugeScale",
                [](MeshScene& s)
                {
                    // Elements 0, 5 and 10 are the diagonal, so each axis is scaled by 1e150.
                    for (int i : {0, 5, 10})
                        s.nodes[0].matrix[i] = 1e150;
                },
                Expect::Something},
        OddCase{"CoordinatesNearTheLimit",
                [](MeshScene& s)
                {
                    // Differences such as 1e308 - (-1e308) overflow a double.
                    s.meshes.push_back(OneTriangle(Vector(-1e308, 0, 0), Vector(1e308, 0, 0), Vector(0, 1e308, 1e308)));
                    s.nodes.push_back(Ball(Vector(0, 0, 0), kRed));
                    s.nodes.back().mesh = 1;
                },
                Expect::Something},
        OddCase{"HugeDepth",
                [](MeshScene& s) {
                    // One point lies 1e300 away in z, which is the depth the front view sees
                    // along.
                    s.meshes[0] = OneTriangle(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 1e300));
                },
                Expect::Something}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadSize
{
    const char* name;
    int width, height, supersample;
};

void PrintTo(const BadSize& c, std::ostream* os)
{
    *os << c.name;
}

class BadSizeTest : public PreviewTest, public ::testing::WithParamInterface<BadSize>
{
};

TEST_P(BadSizeTest, IsRefusedAndWritesNothing)
{
    const BadSize& c = GetParam();
    host::PreviewOptions options;
    options.width = c.width;
    options.height = c.height;
    options.supersample = c.supersample;
    const std::string path = NextPath();
    std::string error;
    EXPECT_FALSE(host::RenderPreview(Balls({Ball(Vector(0, 0, 0), kGrey)}), options, path, &error));
    EXPECT_FALSE(error.empty());
    // A refused render must leave no file at the path.
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Preview, BadSizeTest,
                         ::testing::Values(BadSize{"ZeroWidth", 0, 600, 2},
                                           BadSize{"NegativeHeight", 800, -3, 2},
                                           BadSize{"TooWide", 100000, 600, 2},
                                           BadSize{"NoSamples", 800, 600, 0},
                                           BadSize{"TooManySamples", 800, 600, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, UnwritablePathIsReported)
{
    // NextPath names a file that is never made, so the folders below it do not exist.
    const std::string path = NextPath() + "/missing/folder/preview.png";
    std::string error;
    // This overload takes width and height directly rather than options.
    EXPECT_FALSE(host::RenderPreview(Balls({Ball(Vector(0, 0, 0), kGrey)}), 64, 48, path, &error));
    // The error text must name the path that failed.
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(PreviewTest, SmallPictureKeepsItsSize)
{
    // An odd, tiny size must come back exactly as asked.
    const Picture picture = Render(Balls({Ball(Vector(0, 0, 0), kGrey)}), 37, 5);
    EXPECT_EQ(picture.width, 37);
    EXPECT_EQ(picture.height, 5);
}
} // namespace
