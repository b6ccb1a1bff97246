// A placement as glTF takes it apart: translation, rotation and scale.
#pragma once

#include "polygons.h"

#include <array>

namespace host
{
// A node's transform as glTF takes it apart: translation, rotation (a unit quaternion x, y, z, w) and scale.
struct Trs
{
    std::array<double, 3> translation, scale;
    std::array<double, 4> rotation;
};

// The translation, rotation and scale of a placement whose axes are square to each other (see gltf_trs.cpp).
Trs Decompose(const Transform& m);
} // namespace host
