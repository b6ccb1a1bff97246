// Build As on the command line: the tree, the summary and the parameters as the user sees them.
#include "testutil.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a fresh temporary directory, which Run uses as the working directory for the host
// process.
class CliInstancesTest : public ::testing::Test
{
protected:
    // Tests pass only the molecule file and its options; the host path and its --module option are
    // put in front here. The result carries the exit status, standard output and standard error.
    testutil::RunResult Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{TESSARY_HOST_PATH, "--module", TESSARY_MODULE_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        return testutil::Run(argv, dir.Path());
    }

    // The summary line: name, atoms, bonds and objects, without the time it took.
    static std::string Summary(const std::string& out)
    {
        const size_t at = out.find("Caffeine: ");
        // If "Caffeine: " is absent, this returns an empty string, so the comparison fails with a
        // readable value. Example: "Caffeine: 24 atoms, 25 bonds, 18 objects generated in 3 ms"
        // yields "Caffeine: 24 atoms, 25 bonds, 18 objects". If " generated in" is missing, substr
        // runs to the end of the output.
        return at == std::string::npos ? std::string() : out.substr(at, out.find(" generated in", at) - at);
    }

    testutil::TempDir dir;
    const std::string caffeine = testutil::SourcePath("examples/caffeine.mol");
};

TEST_F(CliInstancesTest, TheTreeShowsEachInstanceObjectWithItsCountAndTheHiddenReferences)
{
    const testutil::RunResult r = Run({caffeine, "--set", "OXTESSARY_BUILD_AS=Instances", "--tree"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each expected line includes its surrounding newlines and indentation, so the object's depth
    // in the tree is checked as well as its name.
    for (const char* line : {"\n  Instance \"H\" (10 of \"H\")\n", "\n  Instance \"C\" (8 of \"C\")\n",
                             "\n  Instance \"Single Bonds\" (21 of \"Single Bonds\")\n",
                             "\n  Instance \"Double Bonds\" (4 of \"Double Bonds\")\n",
                             "\n  Null \"References\" (hidden)\n    Polygon \"H\"\n",
                             "\n    Sweep \"Double Bonds\"\n      Spline\n      Spline\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The same atoms and bonds as the objects build, in fewer objects.
    EXPECT_EQ(Summary(r.out), "Caffeine: 24 atoms, 25 bonds, 18 objects");
    const testutil::RunResult objects = Run({caffeine, "--set", "OXTESSARY_BUILD_AS=Objects"});
    EXPECT_EQ(Summary(objects.out), "Caffeine: 24 atoms, 25 bonds, 100 objects");
    // With no --set, Automatic applies; caffeine's 24 atoms are far below the 5,000-atom
    // threshold, so the count must equal the Objects build.
    const testutil::RunResult automatic = Run({caffeine});
    EXPECT_EQ(Summary(automatic.out), Summary(objects.out));
}

TEST_F(CliInstancesTest, TheParameterShowsItsChoicesAndTakesThemByLabelSymbolOrNumber)
{
    const testutil::RunResult r = Run({caffeine, "--describe"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Build As (20100) = Automatic (Instances above 5,000 Atoms) (0)\n"),
              std::string::npos)
        << r.out;
    // A lower-case label, the value's symbol and the plain number must all select choice 2.
    for (const char* value : {"instances", "OXTESSARY_BUILD_AS_INSTANCES", "2"})
    {
        const testutil::RunResult set =
            Run({caffeine, "--set", std::string("OXTESSARY_BUILD_AS=") + value, "--describe"});
        EXPECT_NE(set.out.find("Build As (20100) = Instances (2)\n"), std::string::npos) << value << "\n"
                                                                                         << set.out;
    }
    // An unknown label is a usage error with status 2, and the message lists every label in order.
    const testutil::RunResult wrong = Run({caffeine, "--set", "OXTESSARY_BUILD_AS=Spheres"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("Automatic (Instances above 5,000 Atoms), Objects, Instances"),
              std::string::npos)
        << wrong.err;
}

TEST_F(CliInstancesTest, TheJsonDumpShowsInstancesInBrief)
{
    const testutil::RunResult r = Run({caffeine, "--set", "OXTESSARY_BUILD_AS=Instances", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The match stops at "min": [, so the bounds that follow are not pinned.
    EXPECT_NE(r.out.find("\"instances\": {\"mode\": 2, \"reference\": {\"name\": \"N\", \"type\": 5100}, "
                         "\"matrices\": \"local\", \"count\": 4, \"colors\": 0, \"min\": ["),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"visibility\": {\"editor\": 1, \"render\": 1}"), std::string::npos);
}
} // namespace
