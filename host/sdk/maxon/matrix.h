// Matrices: a 3x3 part of three axes (v1, v2, v3) and a 3x4 one that adds an offset (off). A point p goes to
// off + v1 * p.x + v2 * p.y + v3 * p.z.
#pragma once

#include "maxon/math/vec.h"

namespace maxon
{
template <typename V>
struct SqrMat3
{
    V v1, v2, v3;

    // The identity.
    constexpr SqrMat3() : v1(1.0, 0.0, 0.0), v2(0.0, 1.0, 0.0), v3(0.0, 0.0, 1.0) {}
    constexpr SqrMat3(const V& v1_in, const V& v2_in, const V& v3_in) : v1(v1_in), v2(v2_in), v3(v3_in) {}

    constexpr V operator*(const V& v) const { return v1 * v.x + v2 * v.y + v3 * v.z; }
    constexpr bool operator==(const SqrMat3& m) const { return v1 == m.v1 && v2 == m.v2 && v3 == m.v3; }
    constexpr bool operator!=(const SqrMat3& m) const { return !(*this == m); }
};

template <typename V>
struct Mat3
{
    V off;
    SqrMat3<V> sqmat;

    // The identity.
    constexpr Mat3() : off(), sqmat() {}
    constexpr Mat3(const V& off_in, const V& v1_in, const V& v2_in, const V& v3_in)
        : off(off_in), sqmat(v1_in, v2_in, v3_in)
    {
    }
    constexpr Mat3(const V& off_in, const SqrMat3<V>& mat_in) : off(off_in), sqmat(mat_in) {}

    // Transforms a point.
    constexpr V operator*(const V& v) const { return off + sqmat * v; }
    constexpr bool operator==(const Mat3& m) const { return off == m.off && sqmat == m.sqmat; }
    constexpr bool operator!=(const Mat3& m) const { return !(*this == m); }
};

using SquareMatrix64 = SqrMat3<Vector64>;
using SquareMatrix = SqrMat3<Vector>;
using Matrix64 = Mat3<Vector64>;
using Matrix = Mat3<Vector>;
} // namespace maxon
