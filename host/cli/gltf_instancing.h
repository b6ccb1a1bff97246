// EXT_mesh_gpu_instancing: the instances of a multi-instance node written as accessors of their translations,
// rotations and scales, with their colours as the custom attribute _COLOR_0. The extension is used, not
// required: a reader that does not know it draws the node's mesh once, where the node stands.
#pragma once

#include "gltf_accessors.h"
#include "polygons.h"

#include <string>

namespace host
{
constexpr const char* kInstancingExtension = "EXT_mesh_gpu_instancing";

// The accessors of one node's instances; -1 for those not written.
struct InstanceAccessors
{
    int translation = -1, rotation = -1, scale = -1, color = -1;
    bool Written() const { return translation >= 0; }
};

// Whether the node is written with the extension: a multi-instance node with a mesh and an instance at least.
bool WritesInstances(const MeshNode& node);

// What would make an instance unwritable (a transform that is not finite, or beyond single floats); empty when
// every instance of the scene can be written.
std::string CheckInstances(const MeshScene& scene);

// The accessors the node's instances need, numbered from next, which moves past them: translations always;
// rotations and scales only when an instance turns or scales its mesh; colours when the node has any.
InstanceAccessors PlanInstances(const MeshNode& node, int& next);

// Writes the planned accessors, in the order they were numbered.
void WriteInstanceAccessors(JsonWriter& json, BinaryLayout& binary, const MeshNode& node,
                            const InstanceAccessors& plan);

// The node's "extensions" entry.
void WriteInstancingExtension(JsonWriter& json, const InstanceAccessors& plan);
} // namespace host
