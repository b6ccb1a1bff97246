// A quick picture of a generated hierarchy: the triangles of a MeshScene drawn by a small software rasteriser
// and written as a PNG, so the command line can show what the module built without a 3D host.
#pragma once

#include "polygons.h"

#include <string>
#include <vector>

namespace host
{
// Shape: the view follows the scene's principal axes (viewframe.h), so the longest extent runs across the
// picture. Front: along -z with y up, whatever the shape.
enum class Framing
{
    Shape,
    Front
};

struct PreviewOptions
{
    int width = 800;
    int height = 600;
    int supersample = 2; // samples per pixel along each axis (1 = no anti-aliasing)
    Framing framing = Framing::Shape;
};

// 8-bit RGB, rows top to bottom.
struct PreviewImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Orthographic view, turned as options.framing says and fitted to the picture. Answers false with a reason
// for sizes it cannot draw (width or height outside 1..8192, supersample outside 1..4); the scene itself is
// never refused:
// triangles that cannot be drawn (bad indices, non-finite or collapsed points) are left out.
bool RenderPreviewImage(const MeshScene& scene, const PreviewOptions& options, PreviewImage* image,
                        std::string* error);

bool RenderPreview(const MeshScene& scene, const PreviewOptions& options, const std::string& pngPath,
                   std::string* error);
bool RenderPreview(const MeshScene& scene, int width, int height, const std::string& pngPath,
                   std::string* error);
} // namespace host
