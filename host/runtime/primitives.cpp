// The host's primitives as the host hands them out: polygon objects with their UVW coordinates. This host makes
// the standard sphere; it is also what the polygons of a parametric sphere in a hierarchy come from.
#include "nodes.h"
#include "osphere.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace cinema
{
namespace
{
// The sphere object's defaults.
constexpr Float kDefaultSphereRadius = 100.0;
constexpr Int32 kDefaultSphereSegments = 24;
// Parameters may come from scripts or fuzzed files and ask for billions of segments. The bounds are the module's
// own (its description offers 3 to 1000), which no document of the host's sphere contradicts.
constexpr Int32 kMinSphereSegments = 3;
constexpr Int32 kMaxSphereSegments = 1000;

// The asked segments scaled by the level of detail, held to what makes a sphere. The small allowance keeps a
// product such as 24 x 0.5 from falling one short through rounding.
Int32 SphereSegments(Int32 asked, Float lod)
{
    const Float scaled = std::isnan(lod) ? Float(asked) : Float(asked) * lod;
    return Int32(std::clamp(std::floor(scaled + 1e-3), Float(kMinSphereSegments), Float(kMaxSphereSegments)));
}

// The standard sphere: poles on Y, `segments` around and half as many rings from pole to pole, every point at the
// radius. Triangles close the poles, quadrangles fill the bands between; each runs round its face so that
// Cross(b - a, c - a) points out of the sphere, as the host's face normals do. Texture coordinates: U runs once
// around from 0 to 1 (the seam's corners take 1 on one side), V from 0 at the north pole to 1 at the south pole;
// a pole's corner sits in the middle of its triangle's U range.
class StandardSphere
{
public:
    StandardSphere(Float radius, Int32 segments)
        : _radius(radius), _segments(segments), _rings(std::max<Int32>(2, segments / 2))
    {
    }

    Int32 PointCount() const { return 2 + _segments * (_rings - 1); }
    Float Radius() const { return _radius; }
    Int32 Segments() const { return _segments; }
    Int32 PolygonCount() const { return _segments * _rings; }

    void Fill(PolygonObject& op, UVWTag& uvw) const
    {
        // The angles around, worked out once for all rings: a molecule makes thousands of these spheres.
        const size_t around = size_t(_segments);
        std::vector<Float> sinPhi(around), cosPhi(around);
        for (Int32 i = 0; i < _segments; ++i)
        {
            const Float phi = 2.0 * std::numbers::pi * i / _segments;
            sinPhi[size_t(i)] = std::sin(phi);
            cosPhi[size_t(i)] = std::cos(phi);
        }
        Vector* points = op.GetPointW();
        Int32 n = 0;
        points[n++] = Vector(0, _radius, 0);
        for (Int32 ring = 1; ring < _rings; ++ring)
        {
            const Float theta = std::numbers::pi * ring / _rings;
            const Float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
            for (Int32 i = 0; i < _segments; ++i)
                points[n++] =
                    Vector(sinTheta * sinPhi[size_t(i)], cosTheta, sinTheta * cosPhi[size_t(i)]) * _radius;
        }
        points[n++] = Vector(0, -_radius, 0);

        CPolygon* polygons = op.GetPolygonW();
        const UVWHandle coordinates = uvw.GetDataAddressW();
        const Int32 south = n - 1;
        Int32 k = 0;
        auto add = [&](const CPolygon& polygon, const UVWStruct& uv)
        {
            polygons[k] = polygon;
            UVWTag::Set(coordinates, k, uv);
            ++k;
        };
        for (Int32 i = 0; i < _segments; ++i)
            add(CPolygon(0, At(1, i), At(1, i + 1)), UVWStruct(Uv(i + 0.5, 0), Uv(i, 1), Uv(i + 1, 1)));
        for (Int32 ring = 1; ring + 1 < _rings; ++ring)
            for (Int32 i = 0; i < _segments; ++i)
                add(CPolygon(At(ring, i), At(ring + 1, i), At(ring + 1, i + 1), At(ring, i + 1)),
                    UVWStruct(Uv(i, ring), Uv(i, ring + 1), Uv(i + 1, ring + 1), Uv(i + 1, ring)));
        for (Int32 i = 0; i < _segments; ++i)
            add(CPolygon(south, At(_rings - 1, i + 1), At(_rings - 1, i)),
                UVWStruct(Uv(i + 0.5, _rings), Uv(i + 1, _rings - 1), Uv(i, _rings - 1)));
    }

private:
    // The point of a ring (1 to rings - 1) at a segment; the segment after the last is the first again.
    Int32 At(Int32 ring, Int32 i) const { return 1 + (ring - 1) * _segments + i % _segments; }
    Vector Uv(Float segment, Int32 ring) const
    {
        return Vector(segment / _segments, Float(ring) / _rings, 0.0);
    }

    Float _radius;
    Int32 _segments;
    Int32 _rings;
};

// A molecule asks for the same few spheres thousands of times: each thread keeps the spheres it made (a handful,
// one per radius and segments) and copies them.
void Copy(const StandardSphere& sphere, PolygonObject& op, UVWTag& uvw)
{
    struct Made
    {
        std::vector<Vector> points;
        std::vector<CPolygon> polygons;
        std::vector<Float32> uvw;
    };
    constexpr size_t kKept = 16;
    thread_local std::map<std::pair<Float, Int32>, Made> made;
    const auto key = std::make_pair(sphere.Radius(), sphere.Segments());
    auto found = made.find(key);
    if (found == made.end())
    {
        sphere.Fill(op, uvw);
        if (made.size() >= kKept)
            made.clear();
        const auto* coordinates = static_cast<const Float32*>(uvw.GetDataAddressR());
        found = made.emplace(key, Made{{op.GetPointR(), op.GetPointR() + op.GetPointCount()},
                                       {op.GetPolygonR(), op.GetPolygonR() + op.GetPolygonCount()},
                                       {coordinates, coordinates + size_t(uvw.GetDataCount()) * 12}})
                    .first;
        return;
    }
    std::memcpy(op.GetPointW(), found->second.points.data(), found->second.points.size() * sizeof(Vector));
    std::memcpy(op.GetPolygonW(), found->second.polygons.data(),
                found->second.polygons.size() * sizeof(CPolygon));
    std::memcpy(uvw.GetDataAddressW(), found->second.uvw.data(), found->second.uvw.size() * sizeof(Float32));
}
} // namespace

BaseObject* GeneratePrimitive(const BaseDocument*, Int32 type, const BaseContainer& bc, Float lod,
                              Bool isoparm, BaseThread* bt)
{
    // Of the primitives, this host makes the standard sphere as polygons; anything else it refuses.
    if (type != Osphere || isoparm ||
        bc.GetInt32(PRIM_SPHERE_TYPE, PRIM_SPHERE_TYPE_STANDARD) != PRIM_SPHERE_TYPE_STANDARD)
        return nullptr;
    // A break asked for while the build runs: nothing is made.
    if (bt != nullptr && bt->TestBreak())
        return nullptr;
    // Fuzzed values must neither crash nor make NaN: a negative radius counts by its size, NaN as 0.
    const Float radius = bc.GetFloat(PRIM_SPHERE_RAD, kDefaultSphereRadius);
    const StandardSphere sphere(std::isnan(radius) ? 0.0 : std::fabs(radius),
                                SphereSegments(bc.GetInt32(PRIM_SPHERE_SUB, kDefaultSphereSegments), lod));
    PolygonObject* op = PolygonObject::Alloc(sphere.PointCount(), sphere.PolygonCount());
    if (op == nullptr)
        return nullptr;
    UVWTag* uvw = UVWTag::Alloc(sphere.PolygonCount());
    if (uvw == nullptr)
    {
        PolygonObject::Free(op);
        return nullptr;
    }
    Copy(sphere, *op, *uvw);
    op->InsertTag(uvw);
    return op;
}
} // namespace cinema
