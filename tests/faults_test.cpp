// Allocation failures across a whole session through the module file: make a molecule object, load a file,
// add a material slot, build, duplicate, save the scene, open it and build the opened object. Each allocation
// of a clean session is refused once in turn. Nothing may crash, no message box may appear, and what goes
// missing must stay within what the failure handling allows. Leaks are LeakSanitizer's part, in the
// sanitizer build.
#include "modulefixture.h"
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;

namespace
{
// Six carbons in a ring, a hydrogen on each: twelve atoms, six C-C and six C-H bonds.
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol");

enum Step
{
    kMake,
    kLoad,
    kSlot,
    kBuild,
    kDuplicate,
    kSave,
    kOpen,
    kBuildOpened,
    kStepCount
};
const char* const kStepNames[] = {"make",      "load", "slot", "build",
                                  "duplicate", "save", "open", "build opened"};

// What a molecule object holds, counted.
struct Held
{
    bool exists = false;
    Int elements = 0, presets = 0, atoms = 0, bonds = 0, settings = 0;
    Int32 slots = 0;
    bool tableHasCarbon = false, tableHasHydrogen = false;

    // Benzene as far as the object's table knows its elements: an atom of an element the table lacks is
    // left out, and with it its bonds.
    Int FileAtoms() const { return 6 * tableHasCarbon + 6 * tableHasHydrogen; }
    Int FileBonds() const { return 6 * tableHasCarbon + 6 * (tableHasCarbon && tableHasHydrogen); }
};

// An object's cache: its pieces (children of the root) and texture tags.
struct Built
{
    bool exists = false;
    Int pieces = 0, textures = 0;
};

struct Session
{
    Held original, duplicate, opened;
    Built cache, openedCache;
    bool saved = false, sceneOpened = false;
    Int64 marks[kStepCount] = {}; // allocations asked for by the end of each step
    Int64 refused = 0;
    std::vector<std::string> messages;
};

Held HeldBy(BaseObject* op)
{
    Held h;
    if (op == nullptr || op->GetType() != testutil::kMoleculeId)
        return h;
    const MoleculeObject* mol = testutil::Data(op);
    h.exists = true;
    h.elements = mol->elements.GetCount();
    h.presets = mol->presets.GetCount();
    h.atoms = mol->atoms.GetCount();
    h.bonds = mol->bonds.GetCount();
    h.settings = mol->elementSettings.GetCount();
    h.slots = mol->materialSlotCount;
    for (const ElementRecord& e : mol->elements)
    {
        h.tableHasCarbon |= e.symbol == String("C");
        h.tableHasHydrogen |= e.symbol == String("H");
    }
    // Whatever is held is sound, failure or not.
    for (const AtomRecord& a : mol->atoms)
        EXPECT_TRUE(a.elementIndex >= 0 && a.elementIndex < h.elements);
    for (const BondRecord& b : mol->bonds)
        EXPECT_TRUE(b.firstAtom >= 1 && b.firstAtom <= h.atoms && b.secondAtom >= 1 &&
                    b.secondAtom <= h.atoms);
    return h;
}

Built BuiltBy(BaseObject* op)
{
    Built b;
    const BaseObject* root = op != nullptr ? op->GetCache() : nullptr;
    if (root == nullptr)
        return b;
    b.exists = true;
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        ++b.pieces;
        for (const BaseTag* t = c->GetFirstTag(); t != nullptr; t = t->GetNext())
            b.textures += t->GetType() == Ttexture;
        if (c->GetType() != Osweep)
            continue;
        // A tube is whole or not there.
        const auto* profile = static_cast<const SplineObject*>(c->GetDown());
        EXPECT_TRUE(profile != nullptr && profile->GetPointCount() == 4 && profile->GetTangentR() != nullptr);
        const auto* path =
            profile != nullptr ? static_cast<const SplineObject*>(profile->GetNext()) : nullptr;
        EXPECT_TRUE(path != nullptr && path->GetPointCount() == 2 && path->GetNext() == nullptr);
    }
    return b;
}

// How many separate things a molecule object lacks against a whole table of tableRows rows, presets
// presets and the file: a table row, a preset, an atom (with its bonds) or a bond. Each is one at most.
int Losses(const Held& h, Int tableRows, Int presets)
{
    EXPECT_LE(h.elements, tableRows);
    EXPECT_GE(h.elements, tableRows - 1);
    EXPECT_LE(h.presets, presets);
    EXPECT_GE(h.presets, presets - 1);
    EXPECT_LE(h.bonds, h.FileBonds());
    int losses = int(h.elements < tableRows) + int(h.presets < presets);
    if (h.atoms < h.FileAtoms())
    {
        EXPECT_EQ(h.atoms, h.FileAtoms() - 1);
        EXPECT_GE(h.bonds, h.FileBonds() - 3); // no atom of benzene has more than three bonds
        ++losses;
    }
    else
    {
        EXPECT_EQ(h.atoms, h.FileAtoms());
        EXPECT_GE(h.bonds, h.FileBonds() - 1);
        losses += int(h.bonds < h.FileBonds());
    }
    return losses;
}

// With nuclei shown, every atom is a sphere and a nucleus, every bond a tube; a failed build lacks one atom
// (both its objects) or one other piece.
void ExpectPieces(const Built& b, const Held& h, bool failedHere)
{
    const Int whole = 2 * h.atoms + h.bonds;
    EXPECT_LE(b.pieces, whole);
    EXPECT_GE(b.pieces, failedHere ? whole - 2 : whole);
}
} // namespace

class FaultsTest : public testutil::ModuleTest
{
protected:
    Session Run()
    {
        Session s;
        auto mark = [&](Step step) { s.marks[step] = host::Faults::Requested(); };
        BaseDocument* session = BaseDocument::Alloc();
        BaseMaterial* material = BaseMaterial::Alloc(Mmaterial);
        session->InsertMaterial(material);

        BaseObject* op = BaseObject::Alloc(testutil::kMoleculeId);
        session->InsertObject(op, nullptr, nullptr);
        mark(kMake);
        if (op != nullptr)
        {
            host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(kBenzene.c_str())));
            host::PressButton(op, OXTESSARY_LOAD);
        }
        mark(kLoad);
        if (op != nullptr)
        {
            host::PressButton(op, OXTESSARY_ADD_MATERIAL);
            Description description;
            DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
            host::BuildDescription(op, description, flags);
            host::SetUserParameter(op, OXTESSARY_MATERIAL_SYMBOL, GeData(String("C")));
            op->GetDataInstance()->SetLink(OXTESSARY_MATERIAL_LINK, material);
            host::SetUserParameter(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
        }
        mark(kSlot);
        session->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
        mark(kBuild);
        BaseObject* copy = host::Duplicate(op);
        mark(kDuplicate);
        s.saved = host::SaveScene(session, scene);
        mark(kSave);
        BaseDocument* opened = host::OpenScene(scene);
        mark(kOpen);
        if (opened != nullptr)
            opened->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
        mark(kBuildOpened);
        s.refused = host::Faults::Refused();

        s.original = HeldBy(op);
        s.cache = BuiltBy(op);
        s.duplicate = HeldBy(copy);
        s.sceneOpened = opened != nullptr;
        BaseObject* reopened = opened != nullptr ? opened->GetFirstObject() : nullptr;
        s.opened = HeldBy(reopened);
        s.openedCache = BuiltBy(s.opened.exists ? reopened : nullptr);
        s.messages = host::HostLog::Messages();

        BaseObject::Free(copy);
        host::CloseDocument(opened);
        host::CloseDocument(session);
        host::HostLog::Clear();
        return s;
    }

    testutil::TempDir dir;
    const std::string scene = (dir.Path() / "session.tsc").string();
};

TEST_F(FaultsTest, EveryAllocationOfASessionFailingInTurn)
{
    Run(); // the module reads its element table once; every session after takes it
    host::Faults::Clear();
    const Session clean = Run();
    // The clean session is whole: the sweep below measures against it.
    ASSERT_TRUE(clean.original.exists && clean.duplicate.exists && clean.opened.exists);
    ASSERT_EQ(clean.original.atoms, 12);
    ASSERT_EQ(clean.original.bonds, 12);
    ASSERT_EQ(clean.original.presets, 6);
    ASSERT_EQ(clean.opened.atoms, 12);
    ASSERT_EQ(clean.cache.textures, 6);
    EXPECT_EQ(Losses(clean.original, clean.original.elements, 6), 0);
    ExpectPieces(clean.cache, clean.original, false);
    ExpectPieces(clean.openedCache, clean.opened, false);
    EXPECT_TRUE(clean.messages.empty());
    const Int64 allocations = clean.marks[kBuildOpened];
    ASSERT_GT(allocations, 100);
    const Int rows = clean.original.elements;

    for (Int64 k = 0; k < allocations; ++k)
    {
        Step failed = kMake;
        while (clean.marks[failed] <= k)
            failed = Step(failed + 1);
        SCOPED_TRACE("allocation " + std::to_string(k) + ", in step " + kStepNames[failed]);
        host::Faults::Clear();
        host::Faults::FailAfter(host::AllocKind::Any, k, 1);
        const Session s = Run();
        host::Faults::Clear();

        // Same session, same allocations: the one refused was asked for, and no one told the user.
        EXPECT_EQ(s.refused, 1);
        EXPECT_TRUE(s.messages.empty());
        EXPECT_TRUE(s.saved);
        EXPECT_TRUE(s.sceneOpened);

        // The object: missing only when its own making failed; it lacks one thing at most, and only when
        // the failure hit its making or its load.
        if (!s.original.exists)
        {
            EXPECT_EQ(failed, kMake);
            EXPECT_FALSE(s.duplicate.exists || s.opened.exists);
            continue;
        }
        // Making takes the module's table; where that copy fails, the object reads the file itself.
        if (failed == kMake)
            EXPECT_LE(Losses(s.original, rows, 6), 1);
        else
            EXPECT_EQ(Losses(s.original, rows, 6), failed == kLoad ? 1 : 0);
        EXPECT_EQ(s.original.slots, 1);
        if (failed != kBuild)
        {
            EXPECT_EQ(s.original.settings, 1);
        }

        // Its cache: missing only when its root was refused.
        if (s.cache.exists)
            ExpectPieces(s.cache, s.original, failed == kBuild);
        else
        {
            EXPECT_EQ(failed, kBuild);
        }
        const Int textures = clean.cache.textures;
        if (failed == kSlot) // a slot whose defaults were not written yet is off
        {
            EXPECT_TRUE(s.cache.textures == 0 || s.cache.textures == textures) << s.cache.textures;
        }
        else if (failed == kBuild) // the slot's record, one tag or one carbon refused
        {
            EXPECT_TRUE(s.cache.textures == 0 || s.cache.textures >= textures - 1) << s.cache.textures;
        }
        else if (failed == kMake || failed == kLoad) // perhaps one carbon less
        {
            EXPECT_GE(s.cache.textures, textures - 1);
        }
        else
        {
            EXPECT_EQ(s.cache.textures, textures);
        }

        // The duplicate: missing, or with one array left empty, only when duplicating failed; otherwise it
        // holds what the original holds.
        if (!s.duplicate.exists)
        {
            EXPECT_EQ(failed, kDuplicate);
        }
        else
        {
            const Held& a = s.original;
            const Held& b = s.duplicate;
            int emptied = 0;
            for (auto [copied, held] : {std::pair{b.atoms, a.atoms}, std::pair{b.bonds, a.bonds},
                                        std::pair{b.elements, a.elements}, std::pair{b.presets, a.presets},
                                        std::pair{b.settings, a.settings}})
            {
                EXPECT_TRUE(copied == held || copied == 0) << copied << " of " << held;
                emptied += int(copied != held);
            }
            // Bonds go with their atoms. (What the copy's own making left out, the copy replaces.)
            if (b.atoms != a.atoms)
            {
                EXPECT_EQ(b.bonds, 0);
                --emptied;
            }
            EXPECT_LE(emptied, failed == kDuplicate ? 1 : 0);
            EXPECT_EQ(b.slots, a.slots);
        }

        // The opened object re-reads the file with its own table and keeps the saved presets; it lacks one
        // thing at most, and only when the failure hit the opening (a preset its making left out, the saved
        // presets make good).
        if (!s.opened.exists)
        {
            EXPECT_EQ(failed, kOpen);
            continue;
        }
        EXPECT_LE(Losses(s.opened, rows, s.original.presets), failed == kOpen ? 1 : 0);
        EXPECT_EQ(s.opened.slots, 1);
        if (s.openedCache.exists)
            ExpectPieces(s.openedCache, s.opened, failed == kBuildOpened);
        else
        {
            EXPECT_EQ(failed, kBuildOpened);
        }
    }
}
