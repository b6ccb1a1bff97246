// The cache build as multi-instances: under the root null, one instance object for the atoms of each element
// (and one for their nuclei) and one for the bonds of each order, each drawing its reference object once per atom
// or bond at that atom's or bond's matrix. The references are made as the build of objects makes one atom,
// nucleus or bond, look included, and hang under a null hidden in the editor and in renders, so that they are
// not drawn a second time where they stand; an instance copies its reference, not the reference's parents.
#include "tessobj.h"

#include "lib_instanceobject.h"
#include "oinstance.h"
#include "oxtessary.h"

using namespace cinema;

namespace
{
// The atoms or bonds of one instance object: their matrices, and the first of them, whose element or order and
// look stand for all.
struct InstanceGroup
{
    maxon::BaseArray<Matrix> matrices;
    Int count = 0;
    Int first = -1;
};

// Bonds are grouped by order: single, double, triple, aromatic, and any other order the file gives, which all
// look alike (the plain radius, black, and no material slot names them).
constexpr Int kBondGroups = 5;
const Char* const kBondGroupNames[kBondGroups] = {"Single Bonds", "Double Bonds", "Triple Bonds",
                                                  "Aromatic Bonds", "Other Bonds"};

Int BondGroup(Int32 order)
{
    return order >= 1 && order <= 4 ? order - 1 : kBondGroups - 1;
}

// The groups of count items, and their matrices: groupOf answers an item's group (-1 for an item not built),
// matrixOf its matrix. The items are counted first, so each group's matrices are made room for once, and
// filled in the items' order. False on a break (looked for every 256 items of both passes) or without memory.
template <typename GROUP, typename MATRIX>
Bool Gather(maxon::BaseArray<InstanceGroup>& groups, Int groupCount, Int count, BaseThread* thread,
            GROUP&& groupOf, MATRIX&& matrixOf)
{
    const auto broken = [thread](Int i) { return i % 256 == 0 && thread != nullptr && thread->TestBreak(); };
    iferr (groups.EnsureCapacity(groupCount))
        return false;
    for (Int g = 0; g < groupCount; ++g)
    {
        iferr (groups.Append(InstanceGroup()))
            return false;
    }
    for (Int i = 0; i < count; ++i)
    {
        if (broken(i))
            return false;
        const Int g = groupOf(i);
        if (g >= 0 && groups[g].count++ == 0)
            groups[g].first = i;
    }
    for (InstanceGroup& group : groups)
    {
        if (group.count == 0)
            continue;
        iferr (group.matrices.EnsureCapacity(group.count))
            return false;
    }
    for (Int i = 0; i < count; ++i)
    {
        if (broken(i))
            return false;
        const Int g = groupOf(i);
        if (g < 0)
            continue;
        iferr (groups[g].matrices.Append(matrixOf(i)))
            return false;
    }
    return true;
}

// A bond's matrix: the reference's unit tube along +Z laid from p1 to p2. X and Y run across the bond at unit
// length, so the tube keeps its profile's radius; Z is the bond itself. A bond of no length is given no size at
// all: it shows nothing, as a sweep along a path of no length.
Matrix BondMatrix(const Vector& p1, const Vector& p2)
{
    const Vector d = p2 - p1;
    const Float length = d.GetLength();
    if (!(length > 0.0) || !std::isfinite(length))
        return Matrix(p1, Vector(), Vector(), Vector());
    const Vector z = d * (1.0 / length);
    // Any axis across a round tube will do; this one is never parallel to the bond.
    const Vector up = (z.y < 0.9 && z.y > -0.9) ? Vector(0.0, 1.0, 0.0) : Vector(1.0, 0.0, 0.0);
    Vector x = Cross(up, z);
    x = x * (1.0 / x.GetLength());
    return Matrix(p1, x, Cross(z, x), d);
}

// A multi-instance object drawing reference at the matrices, which it takes; nullptr when it cannot be made.
BaseObject* MakeInstances(BaseObject* reference, const String& name, maxon::BaseArray<Matrix>&& matrices)
{
    AutoFree<InstanceObject> instance(InstanceObject::Alloc());
    if (instance == nullptr)
        return nullptr;
    instance->SetParameter(ConstDescID(DescLevel(INSTANCEOBJECT_RENDERINSTANCE_MODE)),
                           GeData(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE), DESCFLAGS_SET::NONE);
    iferr (instance->SetReferenceObject(reference))
        return nullptr;
    // Relative to the instance object, which sits at the root's origin: the atoms' places in the generator, so
    // the instances follow the molecule object wherever it is moved without a rebuild.
    iferr (instance->SetLocalInstanceMatrices(std::move(matrices)))
        return nullptr;
    instance->SetName(name);
    instance->Message(MSG_UPDATE);
    return instance.Release();
}
} // namespace

BaseObject* MoleculeObject::BuildInstances(const HierarchyHelp* hh, const Vector& centre, Int32 recordCount)
{
    // As in the build of objects, a part that cannot be made leaves nothing: everything hangs under root.
    AutoFree<BaseObject> root(BaseObject::Alloc(Onull));
    AutoFree<BaseObject> references(BaseObject::Alloc(Onull));
    if (root == nullptr || references == nullptr)
        return nullptr;
    references->SetName(String("References"));
    references->SetEditorMode(MODE_OFF);
    references->SetRenderMode(MODE_OFF);
    if (display != OXTESSARY_DISPLAY_BONDS && !BuildAtomInstances(hh, centre, recordCount, root, references))
        return nullptr;
    if (display != OXTESSARY_DISPLAY_ATOMS && !BuildBondInstances(hh, centre, recordCount, root, references))
        return nullptr;
    references.Release()->InsertUnderLast(root);
    return root.Release();
}

Bool MoleculeObject::BuildAtomInstances(const HierarchyHelp* hh, const Vector& centre, Int32 recordCount,
                                        BaseObject* root, BaseObject* references)
{
    BaseThread* const thread = hh->GetThread();
    maxon::BaseArray<InstanceGroup> groups; // by element index
    const auto element = [&](Int i) { return PlacesAtom(i, centre) ? Int(atoms[i].elementIndex) : Int(-1); };
    const auto place = [&](Int i)
    {
        Matrix m;
        m.off = AtomPosition(atoms[i], centre);
        return m;
    };
    if (!Gather(groups, elements.GetCount(), atoms.GetCount(), thread, element, place))
        return false;

    // Nuclei first and atoms after them, as the objects stand; then each element's references.
    BaseObject* lastNucleus = nullptr;
    for (InstanceGroup& group : groups)
    {
        if (group.count == 0)
            continue;
        if (thread != nullptr && thread->TestBreak())
            return false;
        const AtomRecord& atom = atoms[group.first];
        const String& symbol = elements[atom.elementIndex].symbol;
        AutoFree<BaseObject> sphere(MakeAtomSphere(hh, group.first));
        if (sphere == nullptr)
            return false;
        sphere->MakeTag(Tphong);
        ApplyAtomAppearance(sphere, atom, recordCount);
        sphere->SetName(symbol);
        sphere->Message(MSG_UPDATE);

        Float nucleusRadius = 0.0;
        AutoFree<BaseObject> nucleus;
        AutoFree<BaseObject> nuclei;
        if (showNucleus && NucleusRadius(group.first, nucleusRadius))
        {
            nucleus.Set(MakeNucleus(hh, group.first, recordCount));
            if (nucleus == nullptr)
                return false;
            nucleus->MakeTag(Tphong);
            nucleus->SetName(symbol + String(" nucleus"));
            maxon::BaseArray<Matrix> places;
            iferr (places.CopyFrom(group.matrices))
                return false;
            nuclei.Set(MakeInstances(nucleus, symbol + String(" nucleus"), std::move(places)));
            if (nuclei == nullptr)
                return false;
        }
        AutoFree<BaseObject> instances(MakeInstances(sphere, symbol, std::move(group.matrices)));
        if (instances == nullptr)
            return false;
        instances.Release()->InsertUnderLast(root);
        sphere.Release()->InsertUnderLast(references);
        if (nuclei != nullptr)
        {
            BaseObject* made = nuclei.Release();
            made->InsertAfter(lastNucleus);
            if (lastNucleus == nullptr)
                made->InsertUnder(root);
            lastNucleus = made;
            nucleus.Release()->InsertUnderLast(references);
        }
    }
    return true;
}

Bool MoleculeObject::BuildBondInstances(const HierarchyHelp* hh, const Vector& centre, Int32 recordCount,
                                        BaseObject* root, BaseObject* references)
{
    maxon::BaseArray<InstanceGroup> groups; // by bond order
    const auto order = [&](Int i)
    { return BuildsBond(bonds[i], centre) ? BondGroup(bonds[i].order) : Int(-1); };
    const auto lay = [&](Int i)
    {
        return BondMatrix(AtomPosition(atoms[bonds[i].firstAtom - 1], centre),
                          AtomPosition(atoms[bonds[i].secondAtom - 1], centre));
    };
    if (!Gather(groups, kBondGroups, bonds.GetCount(), hh->GetThread(), order, lay))
        return false;
    for (Int g = 0; g < kBondGroups; ++g)
    {
        InstanceGroup& group = groups[g];
        if (group.count == 0)
            continue;
        // The unit tube: the bond's profile swept from the origin one unit along +Z.
        AutoFree<BaseObject> tube(
            MakeBondSweep(Vector(), Vector(0.0, 0.0, 1.0), bonds[group.first].order, recordCount));
        if (tube == nullptr)
            return false;
        const String name(kBondGroupNames[g]);
        tube->SetName(name);
        AutoFree<BaseObject> instances(MakeInstances(tube, name, std::move(group.matrices)));
        if (instances == nullptr)
            return false;
        instances.Release()->InsertUnderLast(root);
        tube.Release()->InsertUnderLast(references);
    }
    return true;
}
