// A quick picture of a generated hierarchy: the triangles of a MeshScene drawn by a small software rasteriser
// and written as a PNG, so the command line can show what the module built without a 3D host.
#pragma once

#include "polygons.h"

#include <string>
#include <vector>

namespace host
{
struct PreviewOptions
{
    int width = 800;
    int height = 600;
    int supersample = 2; // samples per pixel along each axis (1 = no anti-aliasing)
};

// 8-bit RGB, rows top to bottom.
struct PreviewImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Orthographic view along -z (y up), fitted to the picture. Answers false with a reason for sizes it cannot
// draw (width or height outside 1..16384, supersample outside 1..4); the scene itself is never refused:
// triangles that cannot be drawn (bad indices, non-finite or collapsed points) are left out.
bool RenderPreviewImage(const MeshScene& scene, const PreviewOptions& options, PreviewImage* image,
                        std::string* error);

bool RenderPreview(const MeshScene& scene, const PreviewOptions& options, const std::string& pngPath,
                   std::string* error);
bool RenderPreview(const MeshScene& scene, int width, int height, const std::string& pngPath,
                   std::string* error);
} // namespace host
