// The molecule object through the module file: defaults, buttons, presets, scene files and duplicates.
#include "modulefixture.h"
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;
using testutil::Data;

namespace
{
// The benzene example is never edited. Tests that need to change or move it write copies of its
// bytes into temporary folders.
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol");

// Compares the five colours the object's container shows, not the stored presets, with the given
// preset.
void ExpectPresetShown(const BaseObject* op, const ColorPreset& preset)
{
    const BaseContainer* bc = op->GetDataInstance();
    EXPECT_EQ(bc->GetVector(OXTESSARY_HYDROGEN_COLOR), preset.hydrogen);
    EXPECT_EQ(bc->GetVector(OXTESSARY_CARBON_COLOR), preset.carbon);
    EXPECT_EQ(bc->GetVector(OXTESSARY_OXYGEN_COLOR), preset.oxygen);
    EXPECT_EQ(bc->GetVector(OXTESSARY_NITROGEN_COLOR), preset.nitrogen);
    EXPECT_EQ(bc->GetVector(OXTESSARY_OTHER_COLOR), preset.other);
}

// The colours preset 0 shows on a new object, given in ColorPreset's member order.
const ColorPreset kPreset0{Vector(0.9, 0.84, 0.72), Vector(0.1, 0.1, 0.09), Vector(0.89, 0.35, 0.15), Vector(0.94, 0.65, 0.0), Vector(0.8, 0.8, 0.8)};
// The colours preset 2 shows, both when it is picked and after it is restored.
const ColorPreset kPreset2{
    Vector(0.95, 0.95, 0.95), Vector(0.09, 0.09, 0.09), Vector(0.36, 0.72, 0.89), Vector(0.53, 0.35, 1.0), Vector(0.8, 0.8, 0.8)};
} // namespace

// Each test gets the module started, an empty document and a cleared log.
class ObjectTest : public testutil::ModuleTest
{
};

TEST_F(ObjectTest, NewObjectHasTheDefaults)
{
    BaseObject* op = NewMolecule();
    ASSERT_NE(op, nullptr);
    const BaseContainer* bc = op->GetDataInstance();
    struct IntCase
    {
        Int32 id, value;
    };
    // Each value is read with a default of -99 that no expected value uses, so a missing entry
    // fails instead of passing as 0.
    for (const IntCase& c : {IntCase{OXTESSARY_ATOM_RADIUS_MODE, 3}, IntCase{OXTESSARY_DISPLAY, 0},
                             IntCase{OXTESSARY_BUILD_AS, OXTESSARY_BUILD_AS_AUTOMATIC},
                             IntCase{OXTESSARY_COLOR_SOURCE, 0}, IntCase{OXTESSARY_PRESET, 0},
                             IntCase{OXTESSARY_BOND_SUBDIVISION, 2}, IntCase{OXTESSARY_ATOM_SEGMENTS, 24},
                             IntCase{OXTESSARY_BOND_CAPS, 0}, IntCase{OXTESSARY_MATERIAL_COUNT, 0}})
        EXPECT_EQ(bc->GetInt32(c.id, -99), c.value) << c.id;
    struct FloatCase
    {
        Int32 id;
        Float value;
    };
    // The same -99.0 default exposes missing numbers here.
    for (const FloatCase& c :
         {FloatCase{OXTESSARY_ATOM_RADIUS, 25.0}, FloatCase{OXTESSARY_RADIUS_SCALE, 1.0}, FloatCase{OXTESSARY_SCALE, 100.0},
          FloatCase{OXTESSARY_BOND_RADIUS, 3.0}, FloatCase{OXTESSARY_DOUBLE_BOND_FACTOR, 2.0},
          FloatCase{OXTESSARY_TRIPLE_BOND_FACTOR, 3.0}, FloatCase{OXTESSARY_NUCLEUS_SCALE, 0.35}})
        EXPECT_EQ(bc->GetFloat(c.id, -99.0), c.value) << c.id;
    // Each switch is read with the opposite of its expected value as the default, so a missing
    // entry fails.
    EXPECT_FALSE(bc->GetBool(OXTESSARY_XRAY, true));
    EXPECT_FALSE(bc->GetBool(OXTESSARY_SHOW_NUCLEUS, true));
    EXPECT_TRUE(bc->GetBool(OXTESSARY_SHOW_HYDROGEN, false));
    EXPECT_EQ(bc->GetVector(OXTESSARY_SINGLE_BOND_COLOR), Vector(1, 1, 1));
    EXPECT_EQ(bc->GetVector(OXTESSARY_DOUBLE_BOND_COLOR), Vector(0.5, 0.5, 1));
    EXPECT_EQ(bc->GetVector(OXTESSARY_TRIPLE_BOND_COLOR), Vector(1, 0.5, 0.5));
    EXPECT_EQ(bc->GetVector(OXTESSARY_AROMATIC_BOND_COLOR), Vector(0.5, 1, 0.5));
    EXPECT_EQ(bc->GetVector(OXTESSARY_NUCLEUS_COLOR), Vector(0, 0, 0.5));
    ExpectPresetShown(op, kPreset0);
    // A new object already holds 6 presets and 118 elements from the table, but no atoms until a
    // file is loaded.
    EXPECT_EQ(Data(op)->presets.GetCount(), 6);
    EXPECT_EQ(Data(op)->elements.GetCount(), 118);
    EXPECT_EQ(Data(op)->atoms.GetCount(), 0);
    EXPECT_TRUE(host::HostLog::Entries().empty());
}

TEST_F(ObjectTest, InitWritesEveryStartingValueTheDescriptionLeavesOut)
{
    // The description carries no starting values (the host's grammar has no parameter default): every
    // parameter that holds a value gets it from Init, but the molecule file, which starts as no file.
    BaseObject* op = NewMolecule();
    ASSERT_NE(op, nullptr);
    const auto* entries = host::Registry::FindDescription(testutil::kMoleculeId);
    ASSERT_NE(entries, nullptr);
    size_t checked = 0;
    for (const auto& e : *entries)
    {
        // Only the first level of each description id is checked. Groups, buttons and separators
        // hold no value, and the file starts empty, so all are skipped.
        const Int32 id = e.id[0].id, dtype = e.id[0].dtype;
        if (dtype == DTYPE_GROUP || dtype == DTYPE_BUTTON || dtype == DTYPE_SEPARATOR || id == OXTESSARY_FILE)
            continue;
        // The description itself must carry no default, which shows that each starting value comes
        // from Init and not from the description.
        EXPECT_EQ(e.settings.GetDataPointer(DESC_DEFAULT), nullptr) << id;
        EXPECT_NE(op->GetDataInstance()->GetDataPointer(id), nullptr) << id;
        ++checked;
    }
    // Adding a valued parameter to the description raises this count, so the test and Init must
    // change together.
    EXPECT_EQ(checked, 29u); // 9 whole numbers, 7 numbers, 3 switches and 10 colours
}

class MissingTableTest : public testutil::ModuleCopyTest
{
protected:
    // SetUp calls this through the virtual call after the copy member is built, so the table is
    // removed before the module loads.
    std::string ModulePath() override
    {
        std::filesystem::remove(copy.res / "ptable.csv");
        return copy.modulePath;
    }
};

TEST_F(MissingTableTest, InitShowsItsMessageAndFails)
{
    // Without the table the object cannot be made: Alloc answers null and the message is shown.
    EXPECT_EQ(NewMolecule(), nullptr);
    EXPECT_EQ(host::HostLog::Messages(),
              std::vector<std::string>{
                  "Tessary could not find or open the file 'ptable.csv', which contains the data for the chemical "
                  "elements. Please check that this file is correctly named and present in the 'res' folder.\n\nThe "
                  "plugin will now terminate."});
    ASSERT_EQ(host::HostLog::Entries().size(), 1u);
    // The message box flags are compared as a plain number.
    EXPECT_EQ(host::HostLog::Entries()[0].flags, 48);
    // The module stays registered: every creation tries again.
    EXPECT_EQ(NewMolecule(), nullptr);
    // The second attempt shows the message again. The failure is not remembered, and every
    // creation reads the table anew.
    EXPECT_EQ(host::HostLog::Messages().size(), 2u);
}

TEST_F(ObjectTest, MolfileSuffixesAreReadInAnyCase)
{
    testutil::TempDir dir;
    for (const char* name : {"CAFFEINE.MOL", "x.Sdf", "y.mOl"})
    {
        SCOPED_TRACE(name);
        // The same benzene bytes are saved under each name, so only the suffix's case differs.
        // Each name must still read 12 atoms with no message.
        const std::string path = dir.Write(name, testutil::ReadFile(kBenzene));
        BaseObject* op = LoadMolecule(path);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(Data(op)->atoms.GetCount(), 12);
        EXPECT_TRUE(host::HostLog::Entries().empty());
    }
}

// The module with its resources, and the molecule, in folders and files whose names go beyond ASCII.
class NonAsciiNamesTest : public testutil::ModuleTest
{
protected:
    std::string ModulePath() override { return copy.modulePath; }

    // The module and its res folder are copied into a folder with a non-ASCII name, and ModulePath
    // points SetUp at that copy.
    testutil::ModuleCopy copy{"Plug-ins \u00e9\u00df \u5206\u5b50"};
};

TEST_F(NonAsciiNamesTest, TheTableAndTheMoleculeLoad)
{
    // The molecule's folder and file name go beyond ASCII as well, so both the table and the file
    // are opened through such paths.
    const std::string path =
        copy.dir.Write("Mol\u00e9k\u00fcle/\u82ef \U0001F9EA.mol", testutil::ReadFile(kBenzene));
    BaseObject* op = LoadMolecule(path);
    ASSERT_NE(op, nullptr); // Init found ptable.csv
    EXPECT_EQ(Data(op)->atoms.GetCount(), 12);
    EXPECT_EQ(Data(op)->bonds.GetCount(), 12);
    EXPECT_TRUE(host::HostLog::Entries().empty());
}

TEST_F(ObjectTest, LoadButtonReadsTheFileAndAsksForARebuild)
{
    BaseObject* op = NewMolecule();
    ASSERT_NE(op, nullptr);
    // Setting the file parameter alone reads nothing. Only the button press loads the file.
    host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(kBenzene.c_str())));
    const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
    host::NodeMessages::Clear();
    host::PressButton(op, OXTESSARY_LOAD);
    EXPECT_EQ(Data(op)->atoms.GetCount(), 12);
    EXPECT_EQ(Data(op)->bonds.GetCount(), 12);
    EXPECT_EQ(op->GetName(), String("Benzene"));
    // A successful load raises the data dirty count, so the cache gets built again.
    EXPECT_GT(op->GetDirty(DIRTYFLAGS::DATA), dirty);
    // The press is sent as a description command, and the object then sends MSG_UPDATE, in that
    // order.
    EXPECT_EQ(host::NodeMessages::TypesFor(op), (std::vector<Int32>{MSG_DESCRIPTION_COMMAND, MSG_UPDATE}));
    EXPECT_TRUE(host::HostLog::Entries().empty());
}

TEST_F(ObjectTest, LoadFailuresShowTheirMessages)
{
    testutil::TempDir dir;
    // The .mol2 and .pdb files hold text that is not a molecule, and gone.sdf is never written.
    const std::string mol2 = dir.Write("x.mol2", "anything\n");
    const std::string pdb = dir.Write("x.pdb", "anything\n");
    const std::string missing = (dir.Path() / "gone.sdf").string();
    const std::string kError = "An error was encountered when loading the molecule definition file.";
    const std::string kFormat = "Unrecognised file format, molecule definition file cannot be loaded.";
    struct Case
    {
        std::string path;
        std::vector<std::string> messages;
        bool keepsMolecule;
    };
    // (A suffix in upper or mixed case reads: MolfileSuffixesAreReadInAnyCase.)
    for (const Case& c : {Case{mol2, {kError}, true}, Case{pdb, {kFormat}, true},
                          Case{missing, {"The .sdf file specified does not exist.", kError}, false}})
    {
        // Each case starts from an object with benzene loaded, so keepsMolecule shows whether a
        // failed load clears what was read before.
        BaseObject* op = LoadMolecule(kBenzene);
        ASSERT_NE(op, nullptr);
        host::HostLog::Clear();
        const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
        host::SetUserParameter(op, OXTESSARY_FILE, GeData(Filename(c.path.c_str())));
        const UInt32 afterEdit = op->GetDirty(DIRTYFLAGS::DATA);
        // Editing the file parameter raises the dirty count. The failed load below must not raise
        // it again.
        EXPECT_GT(afterEdit, dirty);
        host::NodeMessages::Clear();
        host::PressButton(op, OXTESSARY_LOAD);
        // The missing file gives two messages in order: the missing .sdf first, then the general
        // load error.
        EXPECT_EQ(host::HostLog::Messages(), c.messages) << c.path;
        for (const auto& e : host::HostLog::Entries())
            EXPECT_EQ(e.flags, 48);
        // Unreadable content and an unknown suffix keep the 12 atoms, while a missing file clears
        // them to 0.
        EXPECT_EQ(Data(op)->atoms.GetCount(), c.keepsMolecule ? 12 : 0) << c.path;
        EXPECT_EQ(op->GetDirty(DIRTYFLAGS::DATA), afterEdit) << "not marked dirty: " << c.path;
        // Unlike a successful load, a failure sends no MSG_UPDATE.
        EXPECT_EQ(host::NodeMessages::TypesFor(op), std::vector<Int32>{MSG_DESCRIPTION_COMMAND}) << c.path;
    }
    // An empty file name does nothing at all.
    BaseObject* op = NewMolecule();
    host::HostLog::Clear();
    // The press on a new object, whose file name is empty, shows nothing.
    host::PressButton(op, OXTESSARY_LOAD);
    EXPECT_TRUE(host::HostLog::Entries().empty());
}

TEST_F(ObjectTest, AddAddRemoveLeavesOneSlot)
{
    BaseObject* op = NewMolecule();
    BaseContainer* bc = op->GetDataInstance();
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    // The description writes each slot's defaults once.
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    // Building the description writes each new slot's defaults and sets its defaults flag. Slot
    // ids are 20 apart, so slot 1's fields sit at +20.
    ASSERT_TRUE(host::BuildDescription(op, description, flags));
    bc->SetString(OXTESSARY_MATERIAL_SYMBOL + 20, String("C"));
    bc->SetLink(OXTESSARY_MATERIAL_LINK + 20, NewMaterial("Linked"));
    host::NodeMessages::Clear();
    host::PressButton(op, OXTESSARY_REMOVE_MATERIAL);
    EXPECT_EQ(bc->GetInt32(OXTESSARY_MATERIAL_COUNT), 1);
    EXPECT_EQ(Data(op)->materialSlotCount, 1);
    // Removing the last slot clears its defaults flag, symbol and link, so a slot added later
    // starts empty.
    EXPECT_FALSE(bc->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + 20, true));
    EXPECT_EQ(bc->GetString(OXTESSARY_MATERIAL_SYMBOL + 20), String());
    EXPECT_EQ(bc->GetLink(OXTESSARY_MATERIAL_LINK + 20, static_cast<BaseDocument*>(nullptr)), nullptr);
    // After the description command the object sends MSG_CHANGE.
    EXPECT_EQ(host::NodeMessages::TypesFor(op), (std::vector<Int32>{MSG_DESCRIPTION_COMMAND, MSG_CHANGE}));
    EXPECT_TRUE(bc->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET, false)); // slot 0 untouched

    // Added again, the slot gets fresh defaults over what it held.
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_U + 20, 4.0);
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    Description again;
    flags = DESCFLAGS_DESC::NONE;
    ASSERT_TRUE(host::BuildDescription(op, again, flags));
    // Because its flag was cleared, the re-added slot 1 has tiles U set back from 4.0 to 1.0 and
    // projection back to 6.
    EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_TILES_U + 20), 1.0);
    EXPECT_EQ(bc->GetInt32(OXTESSARY_MATERIAL_PROJECTION + 20), 6);
}

TEST_F(ObjectTest, RemoveDropsTheTracksOfTheLastSlot)
{
    BaseObject* op = NewMolecule();
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    // Tracks carry their parameter's full id, type included, as the host makes them.
    const DescID symbol = CreateDescID(DescLevel(OXTESSARY_MATERIAL_SYMBOL, DTYPE_STRING, 0));
    const DescID link = CreateDescID(DescLevel(OXTESSARY_MATERIAL_LINK, DTYPE_BASELISTLINK, 0));
    const DescID scale = CreateDescID(DescLevel(OXTESSARY_SCALE, DTYPE_REAL, 0));
    for (const DescID& id : {symbol, link, scale})
        CTrack::Alloc(op, id);
    host::PressButton(op, OXTESSARY_REMOVE_MATERIAL);
    // The removed slot's tracks go with it, while the track of an ordinary parameter stays.
    EXPECT_EQ(op->FindCTrack(symbol), nullptr);
    EXPECT_EQ(op->FindCTrack(link), nullptr);
    EXPECT_NE(op->FindCTrack(scale), nullptr);
    // With no slots left, remove does nothing.
    host::NodeMessages::Clear();
    host::PressButton(op, OXTESSARY_REMOVE_MATERIAL);
    EXPECT_EQ(op->GetDataInstance()->GetInt32(OXTESSARY_MATERIAL_COUNT), 0);
    EXPECT_EQ(host::NodeMessages::TypesFor(op), std::vector<Int32>{MSG_DESCRIPTION_COMMAND});
}

TEST_F(ObjectTest, AddStopsAtTheLastSlotTheIdsHold)
{
    BaseObject* op = NewMolecule();
    for (int i = 0; i < 260; ++i)
        host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    // Pressing 260 times leaves 249 slots. Any press past the last slot does nothing.
    EXPECT_EQ(op->GetDataInstance()->GetInt32(OXTESSARY_MATERIAL_COUNT), 249);
}

TEST_F(ObjectTest, PresetSwitchShowsThatPresetAndKeepsEdits)
{
    BaseObject* op = NewMolecule();
    host::SetUserParameter(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    // With colour source 1, picking preset 2 writes its colours into the container at once.
    ExpectPresetShown(op, kPreset2);
    // An edit reaches preset 2 at the next snapshot and shows again after switching away and back.
    host::SetUserParameter(op, OXTESSARY_CARBON_COLOR, GeData(Vector(0.3, 0.2, 0.1)));
    // The carbon edit reaches preset 2 only at this execution pass, which takes the snapshot.
    // Switching away before it would lose the edit.
    Build(op);
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(4)));
    // Preset 4 shows its own carbon colour, not the edited one.
    EXPECT_EQ(op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), Vector(1.0, 0.97, 0.79));
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    EXPECT_EQ(op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), Vector(0.3, 0.2, 0.1));
    // The stored preset 0 is untouched by edits made while another preset is shown.
    EXPECT_EQ(Data(op)->presets[0].carbon, kPreset0.carbon);
}

TEST_F(ObjectTest, RestoreAsksAndRestoresOnlyTheCurrentPreset)
{
    BaseObject* op = NewMolecule();
    BaseContainer* bc = op->GetDataInstance();
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    host::SetUserParameter(op, OXTESSARY_OXYGEN_COLOR, GeData(Vector(0, 1, 0)));
    Build(op);
    // Preset 3 is changed directly in the object's data, to show that restoring preset 2 leaves it
    // alone.
    Data(op)->presets[3].other = Vector(0.5, 0.5, 0.5);

    // The scripted No answers the question, and nothing is restored. The one log entry is the
    // question, with flags 36.
    host::HostLog::ScriptAnswers({GEMB_R::V_NO});
    host::PressButton(op, OXTESSARY_RESTORE_PRESET);
    EXPECT_EQ(bc->GetVector(OXTESSARY_OXYGEN_COLOR), Vector(0, 1, 0));
    ASSERT_EQ(host::HostLog::Entries().size(), 1u);
    EXPECT_EQ(host::HostLog::Entries()[0].flags, 36);
    EXPECT_EQ(host::HostLog::Entries()[0].text, "Are you sure you want to restore this preset to its default colors?");

    const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
    host::HostLog::ScriptAnswers({GEMB_R::V_YES});
    // With Yes, preset 2's default colours are both shown and stored again, while preset 3 keeps
    // its change.
    host::PressButton(op, OXTESSARY_RESTORE_PRESET);
    ExpectPresetShown(op, kPreset2);
    EXPECT_EQ(Data(op)->presets[2].oxygen, kPreset2.oxygen);
    EXPECT_EQ(Data(op)->presets[3].other, Vector(0.5, 0.5, 0.5));
    // The restored colours are written into the container, which makes the object dirty: it builds again.
    EXPECT_NE(op->GetDirty(DIRTYFLAGS::DATA), dirty);
}

TEST_F(ObjectTest, SceneKeepsPresetsParametersAndRereadsTheMolecule)
{
    testutil::TempDir dir;
    // The scene points at a copy of benzene, so the file can be removed later to test reopening
    // without it.
    const std::string mol = dir.Write("benzene.mol", testutil::ReadFile(kBenzene));
    BaseObject* op = LoadMolecule(mol);
    ASSERT_NE(op, nullptr);
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(1)));
    host::SetUserParameter(op, OXTESSARY_HYDROGEN_COLOR, GeData(Vector(0.25, 0.5, 0.75)));
    host::SetUserParameter(op, OXTESSARY_SCALE, GeData(42.0));
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    // Building before saving takes the snapshot, so preset 1's hydrogen edit is saved with the
    // scene.
    Build(op);
    const std::string scene = (dir.Path() / "scene.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));

    host::HostLog::Clear();
    // Opening the scene reads the molecule file again, giving 12 atoms and the name Benzene, with
    // the saved parameters, presets and slot count.
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    BaseObject* copy = opened->GetFirstObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDataInstance()->GetFloat(OXTESSARY_SCALE), 42.0);
    EXPECT_EQ(Data(copy)->presets[1].hydrogen, Vector(0.25, 0.5, 0.75));
    EXPECT_EQ(Data(copy)->atoms.GetCount(), 12);
    EXPECT_EQ(Data(copy)->materialSlotCount, 1);
    EXPECT_EQ(copy->GetName(), String("Benzene"));
    EXPECT_TRUE(host::HostLog::Entries().empty());
    BaseDocument::Free(opened);

    // Without its molecule file the scene opens with no atoms and the reader's messages.
    std::filesystem::remove(mol);
    // With the file gone the scene still opens, but with no atoms and the reader's two messages.
    opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Data(opened->GetFirstObject())->atoms.GetCount(), 0);
    EXPECT_EQ(host::HostLog::Messages(),
              (std::vector<std::string>{"The .sdf file specified does not exist.",
                                        "An error was encountered when loading the molecule definition file."}));
    BaseDocument::Free(opened);
}

TEST_F(ObjectTest, DuplicateCopiesTheMolecule)
{
    BaseObject* op = LoadMolecule(kBenzene);
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    host::SetUserParameter(op, OXTESSARY_PRESET, GeData(Int32(3)));
    host::SetUserParameter(op, OXTESSARY_OTHER_COLOR, GeData(Vector(0.1, 0.2, 0.3)));
    // The execution pass first stores the edited other colour in preset 3, so the copy can be
    // checked for it.
    Build(op);
    BaseObject* copy = host::Duplicate(op);
    ASSERT_NE(copy, nullptr);
    MoleculeObject* a = Data(op);
    MoleculeObject* b = Data(copy);
    ASSERT_EQ(b->atoms.GetCount(), a->atoms.GetCount());
    // Each atom's element index and x must match, as must bond 3's second atom and element 7's
    // symbol below.
    for (Int i = 0; i < a->atoms.GetCount(); ++i)
    {
        EXPECT_EQ(b->atoms[i].elementIndex, a->atoms[i].elementIndex);
        EXPECT_EQ(b->atoms[i].x, a->atoms[i].x);
    }
    ASSERT_EQ(b->bonds.GetCount(), a->bonds.GetCount());
    EXPECT_EQ(b->bonds[3].secondAtom, a->bonds[3].secondAtom);
    ASSERT_EQ(b->elements.GetCount(), a->elements.GetCount());
    EXPECT_EQ(b->elements[7].symbol, a->elements[7].symbol);
    EXPECT_EQ(b->presets[3].other, Vector(0.1, 0.2, 0.3));
    EXPECT_EQ(b->materialSlotCount, 1);
    EXPECT_EQ(copy->GetDataInstance()->GetInt32(OXTESSARY_PRESET), 3);
    // The copy was never put into a document, so the test frees it itself.
    BaseObject::Free(copy);
}

TEST_F(ObjectTest, ExecutionPassTakesTheSnapshot)
{
    BaseObject* op = NewMolecule();
    host::SetUserParameter(op, OXTESSARY_BOND_RADIUS, GeData(7.5));
    // A parameter edit does not reach the object's field until an execution pass runs.
    EXPECT_EQ(Data(op)->bondRadius, 3.0);
    // This is the same call Build makes, but with its third flag false. The snapshot is still
    // taken here.
    doc->ExecutePasses(nullptr, true, true, false, BUILDFLAGS::NONE);
    EXPECT_EQ(Data(op)->bondRadius, 7.5);
}

class ColorSourceReloadTest : public testutil::ModuleCopyTest
{
};

TEST_F(ColorSourceReloadTest, ReloadsTheTableSilently)
{
    BaseObject* op = NewMolecule();
    ASSERT_NE(op, nullptr);
    // The table is removed after the object was made, so only the colour source change reads it
    // again.
    std::filesystem::remove(copy.res / "ptable.csv");
    host::SetUserParameter(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    // On this reread the missing table leaves no elements, shows no message and still takes the
    // new colour source, and the object goes on building a cache.
    EXPECT_EQ(Data(op)->elements.GetCount(), 0);
    EXPECT_EQ(Data(op)->colorSource, 1);
    EXPECT_TRUE(host::HostLog::Entries().empty());
    EXPECT_NE(Build(op), nullptr); // the object keeps running
}
