// A placement taken apart into the translation, rotation and scale glTF writes.
#include "gltf_trs.h"

#include <cmath>

namespace host
{
namespace
{
std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Unit length, or all zero when v has none; the length is found without squaring, so that huge and tiny
// vectors keep their direction.
std::array<double, 3> Unit(const std::array<double, 3>& v, double* length = nullptr)
{
    const double n = std::hypot(v[0], v[1], v[2]);
    if (length != nullptr) *length = n;
    if (!(n > 0.0) || !std::isfinite(n)) return {0.0, 0.0, 0.0};
    return {v[0] / n, v[1] / n, v[2] / n};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool IsZero(const std::array<double, 3>& v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

} // namespace

// The matrices of a MeshScene are each a translation, a rotation and a scale along the rotated axes
// (polygons.h): each column is an axis times its scale. Written as such they hold at any magnitude, where a
// matrix that joins a long stretch to a turn is one the validator cannot take apart again. An axis of scale 0
// gets a direction square to the others, and a mirror is a negative scale of the first axis.
Trs Decompose(const std::array<double, 16>& m)
{
    Trs trs;
    trs.translation = {m[12], m[13], m[14]};
    std::array<std::array<double, 3>, 3> axis;
    for (size_t c = 0; c < 3; ++c)
        axis[c] = Unit({m[4 * c], m[4 * c + 1], m[4 * c + 2]}, &trs.scale[c]);
    const int missing = int(IsZero(axis[0])) + int(IsZero(axis[1])) + int(IsZero(axis[2]));
    if (missing == 3)
        axis = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    else if (missing == 2)
    {
        const size_t a = !IsZero(axis[0]) ? 0 : !IsZero(axis[1]) ? 1 : 2;
        const std::array<double, 3> across =
            std::fabs(axis[a][0]) < 0.9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
        axis[(a + 1) % 3] = Unit(Cross(across, axis[a]));
        axis[(a + 2) % 3] = Cross(axis[a], axis[(a + 1) % 3]);
    }
    else if (missing == 1)
    {
        const size_t a = IsZero(axis[0]) ? 0 : IsZero(axis[1]) ? 1 : 2;
        axis[a] = Unit(Cross(axis[(a + 1) % 3], axis[(a + 2) % 3]));
    }
    if (Dot(Cross(axis[0], axis[1]), axis[2]) < 0.0)
    {
        trs.scale[0] = -trs.scale[0];
        axis[0] = {-axis[0][0], -axis[0][1], -axis[0][2]};
    }
    // The quaternion of the rotation whose columns are the axes (r(row, column) = axis[column][row]), from its
    // largest diagonal term, then made exactly unit.
    const auto r = [&](size_t row, size_t column) { return axis[column][row]; };
    const double trace = r(0, 0) + r(1, 1) + r(2, 2);
    double x, y, z, w;
    if (trace > 0.0)
    {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s, x = (r(2, 1) - r(1, 2)) / s, y = (r(0, 2) - r(2, 0)) / s, z = (r(1, 0) - r(0, 1)) / s;
    }
    else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2))
    {
        const double s = 2.0 * std::sqrt(1.0 + r(0, 0) - r(1, 1) - r(2, 2));
        w = (r(2, 1) - r(1, 2)) / s, x = 0.25 * s, y = (r(0, 1) + r(1, 0)) / s, z = (r(0, 2) + r(2, 0)) / s;
    }
    else if (r(1, 1) > r(2, 2))
    {
        const double s = 2.0 * std::sqrt(1.0 + r(1, 1) - r(0, 0) - r(2, 2));
        w = (r(0, 2) - r(2, 0)) / s, x = (r(0, 1) + r(1, 0)) / s, y = 0.25 * s, z = (r(1, 2) + r(2, 1)) / s;
    }
    else
    {
        const double s = 2.0 * std::sqrt(1.0 + r(2, 2) - r(0, 0) - r(1, 1));
        w = (r(1, 0) - r(0, 1)) / s, x = (r(0, 2) + r(2, 0)) / s, y = (r(1, 2) + r(2, 1)) / s, z = 0.25 * s;
    }
    // Axes that are not square to each other (a shear, which no MeshScene holds) have no rotation: none is
    // written rather than numbers that are none.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    trs.rotation = n > 0.0 && std::isfinite(n) ? std::array<double, 4>{x / n, y / n, z / n, w / n}
                                               : std::array<double, 4>{0, 0, 0, 1};
    return trs;
}
} // namespace host
