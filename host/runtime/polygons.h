// Polygons of a generated hierarchy, as the host builds them for its own primitives and generators.
#pragma once

#include "host.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace host
{
// A placement: column-major 4x4, translation in 12..14.
using Transform = std::array<double, 16>;

struct Mesh
{
    std::vector<Vector> points;
    std::vector<Vector> normals; // one per point, unit length
    std::vector<std::array<Int32, 3>> triangles; // counter-clockwise seen from outside
    // Texture coordinates (u, v) of each triangle's corners, from the object's UVW tag; empty when it has none.
    // They belong to corners, not points, as a UVW tag holds them: a point on a seam has one on each side.
    std::vector<std::array<std::array<float, 2>, 3>> uvs;
};

// One generated object, in hierarchy order (a parent before its children).
struct MeshNode
{
    std::string name;
    Int32 type = 0;
    Int32 parent = -1; // index into the node list; -1 for the root
    // Local transform, column-major 4x4 (translation in 12..14), relative to the parent.
    // Objects sit at GetRelPos(). A sweep's tube is built along +Z from the origin with length 1, so the
    // sweep's matrix also carries the rotation, stretch and offset that lay the tube on its path; its profile
    // and path children (no polygons) get the inverse of that rotation and a move that puts them at their own
    // GetRelPos() in the sweep's space: every matrix is a translation, rotation and scale.
    Transform matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Int32 mesh = -1; // index into the mesh list; -1 when the object has no polygons of its own
    // A multi-instance object shows its reference's mesh and look, not its own: once for each of `instances`,
    // a matrix relative to the node, after `placement`, where the mesh sits in the reference's own space (a
    // sweep's tube frame). The spans view the instance object's own arrays, valid while the hierarchy lives, or
    // `converted` (global matrices taken into the node's space). A colour of `instanceColors` (none, or one per
    // instance) is shown where the reference has no material.
    bool multiInstance = false;
    std::span<const cinema::Matrix> instances;
    std::span<const maxon::Color64> instanceColors;
    Transform placement{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::shared_ptr<const std::vector<cinema::Matrix>> converted;
    // How it looks: the linked material's colour when it has a texture tag with a material, else its display
    // colour (grey when none was set, or when the display colour is switched off). X-ray comes from the
    // display colour settings, also when a material gives the colour.
    Vector color{0.8, 0.8, 0.8};
    bool xray = false;
    std::string material; // name of the linked material, empty when none
};

struct MeshScene
{
    std::vector<Mesh> meshes; // identical geometry is one mesh, shared by every node that uses it
    std::vector<MeshNode> nodes;
    // Triangles drawn: a mesh counts once for every node and every instance that uses it.
    Int64 TriangleCount() const;
};

// Polygon objects as they stand (quadrangles cut in two, smooth normals, their UVW tag's coordinates); parametric
// spheres as GeneratePrimitive makes them; sweeps from their profile spline (first child) moved along their path
// spline (second child), with the caps of parameters 2999 and 3000. Materials are resolved in doc.
// Polygon objects of equal geometry (points, polygons and UVW coordinates, compared by content) share one mesh,
// and so do sweeps of one profile.
// Geometry without area (a sphere of radius 0, a path of length 0, a profile that is a single point), with a
// polygon's point index out of range, or that does not fit single-precision floats gets no mesh; its node stays.
// An object hidden in the editor or in renders (its own mode MODE_OFF, or MODE_UNDEF under a hidden parent) gets
// no mesh either, but a multi-instance object shows its reference wherever that hangs, hidden or not. The
// instances of a multi-instance object are views into it: the scene is valid while the hierarchy lives.
MeshScene BuildPolygons(const BaseObject* root, const BaseDocument* doc);

// Where one instance's mesh goes, relative to the node: its matrix, then the node's placement.
Transform InstanceTransform(const MeshNode& node, size_t instance);
// The colour one instance shows: its instance colour when it has one and the look is no material's, else the
// node's.
Vector InstanceColor(const MeshNode& node, size_t instance);
} // namespace host
