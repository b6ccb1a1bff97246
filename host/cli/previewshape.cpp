// What the preview finds out about a mesh: its spread, and whether it is a sphere or a tube.
#include "previewshape.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host
{
namespace
{
bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A closed surface without holes has two triangles for each point, less four (Euler), and every index in
// range.
bool IsClosedSurface(const Mesh& mesh)
{
    const auto points = static_cast<Int64>(mesh.points.size());
    if (static_cast<Int64>(mesh.triangles.size()) != 2 * points - 4) return false;
    for (const auto& t : mesh.triangles)
        for (const Int32 index : t)
            if (index < 0 || index >= points) return false;
    return true;
}

// A tube: every point at z = 0 or z = 1, around the Z axis (no nearer it than half the farthest) or on it (a
// cap's middle); a ring of at least three points at either end. Drawn round at the farthest distance, its
// flatness says how far its outline comes nearer the axis than that: at its points, and at the middles of the
// edges around either end.
void FindTube(const Mesh& mesh, MeshShape& shape)
{
    constexpr double kOnAxis = 1e-6;
    double r = 0.0;
    for (const Vector& p : mesh.points)
        r = std::max(r, std::hypot(p.x, p.y));
    if (!(r > 0.0) || !std::isfinite(r)) return;
    const auto around = [&](const Vector& p) { return std::hypot(p.x, p.y) >= 0.5 * r; };
    int rim[2] = {0, 0};
    double nearest = r;
    for (const Vector& p : mesh.points)
    {
        if (p.z != 0.0 && p.z != 1.0) return;
        if (around(p))
        {
            ++rim[p.z == 1.0];
            nearest = std::min(nearest, std::hypot(p.x, p.y));
        }
        else if (std::hypot(p.x, p.y) > kOnAxis * r)
            return;
    }
    if (rim[0] < 3 || rim[1] < 3) return;
    for (const auto& t : mesh.triangles)
        for (int e = 0; e < 3; ++e)
        {
            const Int32 i = t[size_t(e)], j = t[size_t((e + 1) % 3)];
            if (i < 0 || j < 0 || size_t(i) >= mesh.points.size() || size_t(j) >= mesh.points.size()) return;
            const Vector &a = mesh.points[size_t(i)], &b = mesh.points[size_t(j)];
            if (a.z == b.z && around(a) && around(b))
                nearest = std::min(nearest, std::hypot(a.x + b.x, a.y + b.y) * 0.5);
        }
    shape.tube = true;
    shape.radius = r;
    shape.flatness = 1.0 - nearest / r;
}
} // namespace

MeshShape ShapeOf(const Mesh& mesh)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    MeshShape shape;
    Vector lo{inf, inf, inf}, hi{-inf, -inf, -inf}, sum;
    for (const Vector& p : mesh.points)
    {
        if (!IsFinite(p)) return shape; // such meshes draw in parts, triangle by triangle
        lo = Vector(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        sum += p * (1.0 / static_cast<double>(mesh.points.size()));
    }
    if (mesh.points.empty()) return shape;
    shape.finite = true;
    shape.mean = sum;
    shape.lo = lo;
    shape.hi = hi;
    for (const Vector& p : mesh.points)
    {
        const Vector d = p - shape.mean;
        const double c[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                shape.spread[i][j] += c[i] * c[j] / static_cast<double>(mesh.points.size());
    }
    // A tube or a sphere drawn sample by sample takes far fewer steps than its triangles.
    FindTube(mesh, shape);
    if (shape.tube) return shape;
    // A dozen points is the least that spans a sphere rather than some solid.
    shape.centre = lo * 0.5 + hi * 0.5;
    const Vector half = hi * 0.5 - lo * 0.5;
    const double r = half.x;
    constexpr double kSame = 1e-6;
    if (mesh.points.size() < 12 || !(r > 0.0) || std::abs(half.y - r) > kSame * r ||
        std::abs(half.z - r) > kSame * r || !IsClosedSurface(mesh))
        return shape;
    for (const Vector& p : mesh.points)
        if (std::abs((p - shape.centre).GetLength() - r) > kSame * r) return shape;
    // The middles of the faces lie deepest: the coarser the sphere, the deeper.
    double nearest = r;
    for (const auto& t : mesh.triangles)
        nearest =
            std::min(nearest, ((mesh.points[t[0]] + mesh.points[t[1]] + mesh.points[t[2]]) * (1.0 / 3.0) -
                               shape.centre)
                                  .GetLength());
    shape.flatness = 1.0 - nearest / r;
    shape.sphere = true;
    shape.radius = r;
    return shape;
}

double EvenScale(const Transform& m)
{
    const Vector a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
    const double aa = Dot(a, a);
    constexpr double kSame = 1e-9;
    if (!(aa > 0.0) || !std::isfinite(aa) || std::abs(Dot(b, b) - aa) > kSame * aa ||
        std::abs(Dot(c, c) - aa) > kSame * aa || std::abs(Dot(a, b)) > kSame * aa ||
        std::abs(Dot(b, c)) > kSame * aa || std::abs(Dot(a, c)) > kSame * aa)
        return 0.0;
    return std::sqrt(aa);
}

double AcrossScale(const Transform& m)
{
    const Vector a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
    const double aa = Dot(a, a), cc = Dot(c, c);
    constexpr double kSame = 1e-9;
    if (!(aa > 0.0) || !std::isfinite(aa) || !std::isfinite(cc) || std::abs(Dot(b, b) - aa) > kSame * aa ||
        std::abs(Dot(a, b)) > kSame * aa || std::abs(Dot(a, c)) > kSame * std::sqrt(aa * cc) ||
        std::abs(Dot(b, c)) > kSame * std::sqrt(aa * cc))
        return 0.0;
    return std::sqrt(aa);
}
} // namespace host
