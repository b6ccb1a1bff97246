// The script that makes the user guide's pictures (tools/make_guide_pictures.sh), run as a maintainer runs it
// against the built command line and module: the pictures it writes are decoded and compared with each other,
// and the guide is checked to show exactly the pictures the script makes.
#include "pngpicture.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

using Result = testutil::RunResult;

// Runs the script with args, standard output and error into files of dir.
Result RunScript(const fs::path& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"/bin/bash", testutil::SourcePath("tools/make_guide_pictures.sh")};
    argv.insert(argv.end(), args.begin(), args.end());
    return testutil::Run(argv, dir);
}

std::vector<std::string> HostArgs()
{
    return {"--host", TESSARY_HOST_PATH, "--module", TESSARY_MODULE_PATH};
}

using testutil::Picture;
using testutil::ReadPng;

double DifferentPixelShare(const Picture& a, const Picture& b)
{
    size_t different = 0;
    for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
        different += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return double(different) / double(a.rgb.size() / 3);
}

std::set<std::string> Lines(const std::string& text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}
} // namespace

// Each pair differs in one setting only, so a setting that did not reach the picture shows as equal pictures.
TEST(GuidePictures, SubsetComesOutAsDecodablePicturesThatShowTheirSetting)
{
    const testutil::TempDir dir;
    const fs::path out = dir.Path() / "pictures";
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"show-all", "show-bonds"},         // Show
        {"hydrogen-on", "hydrogen-off"},    // Show Hydrogen Atoms
        {"preset-warm", "preset-cool"},     // Preset
        {"bond-aromatic", "material-bond"}, // a material slot for aromatic bonds
    };
    std::string only;
    std::set<std::string> expected;
    for (const auto& [a, b] : pairs)
    {
        only += (only.empty() ? "" : ",") + a + "," + b;
        expected.insert(a + ".png");
        expected.insert(b + ".png");
    }
    std::vector<std::string> args = HostArgs();
    args.insert(args.end(), {"--out", out.string(), "--only", only, "--size", "160x120"});
    const Result r = RunScript(dir.Path(), args);
    ASSERT_EQ(r.status, 0) << r.err;

    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected); // the subset and nothing else

    for (const auto& [a, b] : pairs)
    {
        Picture pa, pb;
        ASSERT_TRUE(ReadPng(out / (a + ".png"), &pa));
        ASSERT_TRUE(ReadPng(out / (b + ".png"), &pb));
        for (const Picture* p : {&pa, &pb})
        {
            EXPECT_EQ(p->width, 160);
            EXPECT_EQ(p->height, 120);
            EXPECT_GT(testutil::ColourCount(*p), 50u) << a << " / " << b << ": a blank picture";
        }
        EXPECT_GT(DifferentPixelShare(pa, pb), 0.01) << a << " and " << b << " look the same";
    }
}

TEST(GuidePictures, BadRequestsFailWithAReasonAndWriteNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases{
        {{"--only", "show-all,no-such-picture"}, 2, "no picture named no-such-picture"},
        {{"--size", "8x8", "--only", "show-all"}, 1, "show-all failed"}, // the command line refuses the size
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases)
    {
        const testutil::TempDir dir;
        const fs::path out = dir.Path() / "pictures";
        std::vector<std::string> args = HostArgs();
        args.insert(args.end(), {"--out", out.string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunScript(dir.Path(), args);
        EXPECT_EQ(r.status, c.status) << c.reason;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out)) << c.reason;
    }

    const testutil::TempDir dir; // the host without its module cannot run
    const Result r = RunScript(dir.Path(), {"--host", TESSARY_HOST_PATH, "--only", "show-all"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--host and --module go together"), std::string::npos) << r.err;
}

// The guide shows every picture the script makes and no other, and exactly those are committed beside it.
TEST(GuidePictures, GuideShowsExactlyThePicturesTheScriptMakes)
{
    const testutil::TempDir dir;
    const Result r = RunScript(dir.Path(), {"--list"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::set<std::string> listed = Lines(r.out);
    ASSERT_FALSE(listed.empty());

    const std::string guide = testutil::ReadFile(testutil::SourcePath("docs/guide.md"));
    std::set<std::string> shown; // every "(guide/NAME.png)", the target of a picture or a link
    const std::string open = "(guide/", close = ".png)";
    for (size_t at = guide.find(open); at != std::string::npos; at = guide.find(open, at + 1))
    {
        const size_t start = at + open.size(), end = guide.find(close, start);
        if (end != std::string::npos && guide.find_first_of(" ()\n", start) >= end)
            shown.insert(guide.substr(start, end - start));
    }
    EXPECT_EQ(shown, listed);

    std::set<std::string> committed; // no picture left behind by a setting the guide dropped
    for (const auto& entry : fs::directory_iterator(testutil::SourcePath("docs/guide")))
        committed.insert(entry.path().stem().string());
    EXPECT_EQ(committed, listed);
    for (const std::string& name : listed)
    {
        Picture p;
        EXPECT_TRUE(ReadPng(testutil::SourcePath("docs/guide/" + name + ".png"), &p));
    }
}
