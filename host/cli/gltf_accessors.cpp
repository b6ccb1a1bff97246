// The geometry of a glTF file: vertices, binary chunk and accessors.
#include "gltf_accessors.h"

#include <cfloat>
#include <cstdint>
#include <map>
#include <tuple>

namespace host
{
namespace
{
// glTF's bufferView targets for vertex attributes and for indices, and its component types for
// float, 16-bit and 32-bit unsigned data.
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125;
} // namespace

// If mesh.uvs does not have exactly one entry per triangle (an empty uvs, for one), the geometry
// is copied as it is and out.uvs stays empty. Otherwise each corner is keyed by its (point, u, v),
// so a point keeps one vertex per distinct coordinate it is given.
Vertices VerticesOf(const Mesh& mesh)
{
    Vertices out;
    if (mesh.uvs.size() != mesh.triangles.size())
    {
        out.points = mesh.points;
        out.normals = mesh.normals;
        out.triangles = mesh.triangles;
        return out;
    }
    std::map<std::tuple<Int32, float, float>, Int32> made;
    out.triangles.reserve(mesh.triangles.size());
    for (size_t t = 0; t < mesh.triangles.size(); ++t)
    {
        std::array<Int32, 3> triangle;
        for (size_t c = 0; c < 3; ++c)
        {
            const Int32 point = mesh.triangles[t][c];
            const auto [u, v] = mesh.uvs[t][c];
            // try_emplace inserts only a new key, with the vertex count before the push_back below
            // as its value, so a key's index is the position its vertex is about to take. For
            // example, point 5 first seen with (0, 0) gets index 0; seen again with (1, 0), it
            // gets index 1.
            const auto [at, added] = made.try_emplace({point, u, v}, Int32(out.points.size()));
            if (added)
            {
                out.points.push_back(mesh.points[size_t(point)]);
                out.normals.push_back(mesh.normals[size_t(point)]);
                out.uvs.push_back({u, v});
            }
            triangle[c] = at->second;
        }
        out.triangles.push_back(triangle);
    }
    return out;
}

void WriteVec2Accessor(JsonWriter& json, BinaryLayout& binary, const std::vector<std::array<float, 2>>& values)
{
    json.BeginObject();
    json.Key("bufferView").Int(binary.Add(values.data(), values.size() * sizeof(values[0]), kArrayBuffer));
    json.Key("componentType").Int(kFloat);
    json.Key("type").String("VEC2");
    json.Key("count").Int(Int64(values.size()));
    json.EndObject();
}

void WriteVec3Accessor(JsonWriter& json, BinaryLayout& binary, const std::vector<Vector>& values)
{
    std::vector<float> data;
    data.reserve(values.size() * 3);
    for (const Vector& v : values)
        data.insert(data.end(), {float(v.x), float(v.y), float(v.z)});
    // lo starts at FLT_MAX and hi at -FLT_MAX, so the first value replaces both. The bounds are
    // taken from the float-converted data, so they match the stored floats exactly and not the
    // doubles.
    double lo[3] = {double(FLT_MAX), double(FLT_MAX), double(FLT_MAX)}, hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (size_t i = 0; i < data.size(); ++i)
    {
        // i % 3 picks x, y or z of the vertex that holds value i.
        lo[i % 3] = std::min(lo[i % 3], double(data[i]));
        hi[i % 3] = std::max(hi[i % 3], double(data[i]));
    }
    json.BeginObject();
    json.Key("bufferView").Int(binary.Add(data.data(), data.size() * sizeof(float), kArrayBuffer));
    json.Key("componentType").Int(kFloat);
    json.Key("type").String("VEC3");
    json.Key("count").Int(Int64(values.size()));
    json.Key("min").Numbers(lo, 3);
    json.Key("max").Numbers(hi, 3);
    json.EndObject();
}

// Short indices while they fit; 65535 is the restart value, which a triangle list may not use.
void WriteIndexAccessor(JsonWriter& json, BinaryLayout& binary, const Vertices& mesh)
{
    // With at most 65535 points the highest index is 65534, so 65535 never occurs. For example,
    // 65535 points fit in shorts, while 65536 points switch to 32-bit indices.
    const bool shortIndices = mesh.points.size() <= 65535;
    std::vector<std::uint16_t> shorts;
    std::vector<std::uint32_t> ints;
    for (const auto& triangle : mesh.triangles)
        for (Int32 index : triangle)
        {
            if (shortIndices)
                shorts.push_back(std::uint16_t(index));
            else
                ints.push_back(std::uint32_t(index));
        }
    json.BeginObject();
    // Only the chosen vector was filled; the other one stays empty and is never added.
    json.Key("bufferView")
        .Int(shortIndices ? binary.Add(shorts.data(), shorts.size() * 2, kElementArrayBuffer)
                          : binary.Add(ints.data(), ints.size() * 4, kElementArrayBuffer));
    json.Key("componentType").Int(shortIndices ? kUnsignedShort : kUnsignedInt);
    json.Key("type").String("SCALAR");
    // Three indices per triangle, whichever width was used.
    json.Key("count").Int(Int64(mesh.triangles.size() * 3));
    json.EndObject();
}

} // namespace host
