// glTF export through libtinygltf, which lays out the JSON and the GLB chunks; this file maps a MeshScene
// onto its model.
#include "gltf_export.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

namespace host
{
namespace
{
constexpr double kXrayAlpha = 0.5;
constexpr double kRoughness = 0.5;

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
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
    if (lead < 0x80)
        return {1, lead};
    if ((lead >> 5) == 0x6)
        return {2, lead & 0x1Fu};
    if ((lead >> 4) == 0xE)
        return {3, lead & 0x0Fu};
    if ((lead >> 3) == 0x1E)
        return {4, lead & 0x07u};
    return {0, 0};
}

// glTF strings are UTF-8, and the JSON writer throws on anything else: names typed by users or read from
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
        if (mesh.points.empty() || mesh.triangles.empty())
            return which + " is empty";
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
            if (!std::isfinite(v))
                return which + " has a transform that is not finite";
    }
    return {};
}

bool IsIdentity(const std::array<double, 16>& m)
{
    for (size_t i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0 : 0.0))
            return false;
    return true;
}

// Colour factors must lie in 0..1.
double Channel(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

class ModelBuilder
{
public:
    explicit ModelBuilder(const MeshScene& scene) : _scene(scene)
    {
        _model.asset.version = "2.0";
        _model.asset.generator = "Tessary host";
        _model.buffers.emplace_back();
        _model.scenes.emplace_back();
        _model.defaultScene = 0;
    }

    tinygltf::Model Build()
    {
        _hasChildren.assign(_scene.nodes.size(), false);
        for (const MeshNode& node : _scene.nodes)
            if (node.parent >= 0)
                _hasChildren[size_t(node.parent)] = true;
        for (size_t i = 0; i < _scene.nodes.size(); ++i)
            AddNode(_scene.nodes[i], int(i));
        if (_model.buffers[0].data.empty())
            _model.buffers.clear(); // a buffer may not be empty
        return std::move(_model);
    }

private:
    struct Geometry
    {
        int position, normal, indices;
    };

    // glTF node i is MeshNode i: parents come first, so every parent already exists.
    void AddNode(const MeshNode& source, int index)
    {
        tinygltf::Node node;
        node.name = ValidUtf8(source.name);
        if (!IsIdentity(source.matrix)) // the validator frowns on a spelled-out default
            node.matrix.assign(source.matrix.begin(), source.matrix.end());
        if (source.mesh >= 0)
            node.mesh = MeshFor(source.mesh, MaterialFor(source));
        // tinygltf writes a node with no property at all as null, which is not a node; an explicit zero
        // translation keeps it an object (children are only added later, so check for them up front).
        if (node.name.empty() && node.matrix.empty() && node.mesh < 0 && !_hasChildren[size_t(index)])
            node.translation = {0.0, 0.0, 0.0};
        _model.nodes.push_back(std::move(node));
        if (source.parent >= 0)
            _model.nodes[size_t(source.parent)].children.push_back(index);
        else
            _model.scenes[0].nodes.push_back(index);
    }

    // A material for each distinct look.
    int MaterialFor(const MeshNode& node)
    {
        const std::array<double, 3> rgb{Channel(node.color.x), Channel(node.color.y), Channel(node.color.z)};
        const auto key = std::make_tuple(rgb, node.xray, node.material);
        if (auto it = _materials.find(key); it != _materials.end())
            return it->second;
        tinygltf::Material material;
        material.name = ValidUtf8(node.material);
        tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
        pbr.baseColorFactor = {rgb[0], rgb[1], rgb[2], node.xray ? kXrayAlpha : 1.0};
        pbr.metallicFactor = 0.0;
        pbr.roughnessFactor = kRoughness;
        if (node.xray)
            material.alphaMode = "BLEND";
        _model.materials.push_back(std::move(material));
        return _materials[key] = int(_model.materials.size()) - 1;
    }

    // A glTF mesh is geometry with a material, so a shared Mesh shown in two looks becomes two glTF meshes
    // over the same accessors: the geometry is still stored once.
    int MeshFor(int mesh, int material)
    {
        const auto key = std::make_pair(mesh, material);
        if (auto it = _meshes.find(key); it != _meshes.end())
            return it->second;
        const Geometry geometry = GeometryFor(mesh);
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = geometry.position;
        primitive.attributes["NORMAL"] = geometry.normal;
        primitive.indices = geometry.indices;
        primitive.material = material;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh gltfMesh;
        gltfMesh.primitives.push_back(std::move(primitive));
        _model.meshes.push_back(std::move(gltfMesh));
        return _meshes[key] = int(_model.meshes.size()) - 1;
    }

    Geometry GeometryFor(int mesh)
    {
        if (auto it = _geometry.find(mesh); it != _geometry.end())
            return it->second;
        const Mesh& source = _scene.meshes[size_t(mesh)];
        const Geometry geometry{Vec3Accessor(source.points), Vec3Accessor(source.normals),
                                IndexAccessor(source)};
        _geometry[mesh] = geometry;
        return geometry;
    }

    // Floats with their exact minimum and maximum, as the validator compares them with the data.
    int Vec3Accessor(const std::vector<Vector>& values)
    {
        std::vector<float> data;
        data.reserve(values.size() * 3);
        for (const Vector& v : values)
            data.insert(data.end(), {float(v.x), float(v.y), float(v.z)});
        tinygltf::Accessor accessor;
        accessor.bufferView = View(data.data(), data.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.type = TINYGLTF_TYPE_VEC3;
        accessor.count = values.size();
        accessor.minValues.assign(3, double(FLT_MAX));
        accessor.maxValues.assign(3, -double(FLT_MAX));
        for (size_t i = 0; i < data.size(); ++i)
        {
            accessor.minValues[i % 3] = std::min(accessor.minValues[i % 3], double(data[i]));
            accessor.maxValues[i % 3] = std::max(accessor.maxValues[i % 3], double(data[i]));
        }
        return Accessor(std::move(accessor));
    }

    // Short indices while they fit; 65535 is the restart value, which a triangle list may not use.
    int IndexAccessor(const Mesh& mesh)
    {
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
        tinygltf::Accessor accessor;
        constexpr int target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
        accessor.bufferView = shortIndices ? View(shorts.data(), shorts.size() * 2, target)
                                           : View(ints.data(), ints.size() * 4, target);
        accessor.componentType =
            shortIndices ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.type = TINYGLTF_TYPE_SCALAR;
        accessor.count = mesh.triangles.size() * 3;
        return Accessor(std::move(accessor));
    }

    int Accessor(tinygltf::Accessor accessor)
    {
        _model.accessors.push_back(std::move(accessor));
        return int(_model.accessors.size()) - 1;
    }

    // The bytes in the one buffer, each view starting on a 4-byte boundary as float data needs.
    int View(const void* data, size_t size, int target)
    {
        std::vector<unsigned char>& buffer = _model.buffers[0].data;
        buffer.resize((buffer.size() + 3) & ~size_t(3), 0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = size;
        view.target = target;
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
        _model.bufferViews.push_back(view);
        return int(_model.bufferViews.size()) - 1;
    }

    const MeshScene& _scene;
    std::vector<bool> _hasChildren;
    tinygltf::Model _model;
    std::map<int, Geometry> _geometry;
    std::map<std::pair<int, int>, int> _meshes;
    std::map<std::tuple<std::array<double, 3>, bool, std::string>, int> _materials;
};
} // namespace

bool ExportGlb(const host::MeshScene& scene, const std::string& path, std::string* error)
{
    if (const std::string problem = CheckScene(scene); !problem.empty())
        return Fail(error, "cannot export: " + problem);
    const tinygltf::Model model = ModelBuilder(scene).Build();
    std::ostringstream glb;
    try
    {
        tinygltf::TinyGLTF writer;
        if (!writer.WriteGltfSceneToStream(&model, glb, false, true))
            return Fail(error, "cannot lay out the glTF data");
    }
    catch (const std::exception& e) // the JSON writer reports through exceptions
    {
        return Fail(error, std::string("cannot lay out the glTF data: ") + e.what());
    }
    // Written here rather than by the library, whose file writer does not report failures.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = glb.str();
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        return Fail(error, "cannot write " + path);
    return true;
}
} // namespace host
