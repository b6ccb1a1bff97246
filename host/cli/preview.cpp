#include "preview.h"
#include "previewshape.h"
#include "raster.h"
#include "viewframe.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace host
{
namespace
{
using namespace raster;

constexpr int kMaxSide = 8192;
constexpr int kMaxSupersample = 4;
constexpr long long kMaxSamples = 64LL * 1024 * 1024; // supersampling is lowered before this is passed
constexpr double kMargin = 0.05;                      // of each side of the picture, kept free
constexpr float kXrayOpacity = 0.5f;
constexpr double kThinTube = 1.5; // samples of radius
// Mid greys, lighter at the top: dark carbons and white hydrogens both stand out from them.
const Vector kBackgroundTop{0.64, 0.64, 0.64};
const Vector kBackgroundBottom{0.42, 0.42, 0.42};

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Transform Multiply(const Transform& a, const Transform& b)
{
    Transform m{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[col * 4 + k];
            m[col * 4 + row] = sum;
        }
    return m;
}

Vector TransformPoint(const Transform& m, const Vector& p)
{
    return Vector(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Normals go through the inverse transpose so that a non-uniform scale keeps them perpendicular to the
// surface. The cofactor matrix is that up to a factor; normalising removes the size, the determinant's sign
// keeps them pointing out of mirrored objects.
struct NormalMatrix
{
    Vector c0, c1, c2;

    explicit NormalMatrix(const Transform& m)
    {
        const Vector a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
        const double sign = Dot(a, Cross(b, c)) < 0.0 ? -1.0 : 1.0;
        c0 = Cross(b, c) * sign;
        c1 = Cross(c, a) * sign;
        c2 = Cross(a, b) * sign;
    }

    Vector Apply(const Vector& n) const { return Normalized(c0 * n.x + c1 * n.y + c2 * n.z); }
};

// Nodes come parent first; a parent index that does not point back to an earlier node counts as none.
std::vector<Transform> WorldMatrices(const MeshScene& scene)
{
    std::vector<Transform> world(scene.nodes.size());
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
    {
        const MeshNode& node = scene.nodes[i];
        const bool hasParent = node.parent >= 0 && static_cast<std::size_t>(node.parent) < i;
        world[i] = hasParent ? Multiply(world[node.parent], node.matrix) : node.matrix;
    }
    return world;
}

const Mesh* MeshOf(const MeshScene& scene, const MeshNode& node)
{
    if (node.mesh < 0 || static_cast<std::size_t>(node.mesh) >= scene.meshes.size()) return nullptr;
    const Mesh& mesh = scene.meshes[node.mesh];
    return mesh.triangles.empty() ? nullptr : &mesh;
}

Vector SafeColor(const Vector& c)
{
    auto channel = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.8; };
    return Vector(channel(c.x), channel(c.y), channel(c.z));
}

// Where the world goes on screen: turned to the view axes, then a uniform scale, centred on the bounding box
// of everything drawn. Points are halved before they are turned, so that a scene spanning nearly the whole
// range of doubles still fits.
struct View
{
    ViewAxes axes;
    Vector centre;            // in halved view coordinates
    double doubleScale = 2.0; // twice the scale, as it multiplies halves
    double halfWidth = 0.0, halfHeight = 0.0;

    Vector Turn(const Vector& v) const { return Vector(Dot(axes.x, v), Dot(axes.y, v), Dot(axes.z, v)); }
    Vector Halved(const Vector& world) const { return Turn(world * 0.5); }

    ScreenVertex Project(const Vector& halved) const
    {
        return {halfWidth + (halved.x - centre.x) * doubleScale,
                halfHeight - (halved.y - centre.y) * doubleScale,
                (halved.z - centre.z) * doubleScale,
                {}};
    }
};

// One thing drawn: a node's mesh, or one instance of a multi-instance node's, with where it goes and its colour.
struct Item
{
    std::size_t node = 0;
    const Mesh* mesh = nullptr;
    const MeshShape* shape = nullptr;
    Transform world;
    Vector color;
};

// Calls f for every item of the scene, node by node, each instance of a node in turn; none is kept, so a
// molecule of a million instances is drawn without a list of them.
template <typename F>
void ForEachItem(const MeshScene& scene, const std::vector<Transform>& world, const std::vector<MeshShape>& shapes,
                 F&& f)
{
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
    {
        const MeshNode& node = scene.nodes[i];
        const Mesh* mesh = MeshOf(scene, node);
        if (!mesh) continue;
        const MeshShape* shape = &shapes[static_cast<std::size_t>(node.mesh)];
        if (!node.multiInstance)
        {
            f(Item{i, mesh, shape, world[i], SafeColor(node.color)});
            continue;
        }
        for (std::size_t k = 0; k < node.instances.size(); ++k)
            f(Item{i, mesh, shape, Multiply(world[i], InstanceTransform(node, k)), SafeColor(InstanceColor(node, k))});
    }
}

// An item as a sphere (centre and radius in halved view coordinates) or a tube (its axis from centre to end)
// where it is one and its placement keeps it round, else as triangles.
struct Placed
{
    bool sphere = false, tube = false;
    Vector centre, end;
    double radius = 0.0;
    double flatness = 1.0;
};

Placed Place(const Item& item, const View& view)
{
    Placed p;
    const MeshShape& shape = *item.shape;
    const double scale = shape.sphere ? EvenScale(item.world) : shape.tube ? AcrossScale(item.world) : 0.0;
    if (!(scale > 0.0)) return p;
    p.centre = view.Halved(TransformPoint(item.world, shape.tube ? Vector() : shape.centre));
    p.end = shape.tube ? view.Halved(TransformPoint(item.world, Vector(0.0, 0.0, 1.0))) : p.centre;
    p.radius = shape.radius * 0.5 * scale;
    p.flatness = shape.flatness;
    const bool sound = IsFinite(p.centre) && IsFinite(p.end) && std::isfinite(p.radius);
    p.sphere = sound && shape.sphere;
    p.tube = sound && shape.tube;
    return p;
}

// The view axes from the shape of the scene: the points of every drawn item, each item counting the same.
ViewAxes ChooseAxes(const MeshScene& scene, const std::vector<Transform>& world,
                    const std::vector<MeshShape>& shapes, bool tall)
{
    Spread spread;
    ForEachItem(scene, world, shapes, [&](const Item& item) {
        const MeshShape& shape = *item.shape;
        if (!shape.finite) return;
        // The mesh's spread carried into the world: A S A^T for the item's linear part A.
        const Transform& m = item.world;
        double as[3][3] = {}, own[3][3] = {};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k)
                    as[r][c] += m[k * 4 + r] * shape.spread[k][c];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k)
                    own[r][c] += as[r][k] * m[k * 4 + c];
        spread.Add(TransformPoint(m, shape.mean), own);
    });
    return spread.Axes(tall);
}

void FitView(View& view, const MeshScene& scene, const std::vector<Transform>& world,
             const std::vector<MeshShape>& shapes, int width, int height)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vector lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    auto include = [&](const Vector& a, const Vector& b)
    {
        lo = Vector(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Vector(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    };
    ForEachItem(scene, world, shapes, [&](const Item& item) {
        const Placed p = Place(item, view);
        if (p.sphere)
        {
            const Vector r{p.radius, p.radius, p.radius};
            include(p.centre - r, p.centre + r);
            return;
        }
        // An instance is framed by its mesh's bounding box, which holds it, rather than point by point: a
        // million of them would cost as much as drawing them.
        const bool instance = scene.nodes[item.node].multiInstance;
        if (instance && p.tube)
        {
            const Vector r{p.radius, p.radius, p.radius};
            include(Vector(std::min(p.centre.x, p.end.x), std::min(p.centre.y, p.end.y), std::min(p.centre.z, p.end.z)) - r,
                    Vector(std::max(p.centre.x, p.end.x), std::max(p.centre.y, p.end.y), std::max(p.centre.z, p.end.z)) + r);
            return;
        }
        const bool boxed = instance && item.shape->finite;
        const auto add = [&](const Vector& point) {
            const Vector h = view.Halved(TransformPoint(item.world, point));
            if (IsFinite(h)) include(h, h);
        };
        if (boxed)
        {
            for (int corner = 0; corner < 8; ++corner)
                add(Vector(corner & 1 ? item.shape->hi.x : item.shape->lo.x,
                           corner & 2 ? item.shape->hi.y : item.shape->lo.y,
                           corner & 4 ? item.shape->hi.z : item.shape->lo.z));
            return;
        }
        for (const Vector& point : item.mesh->points)
            add(point);
    });
    view.halfWidth = width * 0.5;
    view.halfHeight = height * 0.5;
    if (lo.x > hi.x) return; // nothing to draw
    view.centre = Vector(lo.x * 0.5 + hi.x * 0.5, lo.y * 0.5 + hi.y * 0.5, lo.z * 0.5 + hi.z * 0.5);
    const double usable = 1.0 - 2.0 * kMargin;
    const double halfX = hi.x * 0.5 - lo.x * 0.5, halfY = hi.y * 0.5 - lo.y * 0.5;
    const double sx = halfX > 0.0 ? view.halfWidth * usable / halfX : inf;
    const double sy = halfY > 0.0 ? view.halfHeight * usable / halfY : inf;
    // On halved coordinates, so this is twice the scale on whole ones. A single point, or a line along the
    // view, shows at any scale.
    const double scale = std::min(sx, sy);
    view.doubleScale = std::isfinite(scale) ? scale : 2.0;
}

Vector Background(double t) // t: 0 at the top, 1 at the bottom
{
    return kBackgroundTop * (1.0 - t) + kBackgroundBottom * t;
}
} // namespace

bool RenderPreviewImage(const MeshScene& scene, const PreviewOptions& options, PreviewImage* image,
                        std::string* error)
{
    auto fail = [error](const std::string& why)
    {
        if (error) *error = why;
        return false;
    };
    if (options.width < 1 || options.width > kMaxSide || options.height < 1 || options.height > kMaxSide)
        return fail("preview size must be 1 to " + std::to_string(kMaxSide) + " pixels a side");
    if (options.supersample < 1 || options.supersample > kMaxSupersample)
        return fail("supersampling must be 1 to " + std::to_string(kMaxSupersample));

    int ss = options.supersample;
    while (ss > 1 && 1LL * options.width * options.height * ss * ss > kMaxSamples)
        --ss;
    const int width = options.width * ss;
    const int height = options.height * ss;
    const std::size_t samples = static_cast<std::size_t>(width) * height;

    // Opaque and X-ray objects each keep their nearest surface; the X-ray layer is laid over the opaque one
    // at the end, so the order of the nodes does not matter and one X-ray object does not show its back.
    Layer opaque(samples);
    Layer xray(samples);

    const std::vector<Transform> world = WorldMatrices(scene);
    std::vector<MeshShape> shapes;
    shapes.reserve(scene.meshes.size());
    for (const Mesh& mesh : scene.meshes)
        shapes.push_back(ShapeOf(mesh));
    View view;
    if (options.framing == Framing::Shape) view.axes = ChooseAxes(scene, world, shapes, height > width);
    FitView(view, scene, world, shapes, width, height);

    std::vector<ScreenVertex> vertices;
    ForEachItem(scene, world, shapes, [&](const Item& item) {
        const Placed p = Place(item, view);
        Layer& layer = scene.nodes[item.node].xray ? xray : opaque;
        // A sphere whose faces would not show (they sink less than half a sample) is drawn as the round
        // sphere it stands for; a larger or coarser one by its triangles, facets and all.
        if (p.sphere && p.radius * view.doubleScale * p.flatness < 0.5)
        {
            DrawSphere(layer, width, height, view.Project(p.centre), p.radius * view.doubleScale, item.color);
            return;
        }
        // So is a tube no more than a few samples thick, whose ends then show nothing of their shape.
        if (p.tube && p.radius * view.doubleScale <= kThinTube && p.radius * view.doubleScale * p.flatness < 0.5)
        {
            DrawTube(layer, width, height, view.Project(p.centre), view.Project(p.end), p.radius * view.doubleScale,
                     item.color);
            return;
        }
        const Mesh& mesh = *item.mesh;
        const NormalMatrix normalMatrix(item.world);
        const bool hasNormals = mesh.normals.size() == mesh.points.size();
        vertices.resize(mesh.points.size());
        for (std::size_t i = 0; i < mesh.points.size(); ++i)
        {
            vertices[i] = view.Project(view.Halved(TransformPoint(item.world, mesh.points[i])));
            if (hasNormals) vertices[i].normal = view.Turn(normalMatrix.Apply(mesh.normals[i]));
        }
        const auto count = static_cast<Int64>(vertices.size());
        for (const auto& t : mesh.triangles)
        {
            if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= count || t[1] >= count || t[2] >= count) continue;
            const ScreenVertex &a = vertices[t[0]], &b = vertices[t[1]], &c = vertices[t[2]];
            // The back of a closed surface is hidden by its front: a triangle whose normals all face away is
            // not drawn.
            if (a.normal.z < 0.0 && b.normal.z < 0.0 && c.normal.z < 0.0) continue;
            DrawTriangle(layer, width, height, a, b, c, item.color);
        }
    });

    // Compose each sample, then average the ss x ss samples of every pixel.
    image->width = options.width;
    image->height = options.height;
    image->rgb.assign(static_cast<std::size_t>(options.width) * options.height * 3, 0);
    const float weight = 1.0f / static_cast<float>(ss * ss);
    for (int y = 0; y < options.height; ++y)
        for (int x = 0; x < options.width; ++x)
        {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int sy = y * ss; sy < (y + 1) * ss; ++sy)
            {
                const Vector back = Background((sy + 0.5) / height);
                const float backRgb[3] = {static_cast<float>(back.x), static_cast<float>(back.y),
                                          static_cast<float>(back.z)};
                for (int sx = x * ss; sx < (x + 1) * ss; ++sx)
                {
                    const std::size_t s = static_cast<std::size_t>(sy) * width + sx;
                    const bool hasOpaque = opaque.depth[s] != kNoDepth;
                    const bool showsXray = xray.depth[s] > opaque.depth[s];
                    for (int c = 0; c < 3; ++c)
                    {
                        float v = hasOpaque ? opaque.rgb[s * 3 + c] : backRgb[c];
                        if (showsXray) v = v * (1.0f - kXrayOpacity) + xray.rgb[s * 3 + c] * kXrayOpacity;
                        sum[c] += v;
                    }
                }
            }
            for (int c = 0; c < 3; ++c)
            {
                const float v = std::clamp(sum[c] * weight, 0.0f, 1.0f);
                image->rgb[(static_cast<std::size_t>(y) * options.width + x) * 3 + c] =
                    static_cast<unsigned char>(std::lround(v * 255.0f));
            }
        }
    return true;
}

bool RenderPreview(const MeshScene& scene, const PreviewOptions& options, const std::string& pngPath,
                   std::string* error)
{
    PreviewImage image;
    if (!RenderPreviewImage(scene, options, &image, error)) return false;

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, pngPath.c_str(), 0, image.rgb.data(), 0, nullptr))
    {
        if (error) *error = "cannot write " + pngPath + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool RenderPreview(const MeshScene& scene, int width, int height, const std::string& pngPath,
                   std::string* error)
{
    PreviewOptions options;
    options.width = width;
    options.height = height;
    return RenderPreview(scene, options, pngPath, error);
}
} // namespace host
