// Sweeps as the host builds them for the module's bonds: a profile spline sampled into an outline, the outline
// moved along +Z into a tube, and the frame that lays such a tube on a straight path.
#include "polygontube.h"
#include "polygonmesh.h"

#include <algorithm>
#include <cmath>

namespace host
{
namespace
{
constexpr Int32 kDefaultSplineSub = 8;
constexpr Int32 kMaxSplineSub = 64;

// Axes as columns, then the origin.
Transform Frame(const Vector& x, const Vector& y, const Vector& z, const Vector& origin)
{
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
}

Vector Bezier(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, Float t)
{
    const Float u = 1.0 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Twice the signed area: positive when the outline runs counter-clockwise seen from +Z.
Float SignedArea(const std::vector<Vector>& points)
{
    Float area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Smooth normals: perpendicular to the mean of the edge directions on either side of each point, pointing out
// of the outline (orientation +1 for counter-clockwise outlines, -1 otherwise).
std::vector<Vector> OutlineNormals(const Outline& outline, Float orientation)
{
    const std::vector<Vector>& p = outline.points;
    const size_t n = p.size();
    std::vector<Vector> normals(n);
    for (size_t i = 0; i < n; ++i)
    {
        const bool hasIn = outline.closed || i > 0;
        const bool hasOut = outline.closed || i + 1 < n;
        const Vector in = hasIn ? Direction(p[i] - p[(i + n - 1) % n]) : Vector();
        const Vector out = hasOut ? Direction(p[(i + 1) % n] - p[i]) : Vector();
        Vector along = in + out;
        if (along.GetLength() < 1e-6) // a cusp: the outline turns straight back
            along = hasIn ? in : out;
        const Vector d = Direction(along);
        normals[i] = Vector(d.y, -d.x, 0.0) * orientation;
    }
    return normals;
}

// A flat cap at height z facing +Z (facing 1) or -Z (facing -1): a fan from the centroid, which is right for
// the convex outlines of bond profiles.
void AddCap(Mesh& mesh, const Outline& outline, Float z, Float facing, bool counterClockwise)
{
    const std::vector<Vector>& p = outline.points;
    Vector centre;
    for (const Vector& v : p)
        centre += v;
    centre = centre * (1.0 / Float(p.size()));
    const Vector normal(0.0, 0.0, facing);
    const Int32 base = Int32(mesh.points.size());
    mesh.points.push_back(Vector(centre.x, centre.y, z));
    mesh.normals.push_back(normal);
    for (const Vector& v : p)
    {
        mesh.points.push_back(Vector(v.x, v.y, z));
        mesh.normals.push_back(normal);
    }
    // Seen from the side the cap faces, its triangles must run counter-clockwise.
    const bool forward = (facing > 0) == counterClockwise;
    const Int32 n = Int32(p.size());
    for (Int32 i = 0; i < n; ++i)
    {
        const Int32 a = base + 1 + i;
        const Int32 b = base + 1 + (i + 1) % n;
        if (forward)
            mesh.triangles.push_back({base, a, b});
        else
            mesh.triangles.push_back({base, b, a});
    }
}

} // namespace

// Each segment is cut into SUB + 1 equal steps of its parameter (uniform interpolation); a Bezier segment
// runs from point i over p_i + vr_i and p_i+1 + vl_i+1 to point i+1. Other spline types give straight
// segments. No outline when there are no points, values are not finite, or fewer distinct points than a
// shape needs.
std::optional<Outline> SampleProfile(const BaseObject* op)
{
    const auto* spline = dynamic_cast<const SplineObject*>(op);
    if (spline == nullptr || spline->GetPointR() == nullptr || spline->GetPointCount() < 2)
        return std::nullopt;
    const Vector* points = spline->GetPointR();
    const Int32 count = spline->GetPointCount();
    const Tangent* tangents =
        spline->GetInterpolationType() == SPLINETYPE::BEZIER ? spline->GetTangentR() : nullptr;
    const BaseContainer* bc = spline->GetDataInstance();

    Outline outline;
    outline.closed = bc->GetBool(SPLINEOBJECT_CLOSED);
    const Int32 interpolation = bc->GetInt32(SPLINEOBJECT_INTERPOLATION, SPLINEOBJECT_INTERPOLATION_UNIFORM);
    const Int32 sub = std::clamp(bc->GetInt32(SPLINEOBJECT_SUB, kDefaultSplineSub), 0, kMaxSplineSub);
    const Int32 steps = interpolation == SPLINEOBJECT_INTERPOLATION_NONE ? 1 : sub + 1;
    const Int32 segments = outline.closed ? count : count - 1;
    auto flat = [](const Vector& v) { return Vector(v.x, v.y, 0.0); };
    for (Int32 s = 0; s < segments; ++s)
    {
        const Int32 e = (s + 1) % count;
        const Vector& p0 = points[s];
        const Vector& p3 = points[e];
        const Vector p1 = tangents != nullptr ? p0 + tangents[s].vr : p0;
        const Vector p2 = tangents != nullptr ? p3 + tangents[e].vl : p3;
        for (Int32 k = 0; k < steps; ++k)
            outline.points.push_back(flat(Bezier(p0, p1, p2, p3, Float(k) / steps)));
    }
    if (!outline.closed)
        outline.points.push_back(flat(points[count - 1]));

    // Beyond float range the exported points would be infinite; the checks also catch NaN.
    for (const Vector& p : outline.points)
        if (!FitsFloat(p.x) || !FitsFloat(p.y))
            return std::nullopt;
    // Repeated points would give edges without a direction.
    outline.points.erase(std::unique(outline.points.begin(), outline.points.end()), outline.points.end());
    while (outline.closed && outline.points.size() > 1 && outline.points.back() == outline.points.front())
        outline.points.pop_back();
    if (outline.points.size() < (outline.closed ? 3u : 2u))
        return std::nullopt;
    return outline;
}

// The outline moved from z = 0 to z = 1: a ring at each end, the tube between them, and the caps asked for.
// Its placement stretches it to the path's length, so every bond of one profile shares it.
Mesh TubeMesh(const Outline& outline, bool startCap, bool endCap)
{
    const std::vector<Vector>& p = outline.points;
    const Int32 n = Int32(p.size());
    const Float area = SignedArea(p);
    const bool counterClockwise = !(area < 0.0);
    const std::vector<Vector> normals = OutlineNormals(outline, counterClockwise ? 1.0 : -1.0);

    Mesh mesh;
    for (Float z : {0.0, 1.0})
        for (Int32 i = 0; i < n; ++i)
        {
            mesh.points.push_back(Vector(p[size_t(i)].x, p[size_t(i)].y, z));
            mesh.normals.push_back(normals[size_t(i)]);
        }
    const Int32 sides = outline.closed ? n : n - 1;
    for (Int32 i = 0; i < sides; ++i)
    {
        const Int32 a = i, b = (i + 1) % n, a1 = a + n, b1 = b + n;
        if (counterClockwise)
        {
            mesh.triangles.push_back({a, b, b1});
            mesh.triangles.push_back({a, b1, a1});
        }
        else
        {
            mesh.triangles.push_back({a, b1, b});
            mesh.triangles.push_back({a, a1, b1});
        }
    }
    // An open outline, or one that encloses nothing, has no face to close the ends with.
    if (outline.closed && area != 0.0)
    {
        if (startCap)
            AddCap(mesh, outline, 0.0, -1.0, counterClockwise);
        if (endCap)
            AddCap(mesh, outline, 1.0, 1.0, counterClockwise);
    }
    return mesh;
}

// Where a sweep lays its tube: from the path's first point to its last (the module's paths are straight
// two-point lines), as a frame whose +Z runs along the path and is as long as the path. None for a missing or
// zero-length path.
std::optional<Transform> PlaceTube(const BaseObject* op)
{
    const auto* path = dynamic_cast<const SplineObject*>(op);
    if (path == nullptr || path->GetPointR() == nullptr || path->GetPointCount() < 2)
        return std::nullopt;
    const Vector start = path->GetRelPos() + path->GetPointR()[0];
    const Vector end = path->GetRelPos() + path->GetPointR()[path->GetPointCount() - 1];
    const Float length = (end - start).GetLength();
    if (!(length > 0.0) || !FitsFloat(length) || !IsFinite(start))
        return std::nullopt;
    const Vector z = Direction(end - start);
    // Any axis across the path will do for a round profile; this one is stable and never parallel to z.
    const Vector up = std::fabs(z.y) < 0.9 ? Vector(0, 1, 0) : Vector(1, 0, 0);
    const Vector x = Direction(Cross(up, z));
    const Vector y = Cross(z, x);
    return Frame(x, y, z * length, start);
}
} // namespace host
