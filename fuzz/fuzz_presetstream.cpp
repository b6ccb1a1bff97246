// The object's own stream (its colour presets) read from the input, then what uses the presets: switching to
// preset numbers from the input, in range or not, restoring each with a scripted yes, and a cache build that
// colours the atoms from the presets. Last, the presets must survive a write and a read unchanged.
//
// Input: the read level (Int32), three preset numbers (Int32 each), then the stream's bytes.
#include "fuzzhost.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <vector>

using namespace cinema;

namespace
{
// One atom of each preset slot: hydrogen, carbon, oxygen, nitrogen and sulphur for "other".
const char kMolecule[] = "Slots\n  fuzz\n\n"
                         "  5  0  0  0  0  0  0  0  0  0999 V2000\n"
                         "    0.0000    0.0000    0.0000 H   0  0\n"
                         "    1.0000    0.0000    0.0000 C   0  0\n"
                         "    2.0000    0.0000    0.0000 O   0  0\n"
                         "    3.0000    0.0000    0.0000 N   0  0\n"
                         "    4.0000    0.0000    0.0000 S   0  0\n"
                         "M  END\n";
const Int32 kSlotParameters[] = {OXTESSARY_HYDROGEN_COLOR, OXTESSARY_CARBON_COLOR, OXTESSARY_OXYGEN_COLOR,
                                 OXTESSARY_NITROGEN_COLOR, OXTESSARY_OTHER_COLOR};

// Bitwise, so NaN colours from the stream compare too.
bool Same(const Vector& a, const Vector& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The five colour parameters show the preset the list holds at index, or that index's defaults.
void CheckShown(const BaseContainer& bc, const MoleculeObject& mol, Int32 index)
{
    const ColorPreset& preset = index >= 0 && index < mol.presets.GetCount()
                                    ? mol.presets[index]
                                    : DefaultColorPreset(index);
    const Vector* slots[] = {&preset.hydrogen, &preset.carbon, &preset.oxygen, &preset.nitrogen,
                             &preset.other};
    for (int slot = 0; slot < 5; ++slot)
        fuzzhost::Check(Same(bc.GetVector(kSlotParameters[slot]), *slots[slot]), "the shown preset");
}

std::vector<UChar> Written(BaseObject* op)
{
    host::Stream hf;
    hf.OpenWriteMemory();
    op->GetNodeData()->Write(op, &hf);
    return hf.GetBuffer();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::InputReader in(data, size);
    const Int32 level = in.Take<Int32>();
    Int32 presetNumbers[3];
    for (Int32& n : presetNumbers)
        n = in.Take<Int32>();

    fuzzhost::ResetHost();
    static const std::string molecule = fuzzhost::WriteScratch(
        "slots.mol", reinterpret_cast<const uint8_t*>(kMolecule), sizeof kMolecule - 1);
    BaseDocument* doc = BaseDocument::Alloc();
    BaseObject* op = BaseObject::Alloc(ID_OXTESSARY);
    fuzzhost::Check(op != nullptr, "the object is made");
    doc->InsertObject(op, nullptr, nullptr);
    auto* mol = op->GetNodeData<MoleculeObject>();
    BaseContainer* bc = op->GetDataInstance();

    host::Stream hf;
    hf.OpenReadMemory(std::vector<UChar>(in.Rest(), in.Rest() + in.RestSize()));
    op->GetNodeData()->Read(op, &hf, level);

    host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(String(molecule.c_str()))));
    host::PressButton(op, OXTESSARY_LOAD);
    fuzzhost::Check(mol->atoms.GetCount() == 5, "the molecule loads");
    host::SetUserParameter(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    for (Int32 number : presetNumbers)
    {
        host::SetUserParameter(op, OXTESSARY_PRESET, GeData(number));
        CheckShown(*bc, *mol, number);
        host::HostLog::ScriptAnswers({GEMB_R::V_YES});
        host::PressButton(op, OXTESSARY_RESTORE_PRESET);
        CheckShown(*bc, *mol, number);
    }

    // Each atom shows the colour parameter of its slot: the current preset holds what they show.
    doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseObject* root = op->GetCache();
    fuzzhost::Check(root != nullptr, "a cache is built");
    int slot = 0;
    for (const BaseObject* sphere = root->GetDown(); sphere != nullptr; sphere = sphere->GetNext(), ++slot)
    {
        fuzzhost::Check(slot < 5, "one sphere per atom");
        ObjectColorProperties props;
        sphere->GetColorProperties(&props);
        fuzzhost::Check(Same(props.color, bc->GetVector(kSlotParameters[slot])), "atoms show the preset");
    }
    fuzzhost::Check(slot == 5, "one sphere per atom");

    // Whatever was read is kept as it is written.
    const std::vector<UChar> first = Written(op);
    host::Stream again;
    again.OpenReadMemory(first);
    op->GetNodeData()->Read(op, &again, 0);
    fuzzhost::Check(Written(op) == first, "presets survive a write and a read");

    BaseDocument::Free(doc);
    return 0;
}
