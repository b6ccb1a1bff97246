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
    for (const char* option : {"--set NAME=VALUE", "--material TEXT=R,G,B", "--json", "--tree", "--describe",
                               "--glb FILE", "--png FILE", "--size WxH", "--save FILE", "--open FILE",
                               "--version", "--module FILE", "--examples DIR", "--out DIR", "Exit status:"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    const Result version = testutil::Run({TESSARY_HOST_PATH, "--version"}, dir.Path());
    ASSERT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tessary ", 0), 0u);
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
    EXPECT_NE(r.out.find("\"1110\": 12.5"), std::string::npos);
    EXPECT_NE(r.out.find("\"rgb\": [0.09, 0.09, 0.09]"), std::string::npos);
    EXPECT_NE(r.out.find("(20029) = 1.0,0.0,0.25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(20008) = 3.0  (disabled)"), std::string::npos) << r.out; // bonds hidden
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
