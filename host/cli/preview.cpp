#include "preview.h"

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
using Matrix = std::array<double, 16>; // column-major, translation in 12..14

constexpr int kMaxSide = 8192;
constexpr int kMaxSupersample = 4;
constexpr long long kMaxSamples = 64LL * 1024 * 1024; // supersampling is lowered before this is passed
constexpr double kMargin = 0.05;                      // of each side of the picture, kept free
constexpr double kAmbient = 0.3;
constexpr double kDiffuse = 0.75;
constexpr float kXrayOpacity = 0.5f;
constexpr float kNoDepth = -std::numeric_limits<float>::infinity();
// Mid greys, lighter at the top: dark carbons and white hydrogens both stand out from them.
const Vector kBackgroundTop{0.64, 0.64, 0.64};
const Vector kBackgroundBottom{0.42, 0.42, 0.42};

// The unit vector along v, or zero when v has no usable direction. Divided by its largest component first,
// so that very large or very small vectors do not overflow or vanish when squared.
Vector Normalized(const Vector& v)
{
    const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!std::isfinite(largest) || !(largest > 1e-300)) return {};
    const Vector w = v * (1.0 / largest);
    const double length = w.GetLength();
    if (!(length > 1e-12)) return {};
    return w * (1.0 / length);
}

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const Vector kLight = Normalized({-1.0, 1.0, 1.0}); // towards the light: upper left, in front

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix m{};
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

Vector TransformPoint(const Matrix& m, const Vector& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Normals go through the inverse transpose so that a non-uniform scale keeps them perpendicular to the
// surface. The cofactor matrix is that up to a factor; normalising removes the size, the determinant's sign
// keeps them pointing out of mirrored objects.
struct NormalMatrix
{
    Vector c0, c1, c2;

    explicit NormalMatrix(const Matrix& m)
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
std::vector<Matrix> WorldMatrices(const MeshScene& scene)
{
    std::vector<Matrix> world(scene.nodes.size());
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
    return {channel(c.x), channel(c.y), channel(c.z)};
}

// Screen space: x right and y down in samples, z towards the viewer in the same units.
struct ScreenVertex
{
    double x = 0.0, y = 0.0, z = 0.0;
    Vector normal; // world space, unit length or zero when the mesh gave none
};

// Where the world goes on screen: uniform scale, centred on the bounding box of everything drawn. Halves of
// coordinates are subtracted, so that a scene spanning nearly the whole range of doubles still fits.
struct View
{
    Vector centre;
    double doubleScale = 2.0; // twice the scale, as it multiplies halves
    double halfWidth = 0.0, halfHeight = 0.0;

    ScreenVertex Project(const Vector& p) const
    {
        return {halfWidth + (p.x * 0.5 - centre.x * 0.5) * doubleScale,
                halfHeight - (p.y * 0.5 - centre.y * 0.5) * doubleScale,
                (p.z * 0.5 - centre.z * 0.5) * doubleScale,
                {}};
    }
};

View FitView(const MeshScene& scene, const std::vector<Matrix>& world, int width, int height)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Vector lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
    {
        const Mesh* mesh = MeshOf(scene, scene.nodes[i]);
        if (!mesh) continue;
        for (const Vector& point : mesh->points)
        {
            const Vector p = TransformPoint(world[i], point);
            if (!IsFinite(p)) continue;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    View view;
    view.halfWidth = width * 0.5;
    view.halfHeight = height * 0.5;
    if (lo.x > hi.x) return view; // nothing to draw
    view.centre = {lo.x * 0.5 + hi.x * 0.5, lo.y * 0.5 + hi.y * 0.5, lo.z * 0.5 + hi.z * 0.5};
    const double usable = 1.0 - 2.0 * kMargin;
    const double halfX = hi.x * 0.5 - lo.x * 0.5, halfY = hi.y * 0.5 - lo.y * 0.5;
    const double sx = halfX > 0.0 ? view.halfWidth * usable / halfX : inf;
    const double sy = halfY > 0.0 ? view.halfHeight * usable / halfY : inf;
    const double scale = std::min(sx, sy);
    // A single point, or a line along z, shows at any scale.
    view.doubleScale = std::isfinite(2.0 * scale) ? 2.0 * scale : 2.0;
    return view;
}

// One layer of samples: the nearest surface's shaded colour and depth.
struct Layer
{
    std::vector<float> depth;
    std::vector<float> rgb;

    explicit Layer(std::size_t samples) : depth(samples, kNoDepth), rgb(samples * 3, 0.0f) {}
};

double Edge(const ScreenVertex& a, const ScreenVertex& b, double px, double py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

void DrawTriangle(Layer& layer, int width, int height, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, const Vector& color)
{
    const double area = Edge(v0, v1, v2.x, v2.y);
    // NaN and infinite coordinates end up here too: their area is never a finite non-zero number.
    if (!std::isfinite(area) || std::abs(area) < 1e-9 || !std::isfinite(v0.z) || !std::isfinite(v1.z) ||
        !std::isfinite(v2.z))
        return;

    // The flat normal stands in wherever the mesh's normals give no direction; the winding is unknown, so it
    // is turned towards the viewer. Screen y points down, hence the flipped y.
    Vector face =
        Normalized(Cross({v1.x - v0.x, v0.y - v1.y, v1.z - v0.z}, {v2.x - v0.x, v0.y - v2.y, v2.z - v0.z}));
    if (face.z < 0.0) face = -face;

    const double minX = std::max(0.0, std::floor(std::min({v0.x, v1.x, v2.x})));
    const double maxX = std::min(width - 1.0, std::ceil(std::max({v0.x, v1.x, v2.x})));
    const double minY = std::max(0.0, std::floor(std::min({v0.y, v1.y, v2.y})));
    const double maxY = std::min(height - 1.0, std::ceil(std::max({v0.y, v1.y, v2.y})));
    if (minX > maxX || minY > maxY) return;

    const double inverseArea = 1.0 / area;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
    {
        const double py = y + 0.5;
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x)
        {
            const double px = x + 0.5;
            // Barycentric weights; dividing by the signed area makes them positive inside for either winding.
            const double w0 = Edge(v1, v2, px, py) * inverseArea;
            const double w1 = Edge(v2, v0, px, py) * inverseArea;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0) continue;
            const std::size_t index = static_cast<std::size_t>(y) * width + x;
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            const float z =
                static_cast<float>(std::clamp(w0 * v0.z + w1 * v1.z + w2 * v2.z, -kFloatMax, kFloatMax));
            if (!(z > layer.depth[index])) continue;
            Vector normal = Normalized(v0.normal * w0 + v1.normal * w1 + v2.normal * w2);
            if (normal == Vector{}) normal = face;
            const double shade = kAmbient + kDiffuse * std::max(0.0, Dot(normal, kLight));
            layer.depth[index] = z;
            layer.rgb[index * 3 + 0] = static_cast<float>(std::min(1.0, color.x * shade));
            layer.rgb[index * 3 + 1] = static_cast<float>(std::min(1.0, color.y * shade));
            layer.rgb[index * 3 + 2] = static_cast<float>(std::min(1.0, color.z * shade));
        }
    }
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

    const std::vector<Matrix> world = WorldMatrices(scene);
    const View view = FitView(scene, world, width, height);
    std::vector<ScreenVertex> vertices;
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
    {
        const MeshNode& node = scene.nodes[i];
        const Mesh* mesh = MeshOf(scene, node);
        if (!mesh) continue;
        const NormalMatrix normalMatrix(world[i]);
        const bool hasNormals = mesh->normals.size() == mesh->points.size();
        vertices.resize(mesh->points.size());
        for (std::size_t p = 0; p < mesh->points.size(); ++p)
        {
            vertices[p] = view.Project(TransformPoint(world[i], mesh->points[p]));
            if (hasNormals) vertices[p].normal = normalMatrix.Apply(mesh->normals[p]);
        }
        const Vector color = SafeColor(node.color);
        Layer& layer = node.xray ? xray : opaque;
        const auto count = static_cast<Int64>(vertices.size());
        for (const auto& t : mesh->triangles)
        {
            if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= count || t[1] >= count || t[2] >= count) continue;
            DrawTriangle(layer, width, height, vertices[t[0]], vertices[t[1]], vertices[t[2]], color);
        }
    }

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
