// What the object does with each message the host sends it, and what it leaves alone, through the module file.
#include "modulefixture.h"
#include "resource.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <fstream>

using namespace cinema;
using testutil::Data;

namespace
{
// Benzene has 12 atoms against the 4 in small.mol, so the atom count shows which file was read
// last.
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol");     // 12 atoms
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol"); // 4 atoms, 3 bonds
// A header row, a units row and two elements, so a reload of this table gives 2 elements where the
// full table gives 118.
const std::string kShortTable = "symbol,color,r1,r2,r3\n-,RRGGBB,pm,pm,pm\nH,FFFFFF,1,2,3\nHe,D9FFFF,1,2,3\n";

// Reads the ids from hydrogen's colour to the other colour in turn. Those ids must be consecutive
// and in the same order that PresetColors lists.
std::vector<Vector> ShownColors(const BaseObject* op)
{
    std::vector<Vector> out;
    for (Int32 id = OXTESSARY_HYDROGEN_COLOR; id <= OXTESSARY_OTHER_COLOR; ++id)
        out.push_back(op->GetDataInstance()->GetVector(id));
    return out;
}

std::vector<Vector> PresetColors(const ColorPreset& p)
{
    return {p.hydrogen, p.carbon, p.oxygen, p.nitrogen, p.other};
}
} // namespace

// A module copy whose element table the tests can change after the objects were made.
class MessagesTest : public testutil::ModuleCopyTest
{
protected:
    // Objects made earlier keep the table they loaded. Only a reload sees this shorter file.
    void ShortenTheTable() { std::ofstream(copy.res / "ptable.csv") << kShortTable; }

    // A molecule loaded from a file of its own, which ReplaceTheFile changes behind its back: only a read of the
    // file sees the change.
    BaseObject* LoadFromItsOwnFile()
    {
        // Overwriting lets every round of a loop reuse the same path.
        std::filesystem::copy_file(kBenzene, file, std::filesystem::copy_options::overwrite_existing);
        return LoadMolecule(file);
    }

    void ReplaceTheFile()
    {
        std::filesystem::copy_file(kSmall, file, std::filesystem::copy_options::overwrite_existing);
    }

    testutil::TempDir dir;
    // dir is declared before file, and members are initialized in declaration order, so dir
    // already exists when file's path is built from it.
    const std::string file = (dir.Path() / "molecule.mol").string();
};

TEST_F(MessagesTest, ParameterSetRows)
{
    struct Case
    {
        const char* what;
        Int32 id;
        GeData value;
        bool reloadsTable, showsPreset;
    };
    // Only the colour source reloads the table, and only the preset shows preset colours. The
    // other rows must change nothing beyond the container.
    const Case cases[] = {
        {"colour source", OXTESSARY_COLOR_SOURCE, GeData(Int32(1)), true, false},
        {"preset", OXTESSARY_PRESET, GeData(Int32(3)), false, true},
        {"display", OXTESSARY_DISPLAY, GeData(Int32(1)), false, false},
        {"a preset colour", OXTESSARY_HYDROGEN_COLOR, GeData(Vector(0.1, 0.2, 0.3)), false, false},
        {"the slot count", OXTESSARY_MATERIAL_COUNT, GeData(Int32(2)), false, false},
        {"the file", OXTESSARY_FILE, GeData(Filename(kSmall.c_str())), false, false},
        {"a slot's symbol", OXTESSARY_MATERIAL_SYMBOL, GeData(String("C")), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The full table is restored first, because the previous round left it shortened.
        std::filesystem::copy_file(testutil::SourcePath("res/ptable.csv"), copy.res / "ptable.csv",
                                   std::filesystem::copy_options::overwrite_existing);
        BaseObject* op = NewMolecule();
        ASSERT_NE(op, nullptr);
        ShortenTheTable(); // only a reload can see it
        const std::vector<Vector> shown = ShownColors(op);
        const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
        // Only the messages caused by the one Set below are recorded.
        host::NodeMessages::Clear();

        Set(op, c.id, c.value);

        // Every edit writes the container, which makes the object dirty; the object adds an update only for the
        // two parameters it answers.
        const bool answers = c.reloadsTable || c.showsPreset;
        EXPECT_GT(op->GetDirty(DIRTYFLAGS::DATA), dirty);
        const std::vector<Int32> sent = answers ? std::vector<Int32>{MSG_DESCRIPTION_POSTSETPARAMETER, MSG_UPDATE}
                                                : std::vector<Int32>{MSG_DESCRIPTION_POSTSETPARAMETER};
        EXPECT_EQ(host::NodeMessages::TypesFor(op), sent);
        // A reload reads the shortened table, so 2 elements. Without a reload the 118 loaded at
        // creation remain.
        EXPECT_EQ(Data(op)->elements.GetCount(), c.reloadsTable ? 2 : 118);
        EXPECT_EQ(Data(op)->colorSource, c.reloadsTable ? 1 : 0);
        EXPECT_EQ(Data(op)->presetIndex, c.showsPreset ? 3 : 0);
        if (c.showsPreset)
        {
            EXPECT_EQ(ShownColors(op), PresetColors(Data(op)->presets[3]));
        }
        else if (c.id != OXTESSARY_HYDROGEN_COLOR)
        {
            EXPECT_EQ(ShownColors(op), shown);
        }
        // No set loads anything. Setting the slot count to 2 leaves the object's count at 0, and
        // setting the file to small.mol leaves 0 atoms.
        EXPECT_EQ(Data(op)->materialSlotCount, 0);
        EXPECT_EQ(Data(op)->atoms.GetCount(), 0);
        EXPECT_TRUE(host::HostLog::Entries().empty());
    }
}

TEST_F(MessagesTest, OnlyTheOneLevelIdOfAParameterCounts)
{
    // A set of a part of the colour source (an id of two levels) is not a set of the colour source.
    BaseObject* op = NewMolecule();
    ShortenTheTable();
    op->GetDataInstance()->SetInt32(OXTESSARY_COLOR_SOURCE, 1);
    op->GetDataInstance()->SetInt32(OXTESSARY_PRESET, 2);
    host::NodeMessages::Clear();
    for (Int32 id : {OXTESSARY_COLOR_SOURCE, OXTESSARY_PRESET})
    {
        // The first level is the parameter's id and a second level of 1 is added, which makes the
        // id of a part.
        const DescID part = CreateDescID(DescLevel(id, DTYPE_LONG, 0), DescLevel(1, DTYPE_LONG, 0));
        DescriptionPostSetValue post;
        post.descid = &part;
        // The message is handled and answered true, but the object does nothing with it.
        EXPECT_TRUE(op->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &post));
    }
    // The container holds colour source 1 and preset 2 and the table is shortened, yet the object
    // still has its 118 elements and source and preset 0.
    EXPECT_EQ(Data(op)->elements.GetCount(), 118);
    EXPECT_EQ(Data(op)->colorSource, 0);
    EXPECT_EQ(Data(op)->presetIndex, 0);
    EXPECT_EQ(host::NodeMessages::TypesFor(op),
              (std::vector<Int32>{MSG_DESCRIPTION_POSTSETPARAMETER, MSG_DESCRIPTION_POSTSETPARAMETER}));
}

TEST_F(MessagesTest, DocumentEventRows)
{
    struct Case
    {
        Int32 kind;
        bool reads;
    };
    // Only load and merge read the file again. The other kinds, 0, -1001, and even the message id
    // used as a kind, do nothing.
    const Case cases[] = {{MSG_DOCUMENTINFO_TYPE_LOAD, true},
                          {MSG_DOCUMENTINFO_TYPE_MERGE, true},
                          {MSG_DOCUMENTINFO_TYPE_SETACTIVE, false},
                          {MSG_DOCUMENTINFO_TYPE_SAVE_BEFORE, false},
                          {MSG_DOCUMENTINFO_TYPE_SAVE_AFTER, false},
                          {MSG_DOCUMENTINFO_TYPE_REMOVE, false},
                          {0, false},
                          {-1001, false},
                          {MSG_DOCUMENTINFO, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        BaseObject* op = LoadFromItsOwnFile();
        ASSERT_NE(op, nullptr);
        ASSERT_EQ(Data(op)->atoms.GetCount(), 12);
        // What only a read of the file and of the stored slot count can see.
        ReplaceTheFile();
        // The stored slot count of 2 and the new name are seen only if the object reads its
        // container and file again.
        op->GetDataInstance()->SetInt32(OXTESSARY_MATERIAL_COUNT, 2);
        op->SetName(String("Renamed"));
        const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
        host::NodeMessages::Clear();

        DocumentInfoData info;
        info.type = c.kind;
        info.doc = doc;
        EXPECT_TRUE(op->Message(MSG_DOCUMENTINFO, &info));

        // A read takes in small.mol, so 4 atoms, 2 slots and the molecule's name; otherwise the
        // earlier values stay.
        EXPECT_EQ(Data(op)->atoms.GetCount(), c.reads ? 4 : 12);
        EXPECT_EQ(Data(op)->materialSlotCount, c.reads ? 2 : 0);
        EXPECT_EQ(op->GetName(), String(c.reads ? "Small" : "Renamed"));
        // Named from the file and marked dirty for the rebuild; any other event changes nothing.
        if (c.reads)
            EXPECT_GT(op->GetDirty(DIRTYFLAGS::DATA), dirty);
        else
            EXPECT_EQ(op->GetDirty(DIRTYFLAGS::DATA), dirty);
        const std::vector<Int32> heard = c.reads ? std::vector<Int32>{MSG_DOCUMENTINFO, MSG_UPDATE}
                                                 : std::vector<Int32>{MSG_DOCUMENTINFO};
        EXPECT_EQ(host::NodeMessages::TypesFor(op), heard);
        EXPECT_TRUE(host::HostLog::Entries().empty());
    }
}

TEST_F(MessagesTest, ButtonRows)
{
    std::map<Int32, String> strings;
    ASSERT_TRUE(host::LoadStringTable(Filename(copy.res.string().c_str()), strings, nullptr));
    ASSERT_TRUE(strings.count(50002));
    // The About box must show string 50002 from the module's own string table, which must not be
    // empty.
    const std::string about(host::TextOf(strings[50002]));
    ASSERT_FALSE(about.empty());
    struct Case
    {
        const char* what;
        Int32 id;
        std::vector<Int32> sent; // after the command itself
        std::vector<std::string> boxes;
        Int32 flags;
        Int32 slots;
        bool writes; // the container, which makes the object dirty
    };
    const Case cases[] = {
        {"about", OXTESSARY_ABOUT, {}, {about}, 48, 0, false},
        {"restore, answered yes", OXTESSARY_RESTORE_PRESET, {},
         {"Are you sure you want to restore this preset to its default colors?"}, 36, 0, true},
        {"add", OXTESSARY_ADD_MATERIAL, {MSG_CHANGE}, {}, 0, 1, true},
        {"remove with no slot", OXTESSARY_REMOVE_MATERIAL, {}, {}, 0, 0, false},
        {"a parameter that is no button", OXTESSARY_DISPLAY, {}, {}, 0, 0, false},
        {"the file parameter", OXTESSARY_FILE, {}, {}, 0, 0, false},
        {"an unused id", 20021, {}, {}, 0, 0, false},
        {"a slot's group", OXTESSARY_MATERIAL_GROUP, {}, {}, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BaseObject* op = NewMolecule();
        Set(op, OXTESSARY_FILE, GeData(Filename(kSmall.c_str())));
        const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
        host::HostLog::Clear();
        // The restore button asks for confirmation, and the scripted answer yes lets it write the
        // colours back.
        host::HostLog::ScriptAnswers({GEMB_R::V_YES});
        host::NodeMessages::Clear();
        // Pressing sends MSG_DESCRIPTION_COMMAND. Adding a slot also sends MSG_CHANGE. No other
        // button sends anything more.
        host::PressButton(op, c.id);
        std::vector<Int32> sent{MSG_DESCRIPTION_COMMAND};
        sent.insert(sent.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(host::NodeMessages::TypesFor(op), sent);
        EXPECT_EQ(host::HostLog::Messages(), c.boxes);
        for (const auto& e : host::HostLog::Entries())
            EXPECT_EQ(e.flags, c.flags);
        // A write to the container raises the dirty count, so writes is checked as whether the
        // count moved.
        EXPECT_EQ(op->GetDirty(DIRTYFLAGS::DATA) != dirty, c.writes);
        EXPECT_EQ(Data(op)->materialSlotCount, c.slots);
        EXPECT_EQ(op->GetDataInstance()->GetInt32(OXTESSARY_MATERIAL_COUNT), c.slots);
        EXPECT_EQ(Data(op)->atoms.GetCount(), 0); // only the load button reads the file
    }
}

TEST_F(MessagesTest, OtherMessagesAndMissingDataChangeNothing)
{
    BaseObject* op = LoadMolecule(kSmall);
    ASSERT_NE(op, nullptr);
    const UInt32 dirty = op->GetDirty(DIRTYFLAGS::DATA);
    host::HostLog::Clear();
    host::NodeMessages::Clear();
    // Each type is sent with no data. Each must be answered true and change nothing.
    for (Int32 type : {Int32(MSG_UPDATE), Int32(MSG_CHANGE), 12345, -1, Int32(MSG_DESCRIPTION_COMMAND),
                       Int32(MSG_DESCRIPTION_POSTSETPARAMETER), Int32(MSG_DOCUMENTINFO)})
        EXPECT_TRUE(op->Message(type, nullptr)) << type;
    DescriptionPostSetValue noId; // a set message without its id
    EXPECT_TRUE(op->Message(MSG_DESCRIPTION_POSTSETPARAMETER, &noId));
    EXPECT_EQ(op->GetDirty(DIRTYFLAGS::DATA), dirty);
    EXPECT_EQ(Data(op)->atoms.GetCount(), 4);
    EXPECT_EQ(Data(op)->elements.GetCount(), 118);
    EXPECT_TRUE(host::HostLog::Entries().empty());
    // Seven messages without data and one without an id make eight, all sent by the test.
    EXPECT_EQ(host::NodeMessages::TypesFor(op).size(), 8u); // only those sent here: the object sent none
}

TEST_F(MessagesTest, GeneratedObjectsHearTheirUpdate)
{
    // Each atom sphere and each bond sweep is told once that it is complete, as are the splines of a sweep;
    // nuclei and the root are not.
    // A sweep hears first of its two caps being set, as every node hears of its SetParameter.
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    host::NodeMessages::Clear();
    // small.mol has 4 atoms and 3 bonds, so with nuclei on the build makes 4 spheres, 4 nuclei and
    // 3 sweeps.
    BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    // The root is never sent a message.
    EXPECT_TRUE(host::NodeMessages::TypesFor(root).empty());
    int spheres = 0, sweeps = 0, nuclei = 0;
    for (BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        const bool nucleus = std::string(host::TextOf(c->GetName())).find("nucleus") != std::string::npos;
        const std::vector<Int32> heard = host::NodeMessages::TypesFor(c);
        const std::vector<Int32> expected =
            nucleus ? std::vector<Int32>{}
            : c->GetType() == Osweep
                ? std::vector<Int32>{MSG_DESCRIPTION_POSTSETPARAMETER, MSG_DESCRIPTION_POSTSETPARAMETER, MSG_UPDATE}
                : std::vector<Int32>{MSG_UPDATE};
        EXPECT_EQ(heard, expected) << host::TextOf(c->GetName());
        nuclei += nucleus;
        // Polygon children that are not nuclei count as spheres. Nuclei are told by their name.
        spheres += !nucleus && c->GetType() == Opolygon;
        sweeps += c->GetType() == Osweep;
        // A sweep's profile and path are told that their points were written.
        for (BaseObject* part = c->GetDown(); part != nullptr; part = part->GetNext())
            EXPECT_EQ(host::NodeMessages::TypesFor(part), std::vector<Int32>{MSG_UPDATE});
    }
    EXPECT_EQ(spheres, 4);
    EXPECT_EQ(nuclei, 4);
    EXPECT_EQ(sweeps, 3);
}

TEST_F(MessagesTest, MergingASceneReadsOnlyTheMergedMolecules)
{
    BaseObject* op = LoadFromItsOwnFile();
    ASSERT_EQ(Data(op)->atoms.GetCount(), 12);
    const std::string scene = (dir.Path() / "scene.tsc").string();
    // The saved scene holds the molecule with its file path. The file is replaced afterwards, so
    // only an object that reads it again gets 4 atoms.
    ASSERT_TRUE(host::SaveScene(doc, scene));
    ReplaceTheFile();
    host::NodeMessages::Clear();

    ASSERT_TRUE(host::MergeScene(doc, scene));
    ASSERT_EQ(doc->GetFirstObject(), op);
    BaseObject* merged = op->GetNext(); // merged objects come after those already there
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Data(merged)->atoms.GetCount(), 4);
    // Only the merged copy hears the merge and reads the file. The molecule already there hears
    // nothing and keeps 12 atoms.
    EXPECT_EQ(host::NodeMessages::TypesFor(merged), (std::vector<Int32>{MSG_DOCUMENTINFO, MSG_UPDATE}));
    EXPECT_EQ(Data(op)->atoms.GetCount(), 12);
    EXPECT_TRUE(host::NodeMessages::TypesFor(op).empty());

    const std::string missing = (dir.Path() / "missing.tsc").string();
    std::string error;
    // A missing scene fails, reports the path it could not open and adds no object.
    EXPECT_FALSE(host::MergeScene(doc, missing, &error));
    EXPECT_EQ(error, "cannot open " + missing);
    EXPECT_EQ(merged->GetNext(), nullptr);
}

TEST_F(MessagesTest, ACutShortSceneFailsWithAReason)
{
    // This test writes into a directory of its own, separate from the fixture's.
    testutil::TempDir dir;
    BaseObject* op = LoadMolecule(kBenzene);
    ASSERT_EQ(Data(op)->atoms.GetCount(), 12);
    const std::string scene = (dir.Path() / "scene.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));
    std::ifstream in(scene, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string cut = (dir.Path() / "cut.tsc").string();
    // Every proper prefix of the saved bytes, from the empty file up to one byte short, must fail
    // to open and give a reason.
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(bytes.size()));
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(length));
        std::string error;
        BaseDocument* opened = host::OpenScene(cut, &error);
        EXPECT_EQ(opened, nullptr);
        EXPECT_FALSE(error.empty());
        // A prefix that opens anyway is closed so that its document does not outlive the round.
        if (opened != nullptr) host::CloseDocument(opened);
    }
}

TEST_F(MessagesTest, SavingAndClosingLeaveTheMoleculeAlone)
{
    // The host tells the objects of a document when it is saved, opened and closed; only opening reads the
    // molecule file again.
    BaseObject* op = LoadFromItsOwnFile();
    ASSERT_EQ(Data(op)->atoms.GetCount(), 12);
    ReplaceTheFile();
    const std::string scene = (dir.Path() / "scene.tsc").string();
    host::NodeMessages::Clear();
    // Saving sends the molecule two document messages and no update, and it keeps its 12 atoms
    // though the file now holds 4.
    ASSERT_TRUE(host::SaveScene(doc, scene));
    EXPECT_EQ(host::NodeMessages::TypesFor(op), (std::vector<Int32>{MSG_DOCUMENTINFO, MSG_DOCUMENTINFO}));
    EXPECT_EQ(Data(op)->atoms.GetCount(), 12);

    // Opening reads the file again: the reopened molecule gets 4 atoms and hears document info, an
    // update, then document info.
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    BaseObject* reopened = opened->GetFirstObject();
    EXPECT_EQ(Data(reopened)->atoms.GetCount(), 4);
    EXPECT_EQ(host::NodeMessages::TypesFor(reopened),
              (std::vector<Int32>{MSG_DOCUMENTINFO, MSG_UPDATE, MSG_DOCUMENTINFO}));

    // With the file gone, any read would show the reader's messages.
    std::filesystem::remove(file);
    // Both documents must still save with the file gone, since saving does not read it.
    ASSERT_TRUE(host::SaveScene(opened, scene));
    ASSERT_TRUE(host::SaveScene(doc, scene));
    // CloseDocument is expected to clear the pointer it is given, as the next check shows.
    host::CloseDocument(opened);
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(host::HostLog::Entries().empty());
    EXPECT_EQ(Data(op)->atoms.GetCount(), 12);
}
