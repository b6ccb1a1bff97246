// glTF export: the JSON is written straight into the file as the scene is walked, so a molecule of any size
// needs no second copy of itself in memory, and the few shared meshes follow in the binary chunk.
#include "gltf_export.h"
#include "glbwriter.h"
#include "gltf_accessors.h"
#include "gltf_instancing.h"
#include "gltf_trs.h"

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
        {
            const MeshNode& node = scene.nodes[i];
            // A multi-instance node without instances shows nothing, not its mesh once.
            if (node.mesh >= 0 && (!node.multiInstance || WritesInstances(node)))
                nodeMesh[i] = MeshFor(node.mesh, MaterialFor(node));
        }
        // The geometries' accessors come first (positions, normals, texture coordinates when they have them,
        // indices), then the instances' of each node in node order.
        for (int g : geometries)
        {
            const bool uvs = !scene.meshes[size_t(g)].uvs.empty();
            accessors.push_back({geometryAccessors, geometryAccessors + 1, uvs ? geometryAccessors + 2 : -1,
                                 geometryAccessors + (uvs ? 3 : 2)});
            geometryAccessors += uvs ? 4 : 3;
        }
        int next = geometryAccessors;
        for (const MeshNode& node : scene.nodes)
        {
            instancing.push_back(PlanInstances(node, next));
            usesInstancing = usesInstancing || instancing.back().Written();
        }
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
    // The accessors of one geometry; texcoord is -1 when it has no texture coordinates.
    struct Geometry
    {
        int position, normal, texcoord, indices;
    };
    std::vector<Geometry> accessors; // of each geometry
    int geometryAccessors = 0;
    std::vector<InstanceAccessors> instancing; // of each node
    bool usesInstancing = false;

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
    if (plan.instancing[index].Written()) WriteInstancingExtension(json, plan.instancing[index]);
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
    // Used, not required: a reader that does not know the extension still reads a valid file, and draws each
    // instanced mesh once where its node stands.
    if (plan.usesInstancing) json.Key("extensionsUsed").BeginArray().String(kInstancingExtension).EndArray();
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
    json.Key("meshes").BeginArray();
    for (const ModelPlan::GltfMesh& mesh : plan.meshes)
    {
        const ModelPlan::Geometry& geometry = plan.accessors[size_t(mesh.geometry)];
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
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        WriteInstanceAccessors(json, binary, scene.nodes[i], plan.instancing[i]);
    json.EndArray();
    json.Key("bufferViews").BeginArray();
    for (const BinaryLayout::View& view : binary.views)
    {
        json.BeginObject().Key("buffer").Int(0).Key("byteOffset").Int(Int64(view.offset));
        json.Key("byteLength").Int(Int64(view.length));
        if (view.target != 0) json.Key("target").Int(view.target);
        json.EndObject();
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
    if (const std::string problem = CheckInstances(scene); !problem.empty())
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
