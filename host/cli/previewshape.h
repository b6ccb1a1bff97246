// What the preview finds out about a mesh once for every node that draws it: where its points lie, and whether
// it is a sphere or a tube that can be drawn sample by sample instead of by its triangles.
#pragma once

#include "polygons.h"

namespace host
{
// What drawing needs to know of a mesh, found once for all nodes that share it.
struct MeshShape
{
    bool finite = false;      // every point is a finite number
    Vector mean;              // of the points
    Vector lo, hi;            // their bounding box
    double spread[3][3] = {}; // covariance of the points about their mean
    bool sphere = false;      // a closed surface whose points all lie at one distance from `centre`
    Vector centre;
    double radius = 0.0;
    double flatness = 1.0; // how far its faces sink below the true sphere or tube, as a share of the radius
    // A tube as the host sweeps one: round about the Z axis from z = 0 to z = 1, every point on either end at
    // `radius` from the axis (or on it, a cap's middle).
    bool tube = false;
};

MeshShape ShapeOf(const Mesh& mesh);

// The uniform scale of a matrix that only turns, moves and scales evenly; 0 for any other matrix.
double EvenScale(const Transform& m);
// The scale across a tube's axis (Z) of a matrix that turns, moves, scales X and Y evenly and stretches Z
// square to them; 0 for any other matrix.
double AcrossScale(const Transform& m);
} // namespace host
