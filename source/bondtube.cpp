// Bond tubes: a sweep of a four-point circle along a straight two-point path.
#include "tessobj.h"

#include "ospline.h"

using namespace cinema;

namespace
{
// Tangent length of the profile circle over its radius; a little flatter than a true circle's 0.5523.
constexpr Float kProfileTangent = 0.415;
} // namespace

SplineObject* MoleculeObject::MakeBondProfile(Float radius)
{
    AutoFree<SplineObject> spline(SplineObject::Alloc(4, SPLINETYPE::BEZIER));
    if (spline == nullptr)
        return nullptr;
    Vector* points = spline->GetPointW();
    Tangent* tangents = spline->GetTangentW();
    if (points == nullptr || tangents == nullptr)
        return nullptr;
    const Float r = radius;
    const Float k = kProfileTangent * r;
    points[0] = Vector(r, 0.0, 0.0);
    points[1] = Vector(0.0, r, 0.0);
    points[2] = Vector(-r, 0.0, 0.0);
    points[3] = Vector(0.0, -r, 0.0);
    tangents[0] = {Vector(0.0, -k, 0.0), Vector(0.0, k, 0.0)};
    tangents[1] = {Vector(k, 0.0, 0.0), Vector(-k, 0.0, 0.0)};
    tangents[2] = {Vector(0.0, k, 0.0), Vector(0.0, -k, 0.0)};
    tangents[3] = {Vector(-k, 0.0, 0.0), Vector(k, 0.0, 0.0)};
    BaseContainer* data = spline->GetDataInstance();
    data->SetBool(SPLINEOBJECT_CLOSED, true);
    data->SetInt32(SPLINEOBJECT_INTERPOLATION, SPLINEOBJECT_INTERPOLATION_UNIFORM);
    data->SetInt32(SPLINEOBJECT_SUB, bondSubdivision);
    return spline.Release();
}

Float MoleculeObject::BondTubeRadius(Int32 order) const
{
    // A multiple bond is one thicker tube.
    if (order == 2 || order == 4)
        return bondRadius * doubleBondFactor;
    if (order == 3)
        return bondRadius * tripleBondFactor;
    return bondRadius;
}

Bool MoleculeObject::BuildsBond(const BondRecord& bond, const Vector& centre) const
{
    const Int count = atoms.GetCount();
    if (bond.firstAtom < 1 || bond.secondAtom < 1 || bond.firstAtom > count || bond.secondAtom > count)
        return false;
    const AtomRecord& a = atoms[bond.firstAtom - 1];
    const AtomRecord& b = atoms[bond.secondAtom - 1];
    if (!showHydrogen && (a.elementIndex == 0 || b.elementIndex == 0))
        return false;
    // The ends are exactly the positions of the two atom spheres.
    return Placeable(a) && Placeable(b) && Finite(AtomPosition(a, centre)) && Finite(AtomPosition(b, centre)) &&
           std::isfinite(BondTubeRadius(bond.order));
}

BaseObject* MoleculeObject::MakeBond(BaseDocument*, Int32 firstAtom, Int32 secondAtom, const Vector& centre,
                                     Int32 order, Int32 recordCount)
{
    if (!BuildsBond(BondRecord{firstAtom, secondAtom, order}, centre))
        return nullptr;
    return MakeBondSweep(AtomPosition(atoms[firstAtom - 1], centre),
                         AtomPosition(atoms[secondAtom - 1], centre), order, recordCount);
}

BaseObject* MoleculeObject::MakeBondSweep(const Vector& p1, const Vector& p2, Int32 order, Int32 recordCount)
{
    const Float radius = BondTubeRadius(order);

    // Each part is owned here until it has its place in the sweep, so a failed step frees what was made.
    AutoFree<SplineObject> profile(MakeBondProfile(radius));
    if (profile == nullptr)
        return nullptr;
    AutoFree<BaseObject> sweep(BaseObject::Alloc(Osweep));
    if (sweep == nullptr)
        return nullptr;
    sweep->MakeTag(Tphong);
    sweep->SetParameter(ConstDescID(DescLevel(SWEEP_START_CAP)), GeData(bondCaps), DESCFLAGS_SET::NONE);
    sweep->SetParameter(ConstDescID(DescLevel(SWEEP_END_CAP)), GeData(bondCaps), DESCFLAGS_SET::NONE);
    AutoFree<SplineObject> path(SplineObject::Alloc(2, SPLINETYPE::LINEAR));
    if (path == nullptr)
        return nullptr;
    Vector* points = path->GetPointW();
    if (points == nullptr)
        return nullptr;
    points[0] = p1;
    points[1] = p2;
    // Splines whose points were written are told, so the host brings their bounds up to date.
    profile->Message(MSG_UPDATE);
    path->Message(MSG_UPDATE);
    // The sweep takes its first child as the profile and its second as the path.
    profile.Release()->InsertUnder(sweep);
    path.Release()->InsertUnderLast(sweep);
    ApplyBondAppearance(sweep, order, recordCount);
    sweep->Message(MSG_UPDATE);
    return sweep.Release();
}
