// Meshes of polygon objects, and the vector helpers the polygons of a hierarchy share.
#pragma once

#include "polygons.h"

#include <cstdint>
#include <map>
#include <vector>

namespace host
{
// Unit vector along v, or the zero vector when v has no direction.
Vector Direction(const Vector& v);
// Whether a single-precision float holds the value (false for NaN and infinities too).
bool FitsFloat(Float v);

// The triangles of a polygon object as it stands: a triangle as it is, a quadrangle cut along a-c; each point's
// normal the mean of the faces around it weighted by their area (smooth, as the Phong tag shades); the UVW tag's
// coordinates at every corner when the tag has one entry per polygon. Faces without area are left out. Empty when
// a point index lies outside the points, a point does not fit single-precision floats, or nothing has area.
Mesh PolygonMesh(const PolygonObject& op);

// Hands out one mesh per distinct polygon object geometry: its points, polygons and UVW coordinates, found by a
// hash of the points and polygons and then compared in full, so a molecule of many equal atoms stores one sphere.
class PolygonMeshes
{
public:
    explicit PolygonMeshes(std::vector<Mesh>& meshes) : _meshes(meshes) {}
    // The index of the mesh in the list, -1 when the object has none.
    Int32 MeshOf(const PolygonObject& op);

private:
    struct Known
    {
        std::vector<Vector> points;
        std::vector<CPolygon> polygons;
        std::vector<Float32> uvw; // as the tag keeps them
        bool hasUvw = false;
        Int32 mesh = -1;
    };
    std::vector<Mesh>& _meshes;
    std::map<std::uint64_t, std::vector<Known>> _known;
};
} // namespace host
