// Value types of the host API as modules see them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// Everything the runtime implements carries default visibility, so a module built with hidden visibility
// still binds to it.
#define HOST_API __attribute__((visibility("default")))

namespace maxon
{
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using Int = std::int64_t;
using UInt = std::uint64_t;
using Float = double;
using Float64 = double;
using Float32 = float;
using Bool = bool;
using Char = char;
using UChar = unsigned char;

constexpr Int32 NOTOK = -1;

struct Vector
{
    Float x = 0.0, y = 0.0, z = 0.0;

    constexpr Vector() = default;
    constexpr Vector(Float a, Float b, Float c) : x(a), y(b), z(c) {}
    explicit constexpr Vector(Float v) : x(v), y(v), z(v) {}

    constexpr Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector operator-() const { return {-x, -y, -z}; }
    constexpr Vector operator*(Float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector& operator+=(const Vector& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr Bool operator!=(const Vector& o) const { return !(*this == o); }
    Float GetLength() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr Float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr Float MAXVALUE_FLOAT = 1.7976931348623157e308;

// The host's allocator. Every growth of a BaseArray and every object the module makes with NewObj goes
// through it, so the stand-in host can make allocations fail on purpose.
HOST_API void* HostAlloc(Int size);
HOST_API void HostFree(void* p);
} // namespace maxon

namespace cinema
{
using maxon::Bool;
using maxon::Char;
using maxon::Float;
using maxon::Float32;
using maxon::Float64;
using maxon::Int;
using maxon::Int32;
using maxon::Int64;
using maxon::NOTOK;
using maxon::UChar;
using maxon::UInt;
using maxon::UInt32;
using maxon::Vector;
using maxon::Cross;
using maxon::Dot;

struct Tangent
{
    Vector vl, vr;
};

enum class DIRTYFLAGS : Int32
{
    NONE = 0,
    MATRIX = 2,
    DATA = 4,
    CACHE = 16,
};
} // namespace cinema
