// A molecule file through the module's load button, then a cache build, all in the module the stand-in host
// loaded. The first byte picks the file's suffix, so the load's choice of reader is fuzzed too; the rest is
// the file.
#include "fuzzhost.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <algorithm>
#include <cmath>

using namespace cinema;

namespace
{
const char* const kNames[] = {"input.sdf", "input.mol", "input.mol2", "input.pdb", "input", "input.MOL"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzzhost::ResetHost();
    const std::string path =
        fuzzhost::WriteScratch(kNames[data[0] % (sizeof kNames / sizeof kNames[0])], data + 1, size - 1);

    BaseDocument* doc = BaseDocument::Alloc();
    BaseObject* op = BaseObject::Alloc(ID_OXTESSARY);
    fuzzhost::Check(op != nullptr, "the object is made");
    doc->InsertObject(op, nullptr, nullptr);
    host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(String(path.c_str()))));
    host::PressButton(op, OXTESSARY_LOAD);

    // What the reader keeps is a molecule the builders can trust.
    const MoleculeObject* mol = op->GetNodeData<MoleculeObject>();
    const Int atoms = mol->atoms.GetCount();
    // Each atom and each bond needs a line of its own, whatever the counts say.
    const Int lines = Int(std::count(data + 1, data + size, '\n')) + 1;
    fuzzhost::Check(atoms <= lines && mol->bonds.GetCount() <= lines, "no more atoms or bonds than lines");
    for (const AtomRecord& atom : mol->atoms)
        fuzzhost::Check(atom.elementIndex >= 0 && atom.elementIndex < mol->elements.GetCount(),
                        "every atom is an element of the table");
    for (const BondRecord& bond : mol->bonds)
        fuzzhost::Check(bond.firstAtom >= 1 && bond.firstAtom <= atoms && bond.secondAtom >= 1 &&
                            bond.secondAtom <= atoms,
                        "every bond joins held atoms");

    // With the defaults (everything shown, no nuclei) each atom is a sphere and each bond a tube, as long as
    // every coordinate is a number the build can place: an atom without a finite place is left out, with its
    // bonds.
    bool placeable = true;
    for (const AtomRecord& atom : mol->atoms)
        for (Float c : {atom.x, atom.y, atom.z})
            placeable = placeable && std::isfinite(c) && std::abs(c) < 1e300;
    doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseObject* root = op->GetCache();
    fuzzhost::Check(root != nullptr, "a cache is built");
    const Int pieces = fuzzhost::CountChildren(root);
    fuzzhost::Check(placeable ? pieces == atoms + mol->bonds.GetCount() : pieces <= atoms + mol->bonds.GetCount(),
                    "one piece per atom and bond");

    BaseDocument::Free(doc);
    return 0;
}
