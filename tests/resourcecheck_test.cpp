// tessary-resource-check, run as tools/check-vendor-resources.sh runs it over a folder of plug-ins: one line per
// description refused, the count last, and the exit status.
#include "testutil.h"

#include <gtest/gtest.h>

namespace
{
// Writes the three files of the description `name` under plugin/res: a header giving name_A the id
// 1000, the layout `res`, and an empty en-US string table.
void WriteDescription(const testutil::TempDir& dir, const std::string& plugin, const std::string& name,
                      const std::string& res)
{
    const std::string base = plugin + "/res/";
    dir.Write(base + "description/" + name + ".h", "enum { " + name + "_A = 1000 };\n");
    dir.Write(base + "description/" + name + ".res", res);
    dir.Write(base + "strings_en-US/description/" + name + ".str", "STRINGTABLE " + name + "\n{\n}\n");
}

TEST(ResourceCheck, ListsWhatItRefusesAndCountsWhatItLoads)
{
    testutil::TempDir dir;
    // The folder checked is kept apart from the working folder `dir`, so the output names each
    // file relative to `root`.
    const testutil::TempDir root;
    WriteDescription(root, "one", "good", "CONTAINER good\n{\n  NAME good;\n  LONG good_A { MIN 0; }\n}\n");
    // FROB sits on the third line of bad.res, which the expected refusal below names as ":3".
    WriteDescription(root, "one", "bad", "CONTAINER bad\n{\n  LONG bad_A { FROB; }\n}\n");
    WriteDescription(root, "two", "fine", "CONTAINER fine\n{\n  INCLUDE Obase;\n}\n");
    // Without a description folder this plug-in adds nothing, so the total stays 3: good, bad and
    // fine.
    root.Write("three/res/c4d_symbols.h", "enum { IDS_X = 1 };\n"); // a plug-in without descriptions

    testutil::RunResult r = testutil::Run({TESSARY_RESOURCE_CHECK_PATH, root.Path().string()}, dir.Path());
    // One refused description is enough for exit status 1.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string bad = "one/res/description/bad.res";
    // Each refusal line gives the path relative to the checked folder, then the loader's own
    // error, which carries the full path and line.
    const std::string refused =
        bad + ": " + (root.Path() / bad).string() + ":3: 'FROB' is not a setting of LONG\n";
    EXPECT_EQ(r.out, refused + "2 of 3 descriptions loaded\n");

    // With the bad file gone, every description found loads, so the count reads 2 of 2 and the
    // status is 0.
    std::filesystem::remove(root.Path() / "one/res/description/bad.res");
    r = testutil::Run({TESSARY_RESOURCE_CHECK_PATH, root.Path().string()}, dir.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 of 2 descriptions loaded\n");
}

TEST(ResourceCheck, FindingNothingIsAFailure)
{
    testutil::TempDir dir;
    const testutil::RunResult r =
        testutil::Run({TESSARY_RESOURCE_CHECK_PATH, dir.Path().string()}, dir.Path());
    // A folder with no descriptions still fails, printing a "no description" message beside the 0
    // of 0 count.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no description"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 of 0 descriptions loaded\n"), std::string::npos) << r.out;
    // Without a folder argument the status is 2, apart from the 1 of a refusal.
    EXPECT_EQ(testutil::Run({TESSARY_RESOURCE_CHECK_PATH}, dir.Path()).status, 2);
}
} // namespace
