// The command line, run as a user runs it: exit status, standard output and standard error, files written.
#include "pngpicture.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
using Result = testutil::RunResult;

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class CliTest : public ::testing::Test
{
protected:
    Result Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{TESSARY_HOST_PATH, "--module", TESSARY_MODULE_PATH, "--examples",
                                      testutil::SourcePath("examples"), "--out", (dir.Path() / "out").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return testutil::Run(argv, dir.Path());
    }
    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }

    testutil::TempDir dir;
};

const std::string kLoaded = "Velmora Software : Tessary successfully loaded.\n";

// A golden file; zlib reads gzip-compressed ones (the large dumps) and plain ones alike.
std::string ReadGolden(const std::string& path)
{
    std::string text;
    gzFile in = gzopen(path.c_str(), "rb");
    if (in == nullptr)
        return text;
    char buf[1 << 16];
    for (int n; (n = gzread(in, buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    gzclose(in);
    return text;
}

// The first line where two texts differ, with both versions, so a failing golden shows what moved.
std::string FirstDifference(const std::string& want, const std::string& got)
{
    size_t line = 1, start = 0;
    for (size_t i = 0; i < std::min(want.size(), got.size()) && want[i] == got[i]; ++i)
        if (want[i] == '\n')
            ++line, start = i + 1;
    const auto lineAt = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "line " + std::to_string(line) + "\n  golden: " + lineAt(want) + "\n  now:    " + lineAt(got);
}
} // namespace

TEST_F(CliTest, DefaultRunBuildsTheBundledExample)
{
    const Result r = Run({});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Caffeine: 24 atoms, 25 bonds, 100 objects generated in "), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, kLoaded);
    EXPECT_FALSE(testutil::ReadFile(Path("out/caffeine.glb")).empty());
    EXPECT_FALSE(testutil::ReadFile(Path("out/caffeine.png")).empty());
}

TEST_F(CliTest, JsonKeepsStandardOutputForTheDocument)
{
    const Result r = Run({testutil::SourcePath("tests/data/cache/single.mol"), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out.rfind("{\"name\": \"Single\", \"messages\": [], \"console\": [\"Velmora Software : Tessary "
                    "successfully loaded.\"], \"cache\": {",
                    0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("\"name\": \"S\""), std::string::npos);
    EXPECT_NE(r.err.find("Single: 1 atoms, 0 bonds, 2 objects generated in "), std::string::npos) << r.err;
}

// The dump of every bundled example, pinned. To accept a deliberate change, write the new output with
// `tessary-host --module M FILE --json > tests/data/dumps/FILE.json` (gzip -9n the large ones).
TEST_F(CliTest, DumpOfEveryExampleMatchesItsGolden)
{
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples")))
    {
        const std::string name = entry.path().filename().string();
        const std::string golden = testutil::SourcePath("tests/data/dumps/" + name + ".json");
        const std::string want = ReadGolden(std::filesystem::exists(golden) ? golden : golden + ".gz");
        ASSERT_FALSE(want.empty()) << "no golden dump for examples/" << name;
        const Result r = Run({entry.path().string(), "--json"});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(r.out == want) << name << " differs at " << FirstDifference(want, r.out);
        ++examples;
    }
    EXPECT_GT(examples, 0);
}

TEST_F(CliTest, LoadFailuresExitWithTheModulesMessages)
{
    const std::string mol2 = Path("x.mol2"), pdb = Path("x.pdb");
    dir.Write("x.mol2", "x\n");
    dir.Write("x.pdb", "x\n");
    const std::string kError = "An error was encountered when loading the molecule definition file.\n";
    struct Case
    {
        std::string file, err;
    };
    for (const Case& c :
         {Case{Path("missing.mol"), "The .sdf file specified does not exist.\n" + kError}, Case{mol2, kError},
          Case{pdb, "Unrecognised file format, molecule definition file cannot be loaded.\n"}})
    {
        const Result r = Run({c.file});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, kLoaded + c.err) << c.file;
    }
}

TEST_F(CliTest, UsageErrorsGiveOneLineAndStatusTwo)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"--set", "OXTESSARY_NOPE=1"},
                                                                  {"--set-raw", "OXTESSARY_NOPE=1"},
                                                                  {"--set-raw", "OXTESSARY_SCALE"},
                                                                  {"--set", "OXTESSARY_DISPLAY=2.5"},
                                                                  {"--set", "OXTESSARY_SCALE"},
                                                                  {"--set", "=1"},
                                                                  {"--material", "C=1,2"},
                                                                  {"--material", "C"},
                                                                  {"--bogus"},
                                                                  {"a.mol", "b.mol"},
                                                                  {"--glb"},
                                                                  {"--size", "15x600"},
                                                                  {"--size=800x600x"},
                                                                  {"--size", "800"},
                                                                  {"--module", "second"}})
    {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("tessary: ", 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(CliTest, HelpAndVersionNeedNothingElse)
{
    // Without --module, as a user types it; every option ./tessary documents is listed.
    const Result r = testutil::Run({TESSARY_HOST_PATH, "--help"}, dir.Path());
    ASSERT_EQ(r.status, 0);
    const std::string& help = r.out;
    EXPECT_NE(help.find("\nUsage: tessary [OPTIONS] [FILE]\n"), std::string::npos) << help;
    for (const char* option : {"--set NAME=VALUE", "--set-raw NAME=VALUE", "--press NAME", "--answer yes|no",
                               "--material TEXT=R,G,B", "--batch", "--assets", "--json", "--tree", "--describe",
                               "--glb FILE", "--png FILE", "--size WxH", "--save FILE", "--open FILE",
                               "--version", "--module FILE", "--examples DIR", "--out DIR", "Exit status:"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // One value after each option, as the options take them.
    EXPECT_EQ(help.find("=VALUE ..."), std::string::npos) << help;
    EXPECT_EQ(help.find("produced no atoms"), std::string::npos) << help;
    const Result version = testutil::Run({TESSARY_HOST_PATH, "--version"}, dir.Path());
    ASSERT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tessary ", 0), 0u);
}

// The exit statuses the help and the README give: a build of bonds only is a success, a file that cannot be
// written is not.
TEST_F(CliTest, ExitStatusesAreTheDocumentedOnes)
{
    const std::string benzene = testutil::SourcePath("examples/benzene.mol");
    const Result bonds = Run({benzene, "--set", "OXTESSARY_DISPLAY=2"});
    EXPECT_EQ(bonds.status, 0) << bonds.err;
    EXPECT_NE(bonds.out.find("Benzene: 0 atoms, 12 bonds, "), std::string::npos) << bonds.out;
    const Result unwritable = Run({benzene, "--glb", Path("no/such/folder/x.glb")});
    EXPECT_EQ(unwritable.status, 1);
    const Result nothing = Run({benzene, "--set", "OXTESSARY_DISPLAY=1", "--set", "OXTESSARY_SCALE=inf"});
    EXPECT_EQ(nothing.status, 1);
}

TEST_F(CliTest, OptionsTakeTheirValueAfterAnEqualsSign)
{
    const std::string png = Path("eq.png");
    const Result r = Run({"--set=OXTESSARY_DISPLAY=1", testutil::SourcePath("examples/ethanol.mol"),
                          "--png=" + png, "--size=40x30", "--material=O=1,0,0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Ethanol: 9 atoms, 0 bonds, "), std::string::npos) << r.out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    png_image_free(&image);
}

TEST_F(CliTest, SetAppliesEveryValueKindAsAUserEdit)
{
    const Result r = Run({testutil::SourcePath("examples/acetonitrile.mol"), "--describe", "--set",
                          "OXTESSARY_DISPLAY=1", "--set", "20003=12.5", "--set",
                          "OXTESSARY_SHOW_HYDROGEN=false", "--set", "OXTESSARY_NUCLEUS_COLOR=1,0,0.25",
                          "--set", "OXTESSARY_COLOR_SOURCE=1", "--set", "OXTESSARY_PRESET=2", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Atoms only, no hydrogens; the preset change showed preset 2's carbon colour.
    EXPECT_NE(r.err.find("Acetonitrile: 3 atoms, 0 bonds, 4 objects generated in "), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\"min\": [-12.5, -12.5, -12.5], \"max\": [12.5, 12.5, 12.5]"), std::string::npos);
    EXPECT_NE(r.out.find("\"rgb\": [0.09, 0.09, 0.09]"), std::string::npos);
    EXPECT_NE(r.out.find("(20029) = 1.0,0.0,0.25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(20008) = 3.0  (disabled)"), std::string::npos) << r.out; // bonds hidden
}

// A cycle is shown by its label with its number, and set by its label, its value's symbol or its number.
TEST_F(CliTest, CyclesTakeTheirLabelsAndSymbols)
{
    const std::string benzene = testutil::SourcePath("examples/benzene.mol");
    for (const char* value : {"Bonds Only", "bonds only", "OXTESSARY_DISPLAY_BONDS", "2"})
    {
        const Result r = Run({benzene, "--describe", "--set", std::string("OXTESSARY_DISPLAY=") + value});
        ASSERT_EQ(r.status, 0) << value << r.err;
        EXPECT_NE(r.out.find("Show (20006) = Bonds Only (2)\n"), std::string::npos) << value << r.out;
    }
    // A material slot's cycle too.
    const Result slot = Run({benzene, "--describe", "--material", "C=1,0,0", "--set", "15031=Cubic"});
    ASSERT_EQ(slot.status, 0) << slot.err;
    EXPECT_NE(slot.out.find("Projection (15031) = Cubic (3)\n"), std::string::npos) << slot.out;

    for (const char* value : {"Bonds", "OXTESSARY_PRESET", "OXTESSARY_COLOR_SOURCE_PRESET"})
    {
        const Result bad = Run({benzene, "--set", std::string("OXTESSARY_DISPLAY=") + value});
        EXPECT_EQ(bad.status, 2) << value;
        EXPECT_NE(bad.err.find("Atoms and Bonds, Atoms Only, Bonds Only"), std::string::npos) << bad.err;
    }
}

// --set keeps a number within the description's range, as the attribute manager does, and says so; --set-raw
// writes it as a script does, and the object copes.
TEST_F(CliTest, SetKeepsNumbersWithinTheirRange)
{
    const std::string benzene = testutil::SourcePath("examples/benzene.mol");
    struct Case
    {
        std::vector<std::string> args;
        const char* shown;
        bool clamped;
    };
    const Case cases[] = {
        {{"--set", "OXTESSARY_ATOM_SEGMENTS=-5"}, "(20024) = 3\n", true},
        {{"--set", "OXTESSARY_ATOM_SEGMENTS=5000"}, "(20024) = 1000\n", true},
        {{"--set", "OXTESSARY_NUCLEUS_SCALE=1.5"}, "(20027) = 1.0", true},
        {{"--set", "OXTESSARY_SCALE=-1"}, "(20007) = 0.0\n", true},
        {{"--material", "C=1,0,0", "--set", "15028=0"}, "Tiles U (15028) = 0.01\n", true},
        {{"--set", "OXTESSARY_ATOM_SEGMENTS=12"}, "(20024) = 12\n", false},
        {{"--set-raw", "OXTESSARY_ATOM_SEGMENTS=-5"}, "(20024) = -5\n", false},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{benzene, "--describe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args);
        EXPECT_EQ(r.status, 0) << c.args.back() << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.args.back() << r.out;
        EXPECT_EQ(r.err.find("is outside the parameter's range; set to") != std::string::npos, c.clamped) << r.err;
    }
}

// --set-raw sets as a script or an animation track does, without the post-set message, and the execution pass
// follows. A preset chosen so is shown as the message shows it: the colours, the atoms and the next edits belong
// to it, and no preset takes another's colours, before or after a save.
TEST_F(CliTest, SetRawChoosesAPresetAsAScriptDoes)
{
    const std::string acetonitrile = testutil::SourcePath("examples/acetonitrile.mol"); // C, N, H
    const std::string first = Path("first.tsc"), second = Path("second.tsc");
    // The next edit after the switch goes into preset 2, and the atoms show it.
    const Result edited =
        Run({acetonitrile, "--set", "OXTESSARY_COLOR_SOURCE=1", "--set-raw", "OXTESSARY_PRESET=2", "--set",
             "OXTESSARY_NITROGEN_COLOR=0,1,0", "--save", first, "--describe", "--json"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_NE(edited.out.find("(20014) = Cool (2)\n"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("(20016) = 0.09,0.09,0.09\n"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("(20018) = 0.0,1.0,0.0\n"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("\"rgb\": [0.0, 1.0, 0.0]"), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find("\"rgb\": [0.09, 0.09, 0.09]"), std::string::npos) << edited.out;

    // Back to preset 0 after opening: its own colours, not preset 2's.
    const Result back = Run({"--open", first, "--set-raw", "OXTESSARY_PRESET=0", "--save", second, "--describe"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("(20014) = Warm (0)\n"), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("(20016) = 0.1,0.1,0.09\n"), std::string::npos) << back.out;
    EXPECT_NE(back.out.find("(20018) = 0.94,0.65,0.0\n"), std::string::npos) << back.out;

    // And preset 2 still holds the edit.
    const Result again = Run({"--open", second, "--set-raw=OXTESSARY_PRESET=2", "--describe"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("(20018) = 0.0,1.0,0.0\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("(20016) = 0.09,0.09,0.09\n"), std::string::npos) << again.out;
}

// A colour edit followed by preset switches, by a script or the attribute manager, is kept by the preset it was
// made in.
TEST_F(CliTest, AColourEditOutlivesPresetSwitches)
{
    const std::string caffeine = testutil::SourcePath("examples/caffeine.mol");
    for (const char* set : {"--set-raw", "--set"})
    {
        const Result r = Run({caffeine, "--set", "OXTESSARY_COLOR_SOURCE=1", "--set", "OXTESSARY_CARBON_COLOR=1,0,0",
                              set, "OXTESSARY_PRESET=2", set, "OXTESSARY_PRESET=0", "--describe"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("(20016) = 1.0,0.0,0.0\n"), std::string::npos) << set << "\n" << r.out;
    }
}

// A slot count set as a script sets it: the slots get their starting values before they can be edited, and
// what is entered then survives a save.
TEST_F(CliTest, SetRawSlotCountGivesTheSlotsTheirStartingValues)
{
    const std::string scene = Path("slots.tsc");
    const std::string ethanol = testutil::SourcePath("examples/ethanol.mol");
    const Result saved = Run({ethanol, "--set-raw", "OXTESSARY_MATERIAL_COUNT=2", "--set", "15048=2.5", "--save",
                              scene, "--describe"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    for (const char* line : {"Projection (15031) = UVW Mapping (6)\n", "Use Material (15030) = true\n", "Offset U (15026) = 0.0\n",
                             "Offset V (15027) = 0.0\n", "Tiles U (15028) = 1.0\n", "Tiles V (15029) = 1.0\n",
                             "Projection (15051) = UVW Mapping (6)\n", "Tiles U (15048) = 2.5\n"})
        EXPECT_NE(saved.out.find(line), std::string::npos) << line << saved.out;
    const Result opened = Run({"--open", scene, "--describe"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_NE(opened.out.find("Tiles U (15048) = 2.5\n"), std::string::npos) << opened.out;
    EXPECT_NE(opened.out.find("Tiles U (15028) = 1.0\n"), std::string::npos) << opened.out;
}

// Buttons pressed and questions answered as a user does, in order with the edits.
TEST_F(CliTest, PressAndAnswerReachTheButtonsInOrder)
{
    const std::string benzene = testutil::SourcePath("examples/benzene.mol");
    const std::vector<std::string> edit{benzene, "--describe", "--set", "OXTESSARY_COLOR_SOURCE=1", "--set",
                                        "OXTESSARY_CARBON_COLOR=1,0,0"};
    struct Case
    {
        std::vector<std::string> more;
        const char* carbon;
        int slots;
    };
    for (const Case& c : {Case{{"--answer", "yes", "--press", "OXTESSARY_RESTORE_PRESET"}, "0.1,0.1,0.09", 0},
                          Case{{"--answer", "no", "--press", "OXTESSARY_RESTORE_PRESET"}, "1.0,0.0,0.0", 0},
                          Case{{"--press", "OXTESSARY_RESTORE_PRESET"}, "1.0,0.0,0.0", 0}, // no answer is no
                          Case{{"--press", "OXTESSARY_ADD_MATERIAL", "--press=OXTESSARY_ADD_MATERIAL", "--press",
                                "OXTESSARY_REMOVE_MATERIAL"},
                               "1.0,0.0,0.0", 1}})
    {
        std::vector<std::string> args = edit;
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Result r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("(20016) = ") + c.carbon + "\n"), std::string::npos) << r.out;
        // A slot shows its Projection: slot 1 as 15031, slot 2 as 15051.
        EXPECT_EQ(r.out.find("(15031) = ") != std::string::npos, c.slots >= 1) << r.out;
        EXPECT_EQ(r.out.find("(15051) = "), std::string::npos) << r.out;
    }
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--press", "OXTESSARY_SCALE"},
                                                                 {"--press", "OXTESSARY_NOPE"},
                                                                 {"--answer", "maybe"}})
    {
        const Result r = Run(bad);
        EXPECT_EQ(r.status, 2) << bad[1];
        EXPECT_EQ(r.err.rfind("tessary: ", 0), 0u) << r.err;
    }
}

// --assets prints what Save Project with Assets collects: the molfile of an opened scene.
TEST_F(CliTest, AssetsListTheMolfileOfAnOpenedScene)
{
    const std::string mol = dir.Write("mine.mol", testutil::ReadFile(testutil::SourcePath("examples/benzene.mol")));
    const std::string scene = Path("scene.tsc");
    ASSERT_EQ(Run({mol, "--save", scene}).status, 0);
    const Result r = Run({"--open", scene, "--assets"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(mol + "\n", 0), 0u) << r.out;
}

// --batch runs as a command-line render: no dialog may open, so the module's messages go to the console.
TEST_F(CliTest, BatchShowsNoDialog)
{
    const Result missing = Run({Path("missing.mol"), "--batch", "--json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("\"messages\": []"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("\"The .sdf file specified does not exist.\""), std::string::npos) << missing.out;
    EXPECT_EQ(missing.err.find("host error"), std::string::npos) << missing.err;

    // A module whose element table is gone: the object cannot be made, and the console says why.
    const std::filesystem::path built(TESSARY_MODULE_PATH);
    const std::filesystem::path copy = dir.Path() / "plugin";
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file(built, copy / built.filename());
    std::filesystem::copy(built.parent_path() / "res", copy / "res", std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "res" / "ptable.csv");
    const Result table = testutil::Run({TESSARY_HOST_PATH, "--module", (copy / built.filename()).string(),
                                        testutil::SourcePath("examples/benzene.mol"), "--batch"},
                                       dir.Path());
    EXPECT_EQ(table.status, 1);
    EXPECT_NE(table.err.find("Tessary could not find or open the file 'ptable.csv'"), std::string::npos) << table.err;
    EXPECT_EQ(table.err.find("host error"), std::string::npos) << table.err;

    const Result about = Run({testutil::SourcePath("examples/benzene.mol"), "--batch", "--press", "OXTESSARY_ABOUT",
                              "--press", "OXTESSARY_RESTORE_PRESET", "--json"});
    EXPECT_EQ(about.status, 0) << about.err;
    EXPECT_NE(about.out.find("\"messages\": []"), std::string::npos) << about.out;
    EXPECT_NE(about.out.find("answered no"), std::string::npos) << about.out;
}

// Atoms of the file that are left out are counted with their reason; the others are built where they belong.
TEST_F(CliTest, LeftOutAtomsAreCountedWithTheirReason)
{
    const std::string atoms = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "   1.0e308    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "    1.0000    1.0000    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "    2.0000    0.0000    0.0000 Xx  0  0  0  0  0  0  0  0  0  0  0  0\n";
    const std::string v2000 = dir.Write("absurd.mol", "Absurd\n\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n" +
                                                          atoms + "  1  2  1  0\n  1  3  1  0\n  1  4  1  0\nM  END\n");
    const std::string v3000 = dir.Write("query.mol", "Query\n\n\n  0  0  0     0  0            999 V3000\n"
                                                     "M  V30 BEGIN CTAB\nM  V30 COUNTS 4 0 0 0 0\nM  V30 BEGIN ATOM\n"
                                                     "M  V30 1 C 0 0 0 0\nM  V30 2 NOT [N,O] 1 0 0 0\n"
                                                     "M  V30 3 Q 2 0 0 0\nM  V30 4 N inf 0 -\nM  V30 0 0\n"
                                                     "M  V30 END ATOM\nM  V30 END CTAB\nM  END\n");
    const std::string sound = testutil::SourcePath("examples/ethanol.mol");
    struct Case
    {
        std::string file;
        std::vector<std::string> more;
        int status;
        std::string said; // the module's console line; empty: nothing is said
        std::string summary;
    };
    const Case cases[] = {
        {v2000, {}, 0,
         "Absurd: 2 of 4 atoms of the file left out, with their bonds: 1 with an unknown element symbol (Xx), 1 "
         "whose coordinates cannot be placed (not finite numbers, or not once scaled by 100)\n",
         "Absurd: 2 atoms, 1 bonds, "},
        // Scaled down, the coordinate has its place.
        {v2000, {"--set", "OXTESSARY_SCALE=1e-10"}, 0,
         "Absurd: 1 of 4 atoms of the file left out, with its bonds: 1 with an unknown element symbol (Xx)\n",
         "Absurd: 3 atoms, 2 bonds, "},
        {v3000, {}, 0,
         "Query: 3 of 4 atoms of the file left out, with their bonds: 2 with an unknown element symbol (NOT, Q), 1 "
         "whose coordinates cannot be placed (not finite numbers, or not once scaled by 100)\n",
         "Query: 1 atoms, 0 bonds, "},
        // Nothing built: the status says so, and the line says why.
        {v2000, {"--set", "OXTESSARY_SCALE=inf"}, 1,
         "Absurd: 4 of 4 atoms of the file left out, with their bonds: 1 with an unknown element symbol (Xx), 3 "
         "whose coordinates cannot be placed (not finite numbers, or not once scaled by inf)\n",
         "Absurd: 0 atoms, 0 bonds, "},
        {sound, {}, 0, "", "Ethanol: 9 atoms, 8 bonds, "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{c.file};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Result r = Run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // The module says it once, on the console, when it loads the file.
        EXPECT_EQ(r.err, kLoaded + c.said);
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, MaterialSlotTexturesItsElement)
{
    const Result r = Run({testutil::SourcePath("examples/ethanol.mol"), "--material", "O=1,0,0", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"type\": 5616, \"material\": \"O\", \"params\": {\"1004\": 6"), std::string::npos)
        << r.out;
}

// Slots are added after the static layout, yet shown inside their group, as the attribute manager shows them.
TEST_F(CliTest, DescribeShowsMaterialSlotsInsideTheirGroup)
{
    const Result r = Run({testutil::SourcePath("examples/ethanol.mol"), "--material", "O=1,0,0", "--describe"});
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t materials = r.out.find("[Materials]\n");
    const size_t slot = r.out.find("  [Material]\n    Material (15024) = -> O\n");
    const size_t about = r.out.find("[About]\n");
    ASSERT_NE(materials, std::string::npos) << r.out;
    ASSERT_NE(slot, std::string::npos) << r.out;
    EXPECT_LT(materials, slot);
    EXPECT_LT(slot, about) << r.out;
}

TEST_F(CliTest, SaveAndOpenRoundTrip)
{
    const std::string scene = Path("scene.tsc");
    const Result saved = Run({testutil::SourcePath("examples/benzene.mol"), "--set", "OXTESSARY_SCALE=20",
                              "--save", scene, "--json"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Result opened = Run({"--open", scene, "--json"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
}

// V3000 files as a user names them: more atoms than V2000 can count, and a table cut short, which builds what
// was read; a table with nothing read builds nothing and says so in the status.
TEST_F(CliTest, V3000FilesBuildWhatTheyHold)
{
    struct Case
    {
        const char* file;
        int status;
        const char* summary;
    };
    const Case cases[] = {
        {"tests/data/rdkit/peptide-1023-atoms-v3000-2d.mol", 0,
         "(Lys-Glu-Tyr-Ser-Val)12 zwitterion: 1023 atoms, 1034 bonds, 4126 objects generated in "},
        {"tests/data/sdf/v3000/bad/truncated-in-bond-line.mol", 0,
         "truncated: 4 atoms, 2 bonds, 11 objects "},
        {"tests/data/sdf/v3000/bad/begin-ctab-missing.mol", 1,
         "begin-ctab-missing: 0 atoms, 0 bonds, 1 objects "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Result r = Run({testutil::SourcePath(c.file)});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
        EXPECT_EQ(r.err, kLoaded); // no message box: the reads succeeded
    }
}

TEST_F(CliTest, GlbPassesTheValidatorAndThePreviewHasItsSize)
{
    const std::string glb = Path("m.glb"), png = Path("m.png");
    const Result r =
        Run({testutil::SourcePath("examples/aspirin.mol"), "--glb", glb, "--png", png, "--size", "320x200"});
    ASSERT_EQ(r.status, 0) << r.err;
    testutil::Picture picture;
    ASSERT_TRUE(testutil::ReadPng(png, &picture));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_GT(testutil::ColourCount(picture), 200u); // shaded balls, not a blank picture

    const std::string validator = testutil::SourcePath("tools/gltf-validator/validate.mjs");
    if (!std::filesystem::exists(testutil::SourcePath("tools/gltf-validator/node_modules")))
        GTEST_SKIP() << "the glTF validator is not installed (./run-tests installs it)";
    EXPECT_EQ(std::system(("node " + Quote(validator) + " " + Quote(glb) + " >/dev/null").c_str()), 0);
}
