// EXT_mesh_gpu_instancing: instances as accessors.
#include "gltf_instancing.h"
#include "gltf_trs.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace host
{
namespace
{
// glTF's component type for 32-bit floats.
constexpr int kFloat = 5126;

// Infinity and NaN both fail the comparison, as does any double too large to become a finite
// float.
bool FitsFloat(double v)
{
    return std::fabs(v) <= FLT_MAX; // false for NaN too
}

// Whether the instance's mesh is only moved: its axes are the mesh's own.
bool OnlyMoves(const Transform& t)
{
    // Checks only the upper-left 3x3 part, and exactly; t[12..14], the translation, is ignored.
    // For example, a scale of 1.0000001 on one axis counts as a turn.
    return t[0] == 1 && t[1] == 0 && t[2] == 0 && t[4] == 0 && t[5] == 1 && t[6] == 0 && t[8] == 0 && t[9] == 0 &&
           t[10] == 1;
}

// Any component count other than 4 is written as VEC3, and the count is values.size() /
// components.
void WriteAccessor(JsonWriter& json, BinaryLayout& binary, const std::vector<float>& values, int components)
{
    json.BeginObject();
    // Instance data is no vertex data: its views name no target.
    json.Key("bufferView").Int(binary.Add(values.data(), values.size() * sizeof(float), 0));
    json.Key("componentType").Int(kFloat);
    json.Key("type").String(components == 4 ? "VEC4" : "VEC3");
    json.Key("count").Int(Int64(values.size() / size_t(components)));
    json.EndObject();
}
} // namespace

// Returns true only for a multi-instance node that has a mesh and at least one instance.
bool WritesInstances(const MeshNode& node)
{
    return node.multiInstance && node.mesh >= 0 && !node.instances.empty();
}

// Returns a message for the first instance whose translation, or the length of any of its three
// axes, does not fit a finite float. Those lengths are the scales Decompose gives, so each value
// written later fits. An empty result means every instance passed.
std::string CheckInstances(const MeshScene& scene)
{
    for (size_t n = 0; n < scene.nodes.size(); ++n)
    {
        const MeshNode& node = scene.nodes[n];
        if (!WritesInstances(node)) continue;
        for (size_t i = 0; i < node.instances.size(); ++i)
        {
            const Transform t = InstanceTransform(node, i);
            bool sound = FitsFloat(t[12]) && FitsFloat(t[13]) && FitsFloat(t[14]);
            for (size_t c = 0; c < 3 && sound; ++c)
                sound = FitsFloat(std::hypot(t[4 * c], t[4 * c + 1], t[4 * c + 2]));
            if (!sound)
                return "node " + std::to_string(n) + " has an instance (" + std::to_string(i) +
                       ") whose transform is not finite or beyond single floats";
        }
    }
    return {};
}

// Hands out accessor indices from the running counter in the order WriteInstanceAccessors writes
// them. For example, with next = 7, turning instances and colours give translation 7, rotation 8,
// scale 9, colour 10, and next ends at 11.
InstanceAccessors PlanInstances(const MeshNode& node, int& next)
{
    InstanceAccessors plan;
    if (!WritesInstances(node)) return plan;
    plan.translation = next++;
    bool turns = false;
    // The loop stops at the first instance that turns or scales; from then on every instance of
    // the node gets a rotation and a scale.
    for (size_t i = 0; i < node.instances.size() && !turns; ++i)
        turns = !OnlyMoves(InstanceTransform(node, i));
    if (turns)
    {
        plan.rotation = next++;
        plan.scale = next++;
    }
    if (!node.instanceColors.empty()) plan.color = next++;
    return plan;
}

void WriteInstanceAccessors(JsonWriter& json, BinaryLayout& binary, const MeshNode& node,
                            const InstanceAccessors& plan)
{
    // The accessor order here must match PlanInstances, since the planned indices are positions in
    // the accessors array.
    if (!plan.Written()) return;
    const size_t count = node.instances.size();
    std::vector<float> translations, rotations, scales;
    translations.reserve(count * 3);
    if (plan.rotation >= 0)
    {
        rotations.reserve(count * 4);
        scales.reserve(count * 3);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const Transform t = InstanceTransform(node, i);
        // When nothing turns, the translation is read straight from the matrix, with no Decompose.
        if (plan.rotation < 0)
        {
            translations.insert(translations.end(), {float(t[12]), float(t[13]), float(t[14])});
            continue;
        }
        const Trs trs = Decompose(t);
        for (double v : trs.translation)
            translations.push_back(float(v));
        for (double v : trs.rotation)
            rotations.push_back(float(v));
        for (double v : trs.scale)
            scales.push_back(float(v));
    }
    WriteAccessor(json, binary, translations, 3);
    if (plan.rotation >= 0)
    {
        WriteAccessor(json, binary, rotations, 4);
        WriteAccessor(json, binary, scales, 3);
    }
    // Set when the node has instanceColors; one colour is written per instance, so the count
    // matches the translations.
    if (plan.color >= 0)
    {
        std::vector<float> colors;
        colors.reserve(count * 3);
        for (size_t i = 0; i < count; ++i)
        {
            const Vector c = InstanceColor(node, i);
            // As the instance colours are held: 0 to 1.
            for (double v : {c.x, c.y, c.z})
                colors.push_back(std::isnan(v) ? 0.0f : float(std::fmin(1.0, std::fmax(0.0, v))));
        }
        WriteAccessor(json, binary, colors, 3);
    }
}

// Adds keys to a node object that is already open, and it must be called before that object is
// closed. The three EndObject calls close the attributes, the extension and the extensions
// objects.
void WriteInstancingExtension(JsonWriter& json, const InstanceAccessors& plan)
{
    json.Key("extensions").BeginObject().Key(kInstancingExtension).BeginObject();
    json.Key("attributes").BeginObject();
    json.Key("TRANSLATION").Int(plan.translation);
    if (plan.rotation >= 0) json.Key("ROTATION").Int(plan.rotation).Key("SCALE").Int(plan.scale);
    if (plan.color >= 0) json.Key("_COLOR_0").Int(plan.color);
    json.EndObject().EndObject().EndObject();
}
} // namespace host
