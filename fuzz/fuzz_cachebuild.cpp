// A cache build with every parameter the build reads set from the input, as the user sets them, and a
// molecule file from the rest of the input.
//
// Input, in this order:
//   seven Int32: atom radius mode, display, colour source, preset, bond subdivision, atom segments (taken
//     modulo 128, negative ones kept: every sphere is the host's polygons, and a run must stay within the
//     fuzzer's memory limit; GeneratePrimitive's handling of any count is tested on its own), bond caps;
//   seven doubles (any bits, NaN and infinities included): atom radius, radius scale, scale, bond radius,
//     double-bond factor, nucleus scale, triple-bond factor;
//   one byte of switches: bit 0 X-ray, bit 1 show nuclei, bit 2 show hydrogen, bits 3 and 4 build as (0
//     automatic, 1 objects, 2 instances, 3 a value outside the choices);
//   one byte: the number of material slots (mod 5); per slot one byte of switches (bit 0 link the material,
//     bit 1 switch the slot off) and one byte of length (mod 8) followed by that many bytes of atomic symbol;
//   the rest: the molecule file.
#include "fuzzhost.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <cmath>

using namespace cinema;

namespace
{
const Int32 kModes[] = {OXTESSARY_ATOM_RADIUS_MODE, OXTESSARY_DISPLAY,         OXTESSARY_COLOR_SOURCE,
                        OXTESSARY_PRESET,           OXTESSARY_BOND_SUBDIVISION, OXTESSARY_ATOM_SEGMENTS,
                        OXTESSARY_BOND_CAPS};
const Int32 kSizes[] = {OXTESSARY_ATOM_RADIUS,        OXTESSARY_RADIUS_SCALE,  OXTESSARY_SCALE,
                        OXTESSARY_BOND_RADIUS,        OXTESSARY_DOUBLE_BOND_FACTOR, OXTESSARY_NUCLEUS_SCALE,
                        OXTESSARY_TRIPLE_BOND_FACTOR};
const Int32 kSwitches[] = {OXTESSARY_XRAY, OXTESSARY_SHOW_NUCLEUS, OXTESSARY_SHOW_HYDROGEN};
constexpr int kMaxSlots = 5;
constexpr int kMaxSymbol = 8;

bool Finite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every position, sphere point, spline point and tangent in the hierarchy is a finite number.
void CheckFinite(const BaseObject* op)
{
    for (; op != nullptr; op = op->GetNext())
    {
        fuzzhost::Check(Finite(op->GetRelPos()), "positions are finite");
        if (op->GetType() == Opolygon || op->GetType() == Ospline)
        {
            const auto* points = static_cast<const PointObject*>(op);
            for (Int32 i = 0; i < points->GetPointCount(); ++i)
                fuzzhost::Check(Finite(points->GetPointR()[i]), "sphere and spline points are finite");
        }
        if (op->GetType() == Ospline)
        {
            const auto* spline = static_cast<const SplineObject*>(op);
            const Tangent* t = spline->GetTangentR();
            for (Int32 i = 0; t != nullptr && i < spline->GetPointCount(); ++i)
                fuzzhost::Check(Finite(t[i].vl) && Finite(t[i].vr), "tangents are finite");
        }
        CheckFinite(op->GetDown());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::InputReader in(data, size);
    fuzzhost::ResetHost();
    BaseDocument* doc = BaseDocument::Alloc();
    BaseMaterial* material = BaseMaterial::Alloc(Mmaterial);
    doc->InsertMaterial(material);
    BaseObject* op = BaseObject::Alloc(ID_OXTESSARY);
    fuzzhost::Check(op != nullptr, "the object is made");
    doc->InsertObject(op, nullptr, nullptr);

    for (Int32 id : kModes)
    {
        const Int32 value = in.Take<Int32>();
        host::SetUserParameter(op, id, GeData(id == OXTESSARY_ATOM_SEGMENTS ? value % 128 : value));
    }
    for (Int32 id : kSizes)
        host::SetUserParameter(op, id, GeData(in.Take<Float>()));
    const uint8_t switches = in.Take<uint8_t>();
    for (int bit = 0; bit < 3; ++bit)
        host::SetUserParameter(op, kSwitches[bit], host::BoolData(Bool((switches >> bit) & 1)));
    host::SetUserParameter(op, OXTESSARY_BUILD_AS, GeData(Int32((switches >> 3) & 3)));

    const int slots = in.Take<uint8_t>() % kMaxSlots;
    for (int slot = 0; slot < slots; ++slot)
    {
        const uint8_t flags = in.Take<uint8_t>();
        char symbol[kMaxSymbol];
        const int length = in.Take<uint8_t>() % kMaxSymbol;
        for (int i = 0; i < length; ++i)
            symbol[i] = in.Take<char>();
        // As the user makes a slot: add, show the description (which writes its defaults), then edit.
        host::PressButton(op, OXTESSARY_ADD_MATERIAL);
        Description description;
        DESCFLAGS_DESC descFlags = DESCFLAGS_DESC::NONE;
        host::BuildDescription(op, description, descFlags);
        const Int32 base = MATERIAL_SLOT_STRIDE * slot;
        host::SetUserParameter(op, OXTESSARY_MATERIAL_SYMBOL + base, GeData(host::MakeString(std::string_view(symbol, size_t(length)))));
        if (flags & 1)
            op->GetDataInstance()->SetLink(OXTESSARY_MATERIAL_LINK + base, material);
        if (flags & 2)
            host::SetUserParameter(op, OXTESSARY_MATERIAL_USE + base, host::BoolData(false));
    }

    const std::string path = fuzzhost::WriteScratch("input.mol", in.Rest(), in.RestSize());
    host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(String(path.c_str()))));
    host::PressButton(op, OXTESSARY_LOAD);

    doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseObject* root = op->GetCache();
    fuzzhost::Check(root != nullptr, "a cache is built");
    // Each atom gives at most a sphere and a nucleus, each bond at most a tube of a profile and a path; a
    // multi-instance object stands for as many as it has instances, and its reference hangs under a null.
    const MoleculeObject* mol = op->GetNodeData<MoleculeObject>();
    Int pieces = 0;
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        const auto* instance = dynamic_cast<const InstanceObject*>(c);
        pieces += instance != nullptr ? Int(instance->GetInstanceCount()) : Int(c->GetType() != Onull);
        if (instance != nullptr)
        {
            fuzzhost::Check(instance->GetReferenceObject(doc) != nullptr,
                            "an instance object has its reference");
            for (const Matrix& m : *instance->GetInstanceMatrices())
                fuzzhost::Check(Finite(m.off) && Finite(m.sqmat.v1) && Finite(m.sqmat.v2) &&
                                    Finite(m.sqmat.v3),
                                "instance matrices are finite");
        }
        for (const BaseObject* sweep = c->GetType() == Onull ? c->GetDown() : c; sweep != nullptr;
             sweep = c->GetType() == Onull ? sweep->GetNext() : nullptr)
        {
            if (sweep->GetType() != Osweep)
                continue;
            const auto* profile = static_cast<const SplineObject*>(sweep->GetDown());
            fuzzhost::Check(profile != nullptr && profile->GetPointCount() == 4, "a tube has its profile");
            const auto* path = static_cast<const SplineObject*>(profile->GetNext());
            fuzzhost::Check(path != nullptr && path->GetPointCount() == 2 && path->GetNext() == nullptr,
                            "a tube has its path");
        }
    }
    fuzzhost::Check(pieces <= 2 * mol->atoms.GetCount() + mol->bonds.GetCount(), "no extra pieces");
    CheckFinite(root);
    // Walks every generated object, its tags and their links.
    host::DumpObject(root, doc, 0);

    BaseDocument::Free(doc);
    return 0;
}
