// The host's rules as its documents give them (dirty containers, worker threads, dialogs, user breaks,
// descriptions), and the module keeping them, through the module file.
#include "modulefixture.h"
#include "ttexture.h"

#include <fstream>

using namespace cinema;
using testutil::Color;
using testutil::Data;

namespace
{
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol"); // 12 atoms, 12 bonds
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol"); // 4 atoms, 3 bonds

Int32 ChildCount(const BaseObject* op)
{
    Int32 n = 0;
    for (const BaseObject* c = op->GetDown(); c != nullptr; c = c->GetNext())
        ++n;
    return n;
}

// The display colour of the first generated child with this name.
Vector ColorOf(const BaseObject* root, const char* name)
{
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
        if (c->GetName() == String(name))
            return Color(c).color;
    ADD_FAILURE() << "no " << name;
    return Vector();
}
} // namespace

TEST(HostContainerTest, EverySetterMarksTheContainerDirtyButSetDataNoDirty)
{
    BaseContainer bc;
    BaseObject* op = BaseObject::Alloc(Onull);
    ASSERT_NE(op, nullptr);
    const std::pair<const char*, std::function<void(BaseContainer&)>> writes[] = {
        {"SetInt32", [](BaseContainer& c) { c.SetInt32(1, 2); }},
        {"SetFloat", [](BaseContainer& c) { c.SetFloat(1, 2.0); }},
        {"SetBool", [](BaseContainer& c) { c.SetBool(1, true); }},
        {"SetVector", [](BaseContainer& c) { c.SetVector(1, Vector(1.0)); }},
        {"SetString", [](BaseContainer& c) { c.SetString(1, String("x")); }},
        {"SetFilename", [](BaseContainer& c) { c.SetFilename(1, Filename("x")); }},
        {"SetContainer", [](BaseContainer& c) { c.SetContainer(1, BaseContainer()); }},
        {"SetLink", [](BaseContainer& c) { c.SetLink(1, nullptr); }},
        {"SetData", [](BaseContainer& c) { c.SetData(1, GeData(Int32(3))); }},
        {"the same value again", [](BaseContainer& c) { c.SetData(1, GeData(Int32(3))); }},
        {"RemoveData", [](BaseContainer& c) { c.RemoveData(1); }},
        {"FlushAll", [](BaseContainer& c) { c.FlushAll(); }},
        {"assignment", [](BaseContainer& c) { c = BaseContainer(); }},
    };
    for (const auto& [what, write] : writes)
    {
        SCOPED_TRACE(what);
        const UInt32 before = bc.GetDirty();
        write(bc);
        EXPECT_GT(bc.GetDirty(), before);
        // The object's data is dirty when its own container changed.
        const UInt32 objectBefore = op->GetDirty(DIRTYFLAGS::DATA);
        write(*op->GetDataInstance());
        EXPECT_GT(op->GetDirty(DIRTYFLAGS::DATA), objectBefore);
        EXPECT_TRUE(op->IsDirty(DIRTYFLAGS::DATA));
    }
    const UInt32 before = bc.GetDirty();
    EXPECT_TRUE(bc.SetDataNoDirty(7, GeData(1.5)));
    EXPECT_EQ(bc.GetFloat(7), 1.5);
    EXPECT_EQ(bc.GetDirty(), before);
    BaseObject::Free(op);
}

TEST(HostThreadTest, DialogsOffTheMainThreadOrWithoutGuiAreHostErrorsAndNotShown)
{
    host::HostLog::Clear();
    EXPECT_TRUE(GeIsMainThread());
    bool workerIsMain = true;
    host::OnWorkerThread([&](BaseThread* bt) {
        workerIsMain = GeIsMainThread() || GeIsMainThreadAndNoDrawThread();
        EXPECT_NE(bt, nullptr);
        EXPECT_FALSE(bt->TestBreak());
        MessageDialog(String("from a worker"));
    });
    EXPECT_FALSE(workerIsMain);
    host::SetGuiAllowed(false);
    EXPECT_EQ(GeGetCinemaInfo(CINEMAINFO::FORBID_GUI), 1u);
    EXPECT_FALSE(QuestionDialog(String("without GUI")));
    host::SetGuiAllowed(true);
    EXPECT_EQ(GeGetCinemaInfo(CINEMAINFO::FORBID_GUI), 0u);
    EXPECT_EQ(host::HostErrors::Take(), (std::vector<std::string>{"a dialog off the main thread: from a worker",
                                                                  "a dialog where no GUI is allowed: without GUI"}));
    EXPECT_TRUE(host::HostLog::Messages().empty());
}

TEST(HostThreadTest, ABreakComesAfterTheChosenNumberOfChecksOnTheNextWorkerOnly)
{
    host::Breaks::After(2);
    std::vector<bool> seen;
    host::OnWorkerThread([&](BaseThread* bt) {
        for (int i = 0; i < 4; ++i)
            seen.push_back(bt->TestBreak());
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
    host::OnWorkerThread([&](BaseThread* bt) { EXPECT_FALSE(bt->TestBreak()); });

    // A primitive asked for on a thread told to stop is not made.
    BaseContainer bc;
    bc.SetFloat(PRIM_SPHERE_RAD, 10.0);
    host::Breaks::After(0);
    host::OnWorkerThread([&](BaseThread* bt) { EXPECT_EQ(GeneratePrimitive(nullptr, Osphere, bc, 1.0, false, bt), nullptr); });
    host::OnWorkerThread([&](BaseThread* bt) {
        BaseObject* sphere = GeneratePrimitive(nullptr, Osphere, bc, 1.0, false, bt);
        ASSERT_NE(sphere, nullptr);
        EXPECT_EQ(sphere->GetType(), Opolygon);
        BaseObject::Free(sphere);
    });
}

TEST(HostDescriptionTest, TextureTagsKeepTilesAsTileLengthsAndEveryNodeHearsItsSetParameter)
{
    host::NodeMessages::Clear();
    BaseTag* tag = BaseTag::Alloc(Ttexture);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_TILESX)), GeData(4.0), DESCFLAGS_SET::NONE));
    EXPECT_EQ(tag->GetDataInstance()->GetFloat(TEXTURETAG_LENGTHX), 0.25);
    EXPECT_EQ(tag->GetDataInstance()->GetDataPointer(TEXTURETAG_TILESX), nullptr);
    GeData tiles;
    EXPECT_TRUE(tag->GetParameter(ConstDescID(DescLevel(TEXTURETAG_TILESY)), tiles, DESCFLAGS_GET::NONE));
    EXPECT_EQ(tiles.GetFloat(), 1.0); // a tag's tile length is 1 until set
    EXPECT_FALSE(tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_TILESX)), GeData(0.0), DESCFLAGS_SET::NONE));
    EXPECT_EQ(tag->GetDataInstance()->GetFloat(TEXTURETAG_LENGTHX), 0.25);
    EXPECT_EQ(host::NodeMessages::TypesFor(tag), std::vector<Int32>{MSG_DESCRIPTION_POSTSETPARAMETER});
    BaseTag::Free(tag);
}

class HostRulesTest : public testutil::ModuleTest
{
};

TEST_F(HostRulesTest, LoadDescriptionReplacesWhatTheDescriptionHeld)
{
    Description once, twice;
    ASSERT_TRUE(once.LoadDescription(testutil::kMoleculeId));
    ASSERT_TRUE(twice.SetParameter(ConstDescID(DescLevel(99)), BaseContainer(), ConstDescID(DescLevel(0))));
    ASSERT_TRUE(twice.LoadDescription(testutil::kMoleculeId));
    ASSERT_TRUE(twice.LoadDescription(testutil::kMoleculeId));
    EXPECT_EQ(host::DescriptionEntries(twice).size(), host::DescriptionEntries(once).size());
}

TEST_F(HostRulesTest, APassWithNoEditBuildsNothingAgain)
{
    // The execution pass writes what an edit left to it (a preset switched by a script, slots made by a
    // count) once; after that, passes leave the cache alone.
    BaseObject* op = LoadMolecule(kSmall);
    ASSERT_NE(op, nullptr);
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    host::SetScriptParameter(op, OXTESSARY_MATERIAL_COUNT, GeData(Int32(1)));
    BaseObject* first = Build(op);
    ASSERT_NE(first, nullptr);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(Build(op), first) << pass;
    Set(op, OXTESSARY_ATOM_RADIUS, GeData(30.0));
    EXPECT_NE(Build(op), first);
}

TEST_F(HostRulesTest, RestorePresetRebuildsTheAtomsInTheRestoredColours)
{
    BaseObject* op = LoadMolecule(kBenzene);
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    Set(op, OXTESSARY_CARBON_COLOR, GeData(Vector(1, 0, 0)));
    BaseObject* edited = Build(op);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(ColorOf(edited, "C"), Vector(1, 0, 0));
    host::HostLog::ScriptAnswers({GEMB_R::V_YES});
    host::PressButton(op, OXTESSARY_RESTORE_PRESET);
    BaseObject* restored = Build(op);
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, edited);
    EXPECT_EQ(ColorOf(restored, "C"), Vector(0.1, 0.1, 0.09)); // preset 0's own carbon
}

TEST_F(HostRulesTest, ABuildWritesNothingIntoTheDocument)
{
    // A preset switched by a script and a colour edited by the user, built before any execution pass took
    // them: the build shows them without writing them anywhere (the host would report a write, and the test
    // fails on it).
    BaseObject* op = LoadMolecule(kBenzene);
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    doc->ExecutePasses(nullptr, true, false, true, BUILDFLAGS::NONE);
    ASSERT_NE(op->GetCache(), nullptr);
    const ColorPreset preset0 = Data(op)->presets[0], preset2 = Data(op)->presets[2];
    EXPECT_EQ(ColorOf(op->GetCache(), "C"), preset2.carbon);
    EXPECT_EQ(op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), preset0.carbon);

    Set(op, OXTESSARY_PRESET, GeData(Int32(2)));
    Set(op, OXTESSARY_HYDROGEN_COLOR, GeData(Vector(0, 0, 1)));
    doc->ExecutePasses(nullptr, true, false, true, BUILDFLAGS::NONE);
    EXPECT_EQ(ColorOf(op->GetCache(), "H"), Vector(0, 0, 1));
    EXPECT_EQ(Data(op)->presets[2].hydrogen, preset2.hydrogen); // the execution pass takes it, not the build
}

TEST_F(HostRulesTest, AUserBreakLeavesNoPartialMoleculeAndTheNextPassBuildsItWhole)
{
    // 999 atoms: the build looks for a break at its start and every 256 atoms and bonds.
    BaseObject* op = LoadMolecule(testutil::SourcePath("examples/carbon-999.mol"));
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(Data(op)->atoms.GetCount(), 999);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    for (Int64 checks : {0, 1, 3, 4})
    {
        SCOPED_TRACE("break after " + std::to_string(checks) + " checks");
        Set(op, OXTESSARY_SCALE, GeData(100.0 + Float(checks))); // an edit, so the next pass builds
        host::Breaks::After(checks);
        EXPECT_EQ(Build(op), nullptr);
        BaseObject* whole = Build(op);
        ASSERT_NE(whole, nullptr);
        EXPECT_GE(ChildCount(whole), 999 * 2);
    }
    host::Breaks::After(1000000);
    Set(op, OXTESSARY_SCALE, GeData(90.0));
    EXPECT_NE(Build(op), nullptr);
}

TEST_F(HostRulesTest, EverySetParameterReachesTheObjectAsTheUsersDoes)
{
    // A script's SetParameter is followed by the post-set message as the attribute manager's is.
    BaseObject* op = NewMolecule();
    const Vector carbon3 = Data(op)->presets[3].carbon;
    ASSERT_NE(carbon3, op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR));
    ASSERT_TRUE(op->SetParameter(ConstDescID(DescLevel(OXTESSARY_COLOR_SOURCE)), GeData(Int32(1)), DESCFLAGS_SET::NONE));
    ASSERT_TRUE(op->SetParameter(ConstDescID(DescLevel(OXTESSARY_PRESET)), GeData(Int32(3)), DESCFLAGS_SET::NONE));
    EXPECT_EQ(Data(op)->presetIndex, 3);
    EXPECT_EQ(op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), carbon3);
}

// A module copy that has lost its element table after it started.
class HostContextsTest : public testutil::ModuleCopyTest
{
};

TEST_F(HostContextsTest, WhereNoDialogMayOpenTheMessagesGoToTheConsole)
{
    std::filesystem::remove(copy.res / "ptable.csv");
    const std::string kTable = "Tessary could not find or open the file 'ptable.csv'";
    // An object made for rendering, off the main thread.
    BaseObject* clone = nullptr;
    host::OnWorkerThread([&](BaseThread*) { clone = BaseObject::Alloc(testutil::kMoleculeId); });
    EXPECT_EQ(clone, nullptr);
    // A new object where no GUI is allowed.
    host::SetGuiAllowed(false);
    EXPECT_EQ(NewMolecule(), nullptr);
    host::SetGuiAllowed(true);
    EXPECT_TRUE(host::HostLog::Messages().empty());
    const std::vector<std::string> console = host::HostLog::Console();
    ASSERT_EQ(console.size(), 2u);
    for (const std::string& line : console)
        EXPECT_EQ(line.rfind(kTable, 0), 0u) << line;
    // With a GUI, on the main thread, the user sees it.
    EXPECT_EQ(NewMolecule(), nullptr);
    ASSERT_EQ(host::HostLog::Messages().size(), 1u);
    EXPECT_EQ(host::HostLog::Messages()[0].rfind(kTable, 0), 0u);
}

TEST_F(HostContextsTest, TheElementTableIsReadOncePerModuleLoad)
{
    // Clones, undo copies and new objects take the table the module read: a file gone since is no matter.
    BaseObject* op = NewMolecule();
    ASSERT_NE(op, nullptr);
    std::filesystem::remove(copy.res / "ptable.csv");
    BaseObject* clone = nullptr;
    host::OnWorkerThread([&](BaseThread*) { clone = host::Duplicate(op); });
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Data(clone)->elements.GetCount(), 118);
    BaseObject::Free(clone);
    BaseObject* second = NewMolecule();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Data(second)->elements.GetCount(), 118);
    EXPECT_EQ(Data(second)->elements[5].symbol, String("C"));
    EXPECT_TRUE(host::HostLog::Entries().empty());
    // The next load of the module reads it again, and finds it gone.
    host::CloseDocument(doc);
    doc = BaseDocument::Alloc();
    module.Unload();
    ASSERT_TRUE(module.Load(copy.modulePath));
    ASSERT_EQ(module.Start(), 1);
    EXPECT_EQ(NewMolecule(), nullptr);
}

TEST_F(HostContextsTest, ASceneOpenedWithoutGuiReportsAMissingMolfileOnTheConsole)
{
    testutil::TempDir dir;
    const std::string mol = (dir.Path() / "gone.mol").string(), scene = (dir.Path() / "scene.tsc").string();
    std::filesystem::copy_file(kSmall, mol);
    BaseObject* op = LoadMolecule(mol);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(host::SaveScene(doc, scene));
    std::filesystem::remove(mol);
    for (bool gui : {false, true})
    {
        SCOPED_TRACE(gui ? "with GUI" : "without GUI");
        host::HostLog::Clear();
        host::SetGuiAllowed(gui);
        BaseDocument* opened = host::OpenScene(scene);
        host::SetGuiAllowed(true);
        ASSERT_NE(opened, nullptr);
        const std::vector<std::string> expected{"The .sdf file specified does not exist.",
                                                "An error was encountered when loading the molecule definition file."};
        EXPECT_EQ(gui ? host::HostLog::Messages() : host::HostLog::Console(), expected);
        EXPECT_TRUE((gui ? host::HostLog::Console() : host::HostLog::Messages()).empty());
        host::CloseDocument(opened);
    }
}
