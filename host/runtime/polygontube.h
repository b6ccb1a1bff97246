// Sweeps of a profile along a straight path, as the host builds them for the module's bonds.
#pragma once

#include "polygons.h"

#include <optional>
#include <vector>

namespace host
{
// A profile as the host samples it, flat in its XY plane (Z is not used).
struct Outline
{
    std::vector<Vector> points;
    bool closed = false;
};

// The profile spline's outline (see polygontube.cpp), or none for a spline that makes no shape.
std::optional<Outline> SampleProfile(const BaseObject* op);
// The outline moved from z = 0 to z = 1, with the caps asked for.
Mesh TubeMesh(const Outline& outline, bool startCap, bool endCap);
// The frame that lays such a tube on a straight path spline (+Z along it, as long as it), or none for a missing
// or zero-length path.
std::optional<Transform> PlaceTube(const BaseObject* path);
} // namespace host
