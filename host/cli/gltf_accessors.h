// The geometry of a glTF file: vertices as glTF takes them, the binary chunk, and the accessors over it.
#pragma once

#include "glbwriter.h"
#include "polygons.h"

#include <array>
#include <vector>

namespace host
{
// A Mesh as glTF takes it: attributes per vertex. A Mesh with texture coordinates keeps them per triangle corner,
// as a UVW tag does, so each point becomes one vertex per distinct (u, v) it has; a point on a seam becomes two.
struct Vertices
{
    std::vector<Vector> points, normals;
    std::vector<std::array<float, 2>> uvs; // empty when the mesh has none
    std::vector<std::array<Int32, 3>> triangles;
};

Vertices VerticesOf(const Mesh& mesh);

// The binary chunk, each view on a 4-byte boundary.
class BinaryLayout
{
  public:
    std::vector<unsigned char> bytes;
    struct View
    {
        size_t offset, length;
        int target;
    };
    std::vector<View> views;

    int Add(const void* data, size_t size, int target)
    {
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
        views.push_back({bytes.size(), size, target});
        const auto* b = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), b, b + size);
        return int(views.size()) - 1;
    }
};

// Texture coordinates as floats; glTF asks no bounds of them.
void WriteVec2Accessor(JsonWriter& json, BinaryLayout& binary, const std::vector<std::array<float, 2>>& values);
// Floats with their exact minimum and maximum, as the validator compares them with the data.
void WriteVec3Accessor(JsonWriter& json, BinaryLayout& binary, const std::vector<Vector>& values);
// The triangles' indices: short while they fit.
void WriteIndexAccessor(JsonWriter& json, BinaryLayout& binary, const Vertices& mesh);
} // namespace host
