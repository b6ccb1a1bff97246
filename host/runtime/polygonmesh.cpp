// Triangles of polygon objects, one mesh per distinct geometry.
#include "polygonmesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace host
{
// Scales by the largest component first so that tiny (denormal) differences still give a direction instead of a
// division by zero.
Vector Direction(const Vector& v)
{
    const Float m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (!(m > 0.0) || !std::isfinite(m))
        return {};
    const Vector w(v.x / m, v.y / m, v.z / m);
    return w * (1.0 / w.GetLength());
}

bool FitsFloat(Float v)
{
    return std::fabs(v) <= FLT_MAX; // false for NaN too
}

namespace
{
constexpr size_t kFloatsPerPolygon = 12; // a UVW tag's u, v and w of four corners

// The object's UVW tag when it has an entry for every polygon; a tag of another count describes other polygons.
const UVWTag* UvwOf(const PolygonObject& op)
{
    const auto* tag = dynamic_cast<const UVWTag*>(op.GetTag(Tuvw));
    return tag != nullptr && tag->GetDataCount() == op.GetPolygonCount() && tag->GetDataAddressR() != nullptr
               ? tag
               : nullptr;
}

// What makes one geometry equal to another: the bytes of its arrays.
struct Geometry
{
    const Vector* points;
    size_t pointCount;
    const CPolygon* polygons;
    size_t polygonCount;
    const Float32* uvw; // nullptr when the object has no usable UVW tag
};

Geometry GeometryOf(const PolygonObject& op)
{
    const UVWTag* tag = UvwOf(op);
    return {op.GetPointR(), op.GetPointR() != nullptr ? size_t(op.GetPointCount()) : 0, op.GetPolygonR(),
            op.GetPolygonR() != nullptr ? size_t(op.GetPolygonCount()) : 0,
            tag != nullptr ? static_cast<const Float32*>(tag->GetDataAddressR()) : nullptr};
}

// Folds the bytes into the hash eight at a time (the arrays hashed are whole eight-byte words), in four lanes
// that do not wait for each other, joined at the end: a molecule's thousands of spheres are hashed whole.
std::uint64_t Mix(std::uint64_t hash, const void* data, size_t bytes)
{
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t lane[4] = {hash, hash ^ 1, hash ^ 2, hash ^ 3};
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
        for (size_t k = 0; k < 4; ++k)
        {
            std::uint64_t word;
            std::memcpy(&word, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kOdd;
            lane[k] ^= lane[k] >> 29;
        }
    for (; i + 8 <= bytes; i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        lane[0] = (lane[0] ^ word) * kOdd;
        lane[0] ^= lane[0] >> 29;
    }
    for (size_t k = 1; k < 4; ++k)
        lane[0] = ((lane[0] ^ lane[k]) * kOdd) ^ (lane[0] >> 31);
    return lane[0];
}

template <typename T>
bool SameBytes(const std::vector<T>& known, const T* data, size_t count)
{
    return known.size() == count && (count == 0 || std::memcmp(known.data(), data, count * sizeof(T)) == 0);
}
} // namespace

Mesh PolygonMesh(const PolygonObject& op)
{
    const Geometry g = GeometryOf(op);
    Mesh mesh;
    if (g.points == nullptr || g.polygons == nullptr)
        return mesh;
    for (size_t i = 0; i < g.pointCount; ++i)
        if (!FitsFloat(g.points[i].x) || !FitsFloat(g.points[i].y) || !FitsFloat(g.points[i].z))
            return mesh;
    const Int32 count = Int32(g.pointCount);
    std::vector<Vector> sums(g.pointCount);
    for (size_t k = 0; k < g.polygonCount; ++k)
    {
        const CPolygon& polygon = g.polygons[k];
        const Int32 corner[4] = {polygon.a, polygon.b, polygon.c, polygon.d};
        for (Int32 index : corner)
            if (index < 0 || index >= count)
                return {};
        const Float32* uv = g.uvw != nullptr ? g.uvw + k * kFloatsPerPolygon : nullptr;
        // Corners i, j and l of the polygon (0 to 3 for a to d) as one triangle.
        auto add = [&](int i, int j, int l)
        {
            const Vector& a = g.points[corner[i]];
            const Vector n = Cross(g.points[corner[j]] - a, g.points[corner[l]] - a);
            if (n == Vector())
                return;
            mesh.triangles.push_back({corner[i], corner[j], corner[l]});
            for (int c : {i, j, l})
                sums[size_t(corner[c])] += n;
            if (uv != nullptr)
                mesh.uvs.push_back(
                    {{{uv[i * 3], uv[i * 3 + 1]}, {uv[j * 3], uv[j * 3 + 1]}, {uv[l * 3], uv[l * 3 + 1]}}});
        };
        add(0, 1, 2);
        if (!polygon.IsTriangle())
            add(0, 2, 3);
    }
    if (mesh.triangles.empty())
        return {};
    // Coordinates that are no numbers map nothing: the mesh goes without them rather than without its shape.
    const auto finite = [](const std::array<std::array<float, 2>, 3>& corners)
    {
        return std::all_of(corners.begin(), corners.end(),
                           [](const std::array<float, 2>& uv)
                           { return std::isfinite(uv[0]) && std::isfinite(uv[1]); });
    };
    if (!std::all_of(mesh.uvs.begin(), mesh.uvs.end(), finite))
        mesh.uvs.clear();
    mesh.points.assign(g.points, g.points + g.pointCount);
    mesh.normals.reserve(g.pointCount);
    for (const Vector& sum : sums)
    {
        const Vector n = Direction(sum);
        mesh.normals.push_back(n == Vector() ? Vector(0, 1, 0) : n); // a point no face uses still needs one
    }
    return mesh;
}

Int32 PolygonMeshes::MeshOf(const PolygonObject& op)
{
    const Geometry g = GeometryOf(op);
    std::uint64_t hash = Mix(0x6A09E667F3BCC909ull, g.points, g.pointCount * sizeof(Vector));
    hash = Mix(hash, g.polygons, g.polygonCount * sizeof(CPolygon));
    std::vector<Known>& candidates = _known[hash];
    const size_t uvwCount = g.uvw != nullptr ? g.polygonCount * kFloatsPerPolygon : 0;
    for (const Known& known : candidates)
        if (SameBytes(known.points, g.points, g.pointCount) &&
            SameBytes(known.polygons, g.polygons, g.polygonCount) && known.hasUvw == (g.uvw != nullptr) &&
            SameBytes(known.uvw, g.uvw, uvwCount))
            return known.mesh;

    Known known;
    known.points.assign(g.points, g.points + g.pointCount);
    known.polygons.assign(g.polygons, g.polygons + g.polygonCount);
    known.hasUvw = g.uvw != nullptr;
    if (known.hasUvw)
        known.uvw.assign(g.uvw, g.uvw + uvwCount);
    Mesh mesh = PolygonMesh(op);
    if (!mesh.triangles.empty())
    {
        _meshes.push_back(std::move(mesh));
        known.mesh = Int32(_meshes.size()) - 1;
    }
    candidates.push_back(std::move(known));
    return candidates.back().mesh;
}
} // namespace host
