#include "viewframe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace host
{
namespace
{
// Spreads closer than this share of the widest one count as equal.
constexpr double kTie = 0.1;

using Symmetric = double[3][3];

// Eigenvalues and unit eigenvectors of a symmetric 3x3 matrix by Jacobi rotations, widest spread first.
void Eigen(Symmetric a, double values[3], Vector vectors[3])
{
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 64; ++sweep)
    {
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        const double diagonal = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
        if (!(off > 1e-30 * diagonal)) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q)
            {
                if (a[p][q] == 0.0) continue;
                // The rotation in the (p, q) plane that clears a[p][q].
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t =
                    (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (int k = 0; k < 3; ++k)
                {
                    const double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const double kp = v[k][p], kq = v[k][q];
                    v[k][p] = c * kp - s * kq;
                    v[k][q] = s * kp + c * kq;
                }
            }
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&a](int i, int j) { return a[i][i] > a[j][j]; });
    for (int i = 0; i < 3; ++i)
    {
        values[i] = a[order[i]][order[i]];
        vectors[i] = Vector(v[0][order[i]], v[1][order[i]], v[2][order[i]]);
    }
}

// The direction with its largest component positive, so that a molecule already laid out along the world's
// axes keeps them.
Vector Signed(const Vector& v)
{
    const double largest = std::abs(v.x) >= std::abs(v.y) && std::abs(v.x) >= std::abs(v.z) ? v.x
                           : std::abs(v.y) >= std::abs(v.z)                                 ? v.y
                                                                                            : v.z;
    return largest < 0.0 ? -v : v;
}

// The first candidate, less its part along `fixed`, that keeps a clear direction; normalised.
Vector Across(const Vector& fixed, std::initializer_list<Vector> candidates)
{
    for (const Vector& c : candidates)
    {
        const Vector rest = c - fixed * Dot(c, fixed);
        const double length = rest.GetLength();
        if (length > 0.5) return rest * (1.0 / length);
    }
    return {}; // not reached: of three perpendicular candidates one always keeps more than half
}
} // namespace

void Spread::Add(const Vector& centre, const double own[3][3])
{
    if (_parts++ == 0) _origin = centre;
    const Vector d = centre - _origin;
    const double c[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i)
    {
        _centres[i] += c[i];
        for (int j = 0; j < 3; ++j)
        {
            _products[i][j] += c[i] * c[j];
            _own[i][j] += own[i][j];
        }
    }
}

ViewAxes Spread::Axes(bool tall) const
{
    const Vector worldX(1, 0, 0), worldY(0, 1, 0), worldZ(0, 0, 1);
    if (_parts == 0) return {};
    const double n = double(_parts);
    double covariance[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            covariance[i][j] = (_own[i][j] + _products[i][j]) / n - (_centres[i] / n) * (_centres[j] / n);
            if (!std::isfinite(covariance[i][j])) return {};
        }
    double spread[3];
    Vector axis[3];
    Eigen(covariance, spread, axis);

    ViewAxes view;
    const double tie = kTie * spread[0];
    const bool firstTwo = spread[0] - spread[1] <= tie, lastTwo = spread[1] - spread[2] <= tie;
    if (!(spread[0] > 0.0) || (firstTwo && lastTwo))
        return view; // round or a single point: any view is as good, the plain one is familiar
    if (firstTwo)    // flat and round: seen face on, the world's axes turn it
    {
        view.z = Signed(axis[2]);
        view.x = Across(view.z, {worldX, worldY, worldZ});
        view.y = Cross(view.z, view.x);
    }
    else
    {
        view.x = Signed(axis[0]);
        view.y = lastTwo ? Across(view.x, {worldY, worldZ, worldX}) : Signed(axis[1]);
        view.z = Cross(view.x, view.y);
    }
    if (tall) // the longest extent along the picture's height, seen from the same side
        view = ViewAxes{-view.y, view.x, view.z};
    return view;
}
} // namespace host
