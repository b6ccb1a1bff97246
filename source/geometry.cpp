// The cache build: a centred root null with nuclei, atom spheres and bond tubes.
#include "tessobj.h"

#include "osphere.h"
#include "oxtessary.h"

using namespace cinema;

Bool MoleculeObject::AtomRadius(const AtomRecord& atom, Float& radius) const
{
    const ElementRecord& element = elements[atom.elementIndex];
    switch (atomRadiusMode)
    {
        case OXTESSARY_ATOM_RADIUS_MODE_ATOMIC:
            radius = element.radius1 * radiusScale;
            return true;
        case OXTESSARY_ATOM_RADIUS_MODE_COVALENT:
            radius = element.radius2 * radiusScale;
            return true;
        case OXTESSARY_ATOM_RADIUS_MODE_ATOMIC_NUMBER:
            radius = Float(atom.elementIndex + 1) * atomRadius;
            return true;
        case OXTESSARY_ATOM_RADIUS_MODE_FIXED:
            radius = atomRadius;
            return true;
        case OXTESSARY_ATOM_RADIUS_MODE_VDW:
            radius = element.radius3 * radiusScale;
            return true;
        default:
            return false;
    }
}

Bool MoleculeObject::BuildsAtom(Int atomIndex) const
{
    const AtomRecord& atom = atoms[atomIndex];
    // After a shorter reload of the table an atom may point past it: it is not built.
    if (atom.elementIndex < 0 || atom.elementIndex >= elements.GetCount())
        return false;
    if (!showHydrogen && atom.elementIndex == 0)
        return false;
    Float radius = 0.0;
    return !AtomRadius(atom, radius) || std::isfinite(radius); // no mode: the host's default sphere radius
}

Bool MoleculeObject::NucleusRadius(Int atomIndex, Float& radius) const
{
    radius = AtomRadius(atoms[atomIndex], radius) ? radius * nucleusScale : 1.0;
    return std::isfinite(radius);
}

BaseObject* MoleculeObject::MakeAtomSphere(const HierarchyHelp* hh, Int atomIndex)
{
    BaseContainer bc;
    Float radius = 0.0;
    if (AtomRadius(atoms[atomIndex], radius))
        bc.SetFloat(PRIM_SPHERE_RAD, radius);
    bc.SetInt32(PRIM_SPHERE_SUB, atomSegments);
    // The host answers with the sphere made polygons (a polygon object with its UVW tag), which the build takes
    // as it is: nothing here asks what kind of object it is.
    return GeneratePrimitive(nullptr, Osphere, bc, hh->GetLOD(), false, hh->GetThread());
}

BaseObject* MoleculeObject::MakeNucleus(const HierarchyHelp* hh, Int atomIndex, Int32 recordCount)
{
    Float radius = 0.0;
    if (!NucleusRadius(atomIndex, radius))
        return nullptr;
    BaseContainer bc;
    bc.SetFloat(PRIM_SPHERE_RAD, radius);
    bc.SetInt32(PRIM_SPHERE_SUB, atomSegments);
    BaseObject* nucleus = GeneratePrimitive(nullptr, Osphere, bc, hh->GetLOD(), false, hh->GetThread());
    if (nucleus == nullptr)
        return nullptr;
    ApplyNucleusAppearance(nucleus, recordCount);
    return nucleus;
}

Bool MoleculeObject::BuildsInstances() const
{
    switch (buildAs)
    {
        case OXTESSARY_BUILD_AS_OBJECTS:
            return false;
        case OXTESSARY_BUILD_AS_INSTANCES:
            return true;
        default: // Automatic, and any value a script wrote
            return atoms.GetCount() > AUTOMATIC_INSTANCES_ABOVE;
    }
}

BaseObject* MoleculeObject::GetVirtualObjects(BaseObject* op, const HierarchyHelp* hh)
{
    const BaseContainer* data = op->GetDataInstance();
    if (!op->CheckCache(hh) && !op->IsDirty(DIRTYFLAGS::DATA))
        return op->GetCache();

    // A build runs on a worker thread and reads the scene only: the execution pass before it has taken the
    // parameters' edits.
    SnapshotParameters(*data);
    // Material links are resolved in the document being built, for the texture tags that take them. The help's
    // document is const, and a const document gives const materials, which a texture tag cannot take; the
    // generator's own document is that same document, and can be had writable.
    BaseDocument* doc = op->GetDocument();
    const Int32 recordCount = CollectElementSettings(data, doc);

    // Centre of the bounding box of every atom, hidden hydrogens included, so hiding them moves nothing. Atoms
    // without a place are never built and do not count.
    Vector lo(maxon::LIMIT<Float>::MAX), hi(-maxon::LIMIT<Float>::MAX);
    for (const AtomRecord& atom : atoms)
    {
        if (!Placeable(atom))
            continue;
        lo = Vector(atom.x < lo.x ? atom.x : lo.x, atom.y < lo.y ? atom.y : lo.y, atom.z < lo.z ? atom.z : lo.z);
        hi = Vector(atom.x > hi.x ? atom.x : hi.x, atom.y > hi.y ? atom.y : hi.y, atom.z > hi.z ? atom.z : hi.z);
    }
    // Halves first only where the extent itself would overflow (a box across most of the doubles' range).
    auto middle = [](Float min, Float max) {
        const Float half = (max - min) * 0.5;
        return std::isfinite(half) ? half + min : min * 0.5 + max * 0.5;
    };
    const Vector centre(middle(lo.x, hi.x), middle(lo.y, hi.y), middle(lo.z, hi.z));
    if (BuildsInstances())
        return BuildInstances(hh, centre, recordCount);

    // The host breaks a build when the user changes something meanwhile, and a part that it could not make
    // (that break, or no memory) leaves no part of the molecule: the build answers nothing, the host builds
    // again, and a partial molecule is never kept. Everything made so far hangs under root and goes with it.
    AutoFree<BaseObject> root(BaseObject::Alloc(Onull));
    if (root == nullptr)
        return nullptr;
    BaseThread* const thread = hh->GetThread();
    const auto broken = [thread](Int i) { return i % 256 == 0 && thread != nullptr && thread->TestBreak(); };

    if (display != OXTESSARY_DISPLAY_BONDS)
    {
        for (Int i = 0; i < atoms.GetCount(); ++i)
        {
            if (broken(i))
                return nullptr;
            if (!PlacesAtom(i, centre))
                continue;
            const Vector position = AtomPosition(atoms[i], centre);
            AutoFree<BaseObject> sphere(MakeAtomSphere(hh, i));
            if (sphere == nullptr)
                return nullptr;
            Float nucleusRadius = 0.0;
            AutoFree<BaseObject> nucleus;
            if (showNucleus && NucleusRadius(i, nucleusRadius))
            {
                nucleus.Set(MakeNucleus(hh, i, recordCount));
                if (nucleus == nullptr)
                    return nullptr;
            }
            sphere->MakeTag(Tphong);
            const AtomRecord& atom = atoms[i];
            ApplyAtomAppearance(sphere, atom, recordCount);
            const String& symbol = elements[atom.elementIndex].symbol;
            sphere->SetName(symbol);
            sphere->SetRelPos(position);
            sphere->Message(MSG_UPDATE);
            sphere.Release()->InsertUnderLast(root);
            if (nucleus != nullptr)
            {
                nucleus->MakeTag(Tphong);
                nucleus->SetName(symbol + String(" nucleus"));
                nucleus->SetRelPos(position);
                nucleus.Release()->InsertUnder(root);
            }
        }
    }
    if (display == OXTESSARY_DISPLAY_ATOMS)
        return root.Release();
    for (Int i = 0; i < bonds.GetCount(); ++i)
    {
        if (broken(i))
            return nullptr;
        const BondRecord& bond = bonds[i];
        if (!BuildsBond(bond, centre))
            continue;
        BaseObject* sweep = MakeBond(doc, bond.firstAtom, bond.secondAtom, centre, bond.order, recordCount);
        if (sweep == nullptr)
            return nullptr;
        sweep->InsertUnderLast(root);
    }
    return root.Release();
}
