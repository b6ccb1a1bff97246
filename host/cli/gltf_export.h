// glTF 2.0 binary (.glb) export of the polygons of a generated hierarchy.
#pragma once

#include "polygons.h"

#include <string>

namespace host
{
// Writes the scene to path as one .glb file: a glTF node per MeshNode with the same hierarchy, names and
// local transforms (written as translation, rotation and scale, never as a matrix, so they hold at any
// magnitude); the geometry of each Mesh stored once (positions, normals, triangle indices) and shared by every
// node that uses it; one PBR material per distinct look (colour, X-ray, material name), X-ray as alpha 0.5
// blended. A glTF mesh is geometry with a material, so one Mesh shown in two looks becomes two glTF meshes over
// the same accessors.
// Answers false with *error (when given) set when the scene is inconsistent (indices out of range, values
// that are not finite) or the file cannot be written.
bool ExportGlb(const host::MeshScene& scene, const std::string& path, std::string* error);
} // namespace host
