// Which way the preview looks at a scene: chosen from the scene's own shape, so that a long molecule runs
// across the picture and a flat one is seen face on.
#pragma once

#include "host.h"

#include <vector>

namespace host
{
// Orthonormal and right-handed: x runs to the right of the picture, y up, z towards the viewer.
struct ViewAxes
{
    Vector x{1.0, 0.0, 0.0};
    Vector y{0.0, 1.0, 0.0};
    Vector z{0.0, 0.0, 1.0};
};

// How the points of a scene spread about their middle, gathered part by part (a part: the points of one
// object), each part counting the same.
class Spread
{
  public:
    // A part whose points have their middle at centre and spread about it by own (their covariance).
    void Add(const Vector& centre, const double own[3][3]);

    // The principal axes of the spread: the widest along the picture's longer side (x, or y when tall), the
    // narrowest towards the viewer. Where two spreads are about equal the shape gives no direction, and the
    // world's axes decide within them; a scene without spread, or whose spread is not a finite number, is
    // seen along -z with y up.
    ViewAxes Axes(bool tall) const;

  private:
    Int64 _parts = 0;
    Vector _origin; // the first centre: sums are taken about it, so far-off molecules lose no precision
    double _centres[3] = {};
    double _products[3][3] = {};
    double _own[3][3] = {};
};

} // namespace host
