// Colours of three channels, r, g and b.
#pragma once

#include "maxon/math/vec.h"

namespace maxon
{
// Holds a colour as three channels, zero by default; one value fills all three channels, and a
// Vector's x, y and z become r, g and b.
template <typename T, Int STRIDE = 1>
struct Col3
{
    T r, g, b;

    constexpr Col3() : r(0), g(0), b(0) {}
    explicit constexpr Col3(T in) : r(in), g(in), b(in) {}
    explicit constexpr Col3(T x, T y, T z) : r(x), g(y), b(z) {}
    // Casts each component to T; Color32 rounds doubles to float.
    explicit constexpr Col3(const Vector& v) : r(T(v.x)), g(T(v.y)), b(T(v.z)) {}

    constexpr bool operator==(const Col3& c) const { return r == c.r && g == c.g && b == c.b; }
    constexpr bool operator!=(const Col3& c) const { return !(*this == c); }
};

using Color32 = Col3<Float32, 1>;
using Color64 = Col3<Float64, 1>;
using Color = Col3<Float, 1>;
} // namespace maxon
