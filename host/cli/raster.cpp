#include "raster.h"

#include <algorithm>
#include <cmath>

namespace host::raster
{
namespace
{
constexpr double kAmbient = 0.3;
constexpr double kDiffuse = 0.75;
const Vector kLight = Normalized(Vector(-1.0, 1.0, 1.0)); // towards the light: upper left, in front

float ClampDepth(double z)
{
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(z, -kFloatMax, kFloatMax));
}

// Keeps a sample of a surface: its depth and its colour lit from the upper left.
void Shade(Layer& layer, std::size_t index, float z, const Vector& normal, const Vector& color)
{
    const double shade = kAmbient + kDiffuse * std::max(0.0, Dot(normal, kLight));
    layer.depth[index] = z;
    layer.rgb[index * 3 + 0] = static_cast<float>(std::min(1.0, color.x * shade));
    layer.rgb[index * 3 + 1] = static_cast<float>(std::min(1.0, color.y * shade));
    layer.rgb[index * 3 + 2] = static_cast<float>(std::min(1.0, color.z * shade));
}

double Edge(const ScreenVertex& a, const ScreenVertex& b, double px, double py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}
} // namespace

Vector Normalized(const Vector& v)
{
    const double largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!std::isfinite(largest) || !(largest > 1e-300)) return {};
    const Vector w = v * (1.0 / largest);
    const double length = w.GetLength();
    if (!(length > 1e-12)) return {};
    return w * (1.0 / length);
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
        Normalized(Cross(Vector(v1.x - v0.x, v0.y - v1.y, v1.z - v0.z), Vector(v2.x - v0.x, v0.y - v2.y, v2.z - v0.z)));
    if (face.z < 0.0) face = -face;

    const double minX = std::max(0.0, std::floor(std::min({v0.x, v1.x, v2.x})));
    const double maxX = std::min(width - 1.0, std::ceil(std::max({v0.x, v1.x, v2.x})));
    const double minY = std::max(0.0, std::floor(std::min({v0.y, v1.y, v2.y})));
    const double maxY = std::min(height - 1.0, std::ceil(std::max({v0.y, v1.y, v2.y})));
    if (minX > maxX || minY > maxY) return;

    const double inverseArea = 1.0 / area;
    // Each weight changes linearly along a row, so the samples inside lie in one span of it: a thin, slanted
    // triangle visits that span, not its whole bounding box. The span is widened by a sample on either side
    // and every sample still tested, so rounding loses none.
    const double slopes[3] = {-(v2.y - v1.y) * inverseArea, -(v0.y - v2.y) * inverseArea,
                              (v2.y - v1.y) * inverseArea + (v0.y - v2.y) * inverseArea};
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
    {
        const double py = y + 0.5;
        const double first[2] = {Edge(v1, v2, minX + 0.5, py) * inverseArea,
                                 Edge(v2, v0, minX + 0.5, py) * inverseArea};
        const double starts[3] = {first[0], first[1], 1.0 - first[0] - first[1]};
        double from = 0.0, to = maxX - minX;
        for (int i = 0; i < 3; ++i)
        {
            const double cross = -starts[i] / slopes[i]; // where the weight is zero
            if (slopes[i] > 0.0)
                from = std::max(from, std::floor(cross) - 1.0);
            else if (slopes[i] < 0.0)
                to = std::min(to, std::ceil(cross) + 1.0);
            else if (starts[i] < 0.0)
                from = to + 1.0;
        }
        if (!(from <= to)) continue;
        for (int x = static_cast<int>(minX + from); x <= static_cast<int>(minX + to); ++x)
        {
            const double px = x + 0.5;
            // Barycentric weights; dividing by the signed area makes them positive inside for either winding.
            const double w0 = Edge(v1, v2, px, py) * inverseArea;
            const double w1 = Edge(v2, v0, px, py) * inverseArea;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0) continue;
            const std::size_t index = static_cast<std::size_t>(y) * width + x;
            const float z = ClampDepth(w0 * v0.z + w1 * v1.z + w2 * v2.z);
            if (!(z > layer.depth[index])) continue;
            Vector normal = Normalized(v0.normal * w0 + v1.normal * w1 + v2.normal * w2);
            if (normal == Vector{}) normal = face;
            Shade(layer, index, z, normal, color);
        }
    }
}

void DrawSphere(Layer& layer, int width, int height, const ScreenVertex& centre, double r,
                const Vector& color)
{
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z))
        return;
    const double minX = std::max(0.0, std::floor(centre.x - r)),
                 maxX = std::min(width - 1.0, std::ceil(centre.x + r));
    const double minY = std::max(0.0, std::floor(centre.y - r)),
                 maxY = std::min(height - 1.0, std::ceil(centre.y + r));
    if (minX > maxX || minY > maxY) return;
    const double rr = r * r, inverse = 1.0 / r;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
    {
        const double dy = y + 0.5 - centre.y;
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x)
        {
            const double dx = x + 0.5 - centre.x;
            const double d2 = dx * dx + dy * dy;
            if (d2 > rr) continue;
            const double dz = std::sqrt(rr - d2);
            const std::size_t index = static_cast<std::size_t>(y) * width + x;
            const float z = ClampDepth(centre.z + dz);
            if (!(z > layer.depth[index])) continue;
            Shade(layer, index, z, Vector{dx * inverse, -dy * inverse, dz * inverse}, color);
        }
    }
}
void DrawTube(Layer& layer, int width, int height, const ScreenVertex& a, const ScreenVertex& b, double r,
              const Vector& color)
{
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z) ||
        !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.z))
        return;
    const double minX = std::max(0.0, std::floor(std::min(a.x, b.x) - r)),
                 maxX = std::min(width - 1.0, std::ceil(std::max(a.x, b.x) + r));
    const double minY = std::max(0.0, std::floor(std::min(a.y, b.y) - r)),
                 maxY = std::min(height - 1.0, std::ceil(std::max(a.y, b.y) + r));
    if (minX > maxX || minY > maxY) return;
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length2 = dx * dx + dy * dy;
    // The axis in view space (y up): a normal has no part along it.
    const Vector axis = Normalized(Vector(dx, -dy, dz));
    const double rr = r * r, inverse = 1.0 / r;
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
    {
        const double py = y + 0.5;
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x)
        {
            const double px = x + 0.5;
            const double t =
                length2 > 0.0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
            const double ox = px - (a.x + t * dx), oy = py - (a.y + t * dy);
            const double d2 = ox * ox + oy * oy;
            if (d2 > rr) continue;
            const double up = std::sqrt(rr - d2);
            const std::size_t index = static_cast<std::size_t>(y) * width + x;
            const float z = ClampDepth(a.z + t * dz + up);
            if (!(z > layer.depth[index])) continue;
            Vector normal{ox * inverse, -oy * inverse, up * inverse};
            const Vector across = Normalized(normal - axis * Dot(normal, axis));
            Shade(layer, index, z, across == Vector{} ? normal : across, color);
        }
    }
}
} // namespace host::raster
