// Three-component vectors: positions, directions and colours.
#pragma once

#include "maxon/apibase.h"

#include <cmath>

namespace maxon
{
// Holds three double components, zero by default, with componentwise addition, subtraction,
// negation and scaling by a number; Dot and Cross combine two vectors.
struct Vector
{
    Float x = 0.0, y = 0.0, z = 0.0;

    constexpr Vector() = default;
    explicit constexpr Vector(Float a, Float b, Float c) : x(a), y(b), z(c) {}
    explicit constexpr Vector(Float v) : x(v), y(v), z(v) {}

    constexpr Vector operator+(const Vector& o) const { return Vector(x + o.x, y + o.y, z + o.z); }
    constexpr Vector operator-(const Vector& o) const { return Vector(x - o.x, y - o.y, z - o.z); }
    constexpr Vector operator-() const { return Vector(-x, -y, -z); }
    constexpr Vector operator*(Float s) const { return Vector(x * s, y * s, z * s); }
    constexpr Vector& operator+=(const Vector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    // Compares exactly, with no tolerance, so values that differ only in the last bit are unequal.
    constexpr Bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr Bool operator!=(const Vector& o) const { return !(*this == o); }
    // Euclidean length: (3, 4, 0) gives sqrt(9 + 16) = 5.
    Float GetLength() const { return std::sqrt(x * x + y * y + z * z); }
};

// The double-precision vector is the vector.
using Vector64 = Vector;

constexpr Float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Cross product: Cross((1,0,0), (0,1,0)) is (0,0,1), and swapping the arguments negates it.
constexpr Vector Cross(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
} // namespace maxon
