// The drawing of the preview picture: triangles and spheres into layers of samples, each sample keeping the
// nearest surface's depth and its colour, lit from the upper left in front.
#pragma once

#include "host.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace host::raster
{
constexpr float kNoDepth = -std::numeric_limits<float>::infinity();

// The unit vector along v, or zero when v has no usable direction. Divided by its largest component first,
// so that very large or very small vectors do not overflow or vanish when squared.
Vector Normalized(const Vector& v);

// Screen space: x right and y down in samples, z towards the viewer in the same units.
struct ScreenVertex
{
    double x = 0.0, y = 0.0, z = 0.0;
    Vector normal; // view space, unit length or zero when the mesh gave none
};

// One layer of samples: the nearest surface's shaded colour and depth.
struct Layer
{
    std::vector<float> depth;
    std::vector<float> rgb;

    explicit Layer(std::size_t samples) : depth(samples, kNoDepth), rgb(samples * 3, 0.0f) {}
};

// A triangle of screen vertices in one colour, shaded by its vertices' normals (its own where they give
// none).
void DrawTriangle(Layer& layer, int width, int height, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, const Vector& color);

// A sphere of centre and radius r in screen units, drawn sample by sample: the nearest point of its surface,
// with the surface's own normal.
void DrawSphere(Layer& layer, int width, int height, const ScreenVertex& centre, double r,
                const Vector& color);
// A round tube of radius r in screen units along the segment from a to b, drawn sample by sample as a thin tube
// shows: every sample within r of the segment, at the nearest surface, with the tube's normal there. Its ends
// come out round, which a tube a few samples thick does not show.
void DrawTube(Layer& layer, int width, int height, const ScreenVertex& a, const ScreenVertex& b, double r,
              const Vector& color);
} // namespace host::raster
