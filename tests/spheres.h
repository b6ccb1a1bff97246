// What the host's generated spheres are: polygon objects of the standard layout, every point at the radius, with
// a UVW tag. Shared by the tests that look at generated atoms and nuclei.
#pragma once

#include "c4d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testutil
{
// The standard sphere of s segments: s around and max(2, s / 2) rings from pole to pole, closed by a triangle
// per segment at each pole and filled with quadrangles between.
inline cinema::Int32 SphereRings(cinema::Int32 segments)
{
    return std::max<cinema::Int32>(2, segments / 2);
}
inline cinema::Int32 SpherePoints(cinema::Int32 segments)
{
    return 2 + segments * (SphereRings(segments) - 1);
}
inline cinema::Int32 SpherePolygons(cinema::Int32 segments)
{
    return segments * SphereRings(segments);
}

// The object is a generated sphere of the radius and segments: a polygon object with the standard layout's
// counts, triangles only at the poles, every point at the radius from its origin, and a UVW tag with an entry
// per polygon.
inline ::testing::AssertionResult IsSphere(const cinema::BaseObject* op, cinema::Float radius,
                                           cinema::Int32 segments)
{
    using namespace cinema;
    if (op == nullptr)
        return ::testing::AssertionFailure() << "no object";
    if (op->GetType() != Opolygon)
        return ::testing::AssertionFailure() << "type " << op->GetType() << ", not a polygon object";
    const auto* poly = static_cast<const PolygonObject*>(op);
    if (poly->GetPointCount() != SpherePoints(segments) ||
        poly->GetPolygonCount() != SpherePolygons(segments))
        return ::testing::AssertionFailure()
               << poly->GetPointCount() << " points and " << poly->GetPolygonCount() << " polygons, not "
               << SpherePoints(segments) << " and " << SpherePolygons(segments) << " of " << segments
               << " segments";
    const Vector* points = poly->GetPointR();
    for (Int32 i = 0; i < poly->GetPointCount(); ++i)
        if (std::fabs(points[i].GetLength() - radius) > 1e-12 * std::max(1.0, radius))
            return ::testing::AssertionFailure() << "point " << i << " lies at " << points[i].GetLength()
                                                 << ", not at the radius " << radius;
    Int32 triangles = 0;
    for (Int32 i = 0; i < poly->GetPolygonCount(); ++i)
        triangles += poly->GetPolygonR()[i].IsTriangle();
    if (triangles != 2 * segments)
        return ::testing::AssertionFailure() << triangles << " triangles, not one per segment at each pole";
    const auto* uvw = static_cast<const UVWTag*>(op->GetTag(Tuvw));
    if (uvw == nullptr || uvw->GetDataCount() != poly->GetPolygonCount())
        return ::testing::AssertionFailure() << "no UVW tag with an entry per polygon";
    return ::testing::AssertionSuccess();
}

// The distance of a generated sphere's first point (its north pole) from its origin.
inline cinema::Float SphereRadius(const cinema::BaseObject* op)
{
    const auto* poly = static_cast<const cinema::PolygonObject*>(op);
    return op != nullptr && op->GetType() == Opolygon && poly->GetPointCount() > 0
               ? poly->GetPointR()[0].GetLength()
               : -1.0;
}
} // namespace testutil
