// glTF export: the JSON is written straight into the file as the scene is walked, so a molecule of any size
// needs no second copy of itself in memory, and the few shared meshes follow in the binary chunk.
#include "gltf_export.h"
#include "glbwriter.h"
#include "gltf_accessors.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace host
{
namespace
{
constexpr double kXrayAlpha = 0.5;
constexpr double kRoughness = 0.5;

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr) *error = message;
    return false;
}

bool FitsFloat(double v)
{
    return std::fabs(v) <= FLT_MAX; // false for NaN too
}

bool FitsFloat(const Vector& v)
{
    return FitsFloat(v.x) && FitsFloat(v.y) && FitsFloat(v.z);
}

// Bytes of the UTF-8 sequence a lead byte starts (0: not a lead byte), and the code bits the lead byte holds.
std::pair<size_t, std::uint32_t> Utf8Lead(unsigned char lead)
{
    if (lead < 0x80) return {1, lead};
    if ((lead >> 5) == 0x6) return {2, lead & 0x1Fu};
    if ((lead >> 4) == 0xE) return {3, lead & 0x0Fu};
    if ((lead >> 3) == 0x1E) return {4, lead & 0x07u};
    return {0, 0};
}

// glTF strings are UTF-8, and the JSON writer copies bytes as they are: names typed by users or read from
// files may hold other bytes. Each byte that does not start a valid sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view s)
{
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000}; // below these: overlong
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        auto [length, code] = Utf8Lead(static_cast<unsigned char>(s[i]));
        bool valid = length > 0 && i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid)
        {
            out.append(s.substr(i, length));
            i += length;
        }
        else
        {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// A node's transform as glTF takes it apart: translation, rotation (a unit quaternion x, y, z, w) and scale.
struct Trs
{
    std::array<double, 3> translation, scale;
    std::array<double, 4> rotation;
};

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Unit length, or all zero when v has none; the length is found without squaring, so that huge and tiny
// vectors keep their direction.
std::array<double, 3> Unit(const std::array<double, 3>& v, double* length = nullptr)
{
    const double n = std::hypot(v[0], v[1], v[2]);
    if (length != nullptr) *length = n;
    if (!(n > 0.0) || !std::isfinite(n)) return {0.0, 0.0, 0.0};
    return {v[0] / n, v[1] / n, v[2] / n};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool IsZero(const std::array<double, 3>& v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// The matrices of a MeshScene are each a translation, a rotation and a scale along the rotated axes
// (polygons.h): each column is an axis times its scale. Written as such they hold at any magnitude, where a
// matrix that joins a long stretch to a turn is one the validator cannot take apart again. An axis of scale 0
// gets a direction square to the others, and a mirror is a negative scale of the first axis.
Trs Decompose(const std::array<double, 16>& m)
{
    Trs trs;
    trs.translation = {m[12], m[13], m[14]};
    std::array<std::array<double, 3>, 3> axis;
    for (size_t c = 0; c < 3; ++c)
        axis[c] = Unit({m[4 * c], m[4 * c + 1], m[4 * c + 2]}, &trs.scale[c]);
    const int missing = int(IsZero(axis[0])) + int(IsZero(axis[1])) + int(IsZero(axis[2]));
    if (missing == 3)
        axis = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    else if (missing == 2)
    {
        const size_t a = !IsZero(axis[0]) ? 0 : !IsZero(axis[1]) ? 1 : 2;
        const std::array<double, 3> across =
            std::fabs(axis[a][0]) < 0.9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
        axis[(a + 1) % 3] = Unit(Cross(across, axis[a]));
        axis[(a + 2) % 3] = Cross(axis[a], axis[(a + 1) % 3]);
    }
    else if (missing == 1)
    {
        const size_t a = IsZero(axis[0]) ? 0 : IsZero(axis[1]) ? 1 : 2;
        axis[a] = Unit(Cross(axis[(a + 1) % 3], axis[(a + 2) % 3]));
    }
    if (Dot(Cross(axis[0], axis[1]), axis[2]) < 0.0)
    {
        trs.scale[0] = -trs.scale[0];
        axis[0] = {-axis[0][0], -axis[0][1], -axis[0][2]};
    }
    // The quaternion of the rotation whose columns are the axes (r(row, column) = axis[column][row]), from its
    // largest diagonal term, then made exactly unit.
    const auto r = [&](size_t row, size_t column) { return axis[column][row]; };
    const double trace = r(0, 0) + r(1, 1) + r(2, 2);
    double x, y, z, w;
    if (trace > 0.0)
    {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s, x = (r(2, 1) - r(1, 2)) / s, y = (r(0, 2) - r(2, 0)) / s, z = (r(1, 0) - r(0, 1)) / s;
    }
    else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2))
    {
        const double s = 2.0 * std::sqrt(1.0 + r(0, 0) - r(1, 1) - r(2, 2));
        w = (r(2, 1) - r(1, 2)) / s, x = 0.25 * s, y = (r(0, 1) + r(1, 0)) / s, z = (r(0, 2) + r(2, 0)) / s;
    }
    else if (r(1, 1) > r(2, 2))
    {
        const double s = 2.0 * std::sqrt(1.0 + r(1, 1) - r(0, 0) - r(2, 2));
        w = (r(0, 2) - r(2, 0)) / s, x = (r(0, 1) + r(1, 0)) / s, y = 0.25 * s, z = (r(1, 2) + r(2, 1)) / s;
    }
    else
    {
        const double s = 2.0 * std::sqrt(1.0 + r(2, 2) - r(0, 0) - r(1, 1));
        w = (r(1, 0) - r(0, 1)) / s, x = (r(0, 2) + r(2, 0)) / s, y = (r(1, 2) + r(2, 1)) / s, z = 0.25 * s;
    }
    // Axes that are not square to each other (a shear, which no MeshScene holds) have no rotation: none is
    // written rather than numbers that are none.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    trs.rotation = n > 0.0 && std::isfinite(n) ? std::array<double, 4>{x / n, y / n, z / n, w / n}
                                               : std::array<double, 4>{0, 0, 0, 1};
    return trs;
}

// What would make an invalid file or undefined reads; empty when the scene is sound.
std::string CheckScene(const MeshScene& scene)
{
    for (size_t m = 0; m < scene.meshes.size(); ++m)
    {
        const Mesh& mesh = scene.meshes[m];
        const std::string which = "mesh " + std::to_string(m);
        if (mesh.points.empty() || mesh.triangles.empty()) return which + " is empty";
        if (mesh.normals.size() != mesh.points.size())
            return which + " has " + std::to_string(mesh.normals.size()) + " normals for " +
                   std::to_string(mesh.points.size()) + " points";
        for (size_t p = 0; p < mesh.points.size(); ++p)
            if (!FitsFloat(mesh.points[p]) || !FitsFloat(mesh.normals[p]))
                return which + " has a point or normal that is not a finite float";
        for (const auto& triangle : mesh.triangles)
            for (Int32 index : triangle)
                if (index < 0 || size_t(index) >= mesh.points.size())
                    return which + " has a triangle index out of range: " + std::to_string(index);
        if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.triangles.size())
            return which + " has texture coordinates for " + std::to_string(mesh.uvs.size()) + " of " +
                   std::to_string(mesh.triangles.size()) + " triangles";
        for (const auto& corners : mesh.uvs)
            for (const auto& uv : corners)
                if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]))
                    return which + " has a texture coordinate that is not a finite float";
    }
    for (size_t n = 0; n < scene.nodes.size(); ++n)
    {
        const MeshNode& node = scene.nodes[n];
        const std::string which = "node " + std::to_string(n);
        if (node.parent < -1 || node.parent >= Int32(n))
            return which + " has parent " + std::to_string(node.parent) + ", not an earlier node";
        if (node.mesh < -1 || node.mesh >= Int32(scene.meshes.size()))
            return which + " has mesh " + std::to_string(node.mesh) + ", out of range";
        for (double v : node.matrix)
            if (!std::isfinite(v)) return which + " has a transform that is not finite";
        // The scales Decompose writes are the axes' lengths: checked here without taking the matrix apart twice.
        for (size_t c = 0; c < 3; ++c)
            if (!std::isfinite(std::hypot(node.matrix[4 * c], node.matrix[4 * c + 1], node.matrix[4 * c + 2])))
                return which + " has a scale beyond the numbers";
    }
    return {};
}

// Colour factors must lie in 0..1.
double Channel(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// What the file holds besides the nodes, gathered first so that each node can name its mesh as it is written.
class ModelPlan
{
  public:
    explicit ModelPlan(const MeshScene& scene)
    {
        nodeMesh.assign(scene.nodes.size(), -1);
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            if (scene.nodes[i].mesh >= 0)
                nodeMesh[i] = MeshFor(scene.nodes[i].mesh, MaterialFor(scene.nodes[i]));
        // Children of each node, in node order: parents come first, so a count and a running sum place them.
        firstChild.assign(scene.nodes.size() + 1, 0);
        for (const MeshNode& node : scene.nodes)
            if (node.parent >= 0) ++firstChild[size_t(node.parent) + 1];
        for (size_t i = 1; i < firstChild.size(); ++i)
            firstChild[i] += firstChild[i - 1];
        children.resize(firstChild.back());
        std::vector<size_t> filled(firstChild.begin(), firstChild.end() - 1);
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            if (scene.nodes[i].parent >= 0) children[filled[size_t(scene.nodes[i].parent)]++] = int(i);
    }

    struct Look
    {
        std::array<double, 3> rgb;
        bool xray;
        std::string name;
    };
    struct GltfMesh
    {
        int geometry, material;
    };

    std::vector<int> nodeMesh;      // glTF mesh of each node, -1 for none
    std::vector<size_t> firstChild; // children of node i: children[firstChild[i] .. firstChild[i + 1])
    std::vector<int> children;
    std::vector<Look> materials;
    std::vector<GltfMesh> meshes;
    std::vector<int> geometries; // the scene's Mesh of each geometry, in the order of first use

  private:
    // A material for each distinct look.
    int MaterialFor(const MeshNode& node)
    {
        const std::array<double, 3> rgb{Channel(node.color.x), Channel(node.color.y), Channel(node.color.z)};
        const auto key = std::make_tuple(rgb, node.xray, node.material);
        if (auto it = _materials.find(key); it != _materials.end()) return it->second;
        materials.push_back({rgb, node.xray, ValidUtf8(node.material)});
        return _materials[key] = int(materials.size()) - 1;
    }

    // A glTF mesh is geometry with a material, so a shared Mesh shown in two looks becomes two glTF meshes
    // over the same accessors: the geometry is still stored once.
    int MeshFor(int mesh, int material)
    {
        const auto key = std::make_pair(mesh, material);
        if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
        auto geometry = _geometry.find(mesh);
        if (geometry == _geometry.end())
        {
            geometries.push_back(mesh);
            geometry = _geometry.emplace(mesh, int(geometries.size()) - 1).first;
        }
        meshes.push_back({geometry->second, material});
        return _meshes[key] = int(meshes.size()) - 1;
    }

    std::map<int, int> _geometry;
    std::map<std::pair<int, int>, int> _meshes;
    std::map<std::tuple<std::array<double, 3>, bool, std::string>, int> _materials;
};

void WriteNode(JsonWriter& json, const MeshNode& node, const ModelPlan& plan, size_t index)
{
    json.BeginObject();
    if (!node.name.empty()) json.Key("name").String(ValidUtf8(node.name));
    // Never a matrix; and a spelled-out default is frowned upon, so each part is written only when it does
    // something.
    const Trs trs = Decompose(node.matrix);
    if (trs.translation != std::array<double, 3>{0, 0, 0})
        json.Key("translation").Numbers(trs.translation.data(), 3);
    if (trs.rotation != std::array<double, 4>{0, 0, 0, 1})
        json.Key("rotation").Numbers(trs.rotation.data(), 4);
    if (trs.scale != std::array<double, 3>{1, 1, 1})
        json.Key("scale").Numbers(trs.scale.data(), 3);
    if (plan.nodeMesh[index] >= 0) json.Key("mesh").Int(plan.nodeMesh[index]);
    if (plan.firstChild[index + 1] > plan.firstChild[index])
    {
        json.Key("children").BeginArray();
        for (size_t c = plan.firstChild[index]; c < plan.firstChild[index + 1]; ++c)
            json.Int(plan.children[c]);
        json.EndArray();
    }
    json.EndObject();
}

void WriteMaterial(JsonWriter& json, const ModelPlan::Look& look)
{
    json.BeginObject();
    if (!look.name.empty()) json.Key("name").String(look.name);
    const double factor[4] = {look.rgb[0], look.rgb[1], look.rgb[2], look.xray ? kXrayAlpha : 1.0};
    json.Key("pbrMetallicRoughness").BeginObject();
    json.Key("baseColorFactor").Numbers(factor, 4);
    json.Key("metallicFactor").Number(0.0);
    json.Key("roughnessFactor").Number(kRoughness);
    json.EndObject();
    if (look.xray) json.Key("alphaMode").String("BLEND");
    json.EndObject();
}

// The accessors of one geometry; texcoord is -1 when it has no texture coordinates.
struct Geometry
{
    int position, normal, texcoord, indices;
};

void WriteModel(JsonWriter& json, const MeshScene& scene, const ModelPlan& plan, BinaryLayout& binary)
{
    json.BeginObject();
    json.Key("asset")
        .BeginObject()
        .Key("version")
        .String("2.0")
        .Key("generator")
        .String("Tessary host")
        .EndObject();
    json.Key("scene").Int(0);
    json.Key("scenes").BeginArray().BeginObject();
    if (!scene.nodes.empty())
    {
        json.Key("nodes").BeginArray();
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            if (scene.nodes[i].parent < 0) json.Int(Int64(i));
        json.EndArray();
    }
    json.EndObject().EndArray();
    // glTF allows no empty arrays: each list is written only when it holds something.
    if (!scene.nodes.empty())
    {
        json.Key("nodes").BeginArray();
        for (size_t i = 0; i < scene.nodes.size(); ++i)
            WriteNode(json, scene.nodes[i], plan, i);
        json.EndArray();
    }
    if (plan.meshes.empty())
    {
        json.EndObject();
        return;
    }
    json.Key("materials").BeginArray();
    for (const ModelPlan::Look& look : plan.materials)
        WriteMaterial(json, look);
    json.EndArray();
    // Each geometry's accessors in turn: positions, normals, texture coordinates when it has them, indices.
    std::vector<Geometry> accessors;
    int next = 0;
    for (int g : plan.geometries)
    {
        const bool uvs = !scene.meshes[size_t(g)].uvs.empty();
        accessors.push_back({next, next + 1, uvs ? next + 2 : -1, next + (uvs ? 3 : 2)});
        next += uvs ? 4 : 3;
    }
    json.Key("meshes").BeginArray();
    for (const ModelPlan::GltfMesh& mesh : plan.meshes)
    {
        const Geometry& geometry = accessors[size_t(mesh.geometry)];
        json.BeginObject().Key("primitives").BeginArray().BeginObject();
        json.Key("attributes").BeginObject();
        json.Key("POSITION").Int(geometry.position).Key("NORMAL").Int(geometry.normal);
        if (geometry.texcoord >= 0) json.Key("TEXCOORD_0").Int(geometry.texcoord);
        json.EndObject();
        json.Key("indices").Int(geometry.indices);
        json.Key("material").Int(mesh.material);
        json.Key("mode").Int(4); // triangles
        json.EndObject().EndArray().EndObject();
    }
    json.EndArray();
    json.Key("accessors").BeginArray();
    for (int g : plan.geometries)
    {
        const Vertices vertices = VerticesOf(scene.meshes[size_t(g)]);
        WriteVec3Accessor(json, binary, vertices.points);
        WriteVec3Accessor(json, binary, vertices.normals);
        if (!vertices.uvs.empty()) WriteVec2Accessor(json, binary, vertices.uvs);
        WriteIndexAccessor(json, binary, vertices);
    }
    json.EndArray();
    json.Key("bufferViews").BeginArray();
    for (const BinaryLayout::View& view : binary.views)
    {
        json.BeginObject().Key("buffer").Int(0).Key("byteOffset").Int(Int64(view.offset));
        json.Key("byteLength").Int(Int64(view.length)).Key("target").Int(view.target).EndObject();
    }
    json.EndArray();
    json.Key("buffers").BeginArray().BeginObject().Key("byteLength").Int(Int64(binary.bytes.size()));
    json.EndObject().EndArray();
    json.EndObject();
}
} // namespace

bool ExportGlb(const host::MeshScene& scene, const std::string& path, std::string* error)
{
    if (const std::string problem = CheckScene(scene); !problem.empty())
        return Fail(error, "cannot export: " + problem);
    const ModelPlan plan(scene);
    GlbFile file;
    if (!file.Open(path)) return Fail(error, "cannot write " + path);
    BinaryLayout binary;
    WriteModel(file.Json(), scene, plan, binary);
    if (!file.Finish(binary.bytes)) return Fail(error, "cannot write " + path);
    return true;
}
} // namespace host
