// PNG files read back whole, for tests of the pictures the preview and the guide script write.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace testutil
{
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    std::array<int, 3> At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool operator==(const Picture&) const = default;
};

// Decodes the whole file, so a truncated or mislabelled file fails here, not just a bad signature.
inline testing::AssertionResult ReadPng(const std::string& path, Picture* picture)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return testing::AssertionFailure() << "cannot read " << path << ": " << png.message;
    png.format = PNG_FORMAT_RGB;
    picture->width = static_cast<int>(png.width);
    picture->height = static_cast<int>(png.height);
    picture->rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, picture->rgb.data(), 0, nullptr))
    {
        const std::string message = png.message;
        png_image_free(&png);
        return testing::AssertionFailure() << "cannot decode " << path << ": " << message;
    }
    return testing::AssertionSuccess();
}

// How many different colours the picture holds: a shaded picture has many, a blank one next to none.
inline std::size_t ColourCount(const Picture& picture)
{
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        colours.insert(unsigned(picture.rgb[i]) << 16 | unsigned(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2]);
    return colours.size();
}
} // namespace testutil
