// The line reader of the module's text files, through files on disk: line ends, the longest line, lines that
// straddle the blocks the file is read in, and the end of the file.
#include <gtest/gtest.h>

#include "testutil.h"
#include "textfile.h"

#include <string>
#include <utility>
#include <vector>

using namespace cinema;

namespace
{
using Lines = std::vector<std::pair<bool, std::string>>;

// Where two readings part, told briefly: lines of thousands of characters would drown the message.
testing::AssertionResult Same(const Lines& read, const Lines& expected)
{
    for (size_t i = 0; i < read.size() && i < expected.size(); ++i)
        if (read[i] != expected[i])
            return testing::AssertionFailure()
                   << "line " << i + 1 << ": read (" << read[i].first << ", " << read[i].second.size()
                   << " characters), expected (" << expected[i].first << ", " << expected[i].second.size()
                   << " characters)";
    if (read.size() != expected.size())
        return testing::AssertionFailure() << read.size() << " answers, expected " << expected.size();
    return testing::AssertionSuccess();
}

// Every answer of Next and the line it gave, up to two reads past the first failed one.
Lines ReadAll(const std::string& path)
{
    std::ifstream in;
    EXPECT_TRUE(OpenTextFile(Filename(path.c_str()), in));
    LineReader line(in);
    Lines lines;
    int failed = 0;
    while (failed < 3)
    {
        const bool ok = line.Next();
        const std::string text(line.Text(), size_t(line.Length()));
        EXPECT_EQ(std::string(line.Text()), text.substr(0, text.find('\0'))); // also a C string
        lines.emplace_back(ok, text);
        failed += !ok;
    }
    return lines;
}

TEST(LineReader, LinesAsTheFileHoldsThem)
{
    const std::string longest(9998, 'x'), tooLong = std::string(9998, 'y') + "z";
    struct Case
    {
        const char* name;
        std::string text;
        Lines lines;
    };
    const Lines end = {{false, ""}, {false, ""}, {false, ""}};
    auto with = [&end](Lines lines)
    {
        lines.insert(lines.end(), end.begin(), end.end());
        return lines;
    };
    const Case cases[] = {
        {"empty file", "", with({})},
        {"line feeds", "a\nbc\n", with({{true, "a"}, {true, "bc"}})},
        {"carriage returns", "a\r\nbc\r\n\r\n", with({{true, "a"}, {true, "bc"}, {true, ""}})},
        {"no line feed at the end", "a\nlast", with({{true, "a"}, {true, "last"}})},
        {"empty lines", "\n\n", with({{true, ""}, {true, ""}})},
        {"a carriage return inside", "a\rb\n", with({{true, "a\rb"}})},
        {"the longest line", longest + "\nnext\n", with({{true, longest}, {true, "next"}})},
        {"the longest line, last", "a\n" + longest, with({{true, "a"}, {true, longest}})},
        // A longer line keeps its first 9998 characters and ends the file.
        {"a line too long",
         "a\n" + tooLong + "\nnext\n",
         {{true, "a"}, {false, tooLong.substr(0, 9998)}, end[0], end[1]}},
    };
    testutil::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Same(ReadAll(dir.Write("lines.txt", c.text)), c.lines));
    }
}

TEST(LineReader, LinesAcrossTheBlocksOfTheFile)
{
    // Lengths from 0 to 9998 in a varying order, a few hundred kilobytes: every kind of line meets the edge
    // of a block somewhere.
    std::string text;
    Lines expected;
    unsigned state = 12345;
    for (int i = 0; i < 120; ++i)
    {
        state = state * 1103515245u + 12345u;
        const size_t length = i % 7 == 0 ? 9998 : (state >> 8) % (i % 3 == 0 ? 40 : 9999);
        std::string line(length, char('a' + i % 26));
        if (length > 2) line[length / 2] = ' ';
        const bool crlf = i % 5 == 0 && length < 9998; // the carriage return counts to the longest line
        text += line + (crlf ? "\r\n" : "\n");
        expected.emplace_back(true, line);
    }
    expected.insert(expected.end(), {{false, ""}, {false, ""}, {false, ""}});
    testutil::TempDir dir;
    EXPECT_TRUE(Same(ReadAll(dir.Write("blocks.txt", text)), expected));
}
} // namespace

TEST(OpenTextFile, NamesThatAreNotUtf8AreRefusedBeforeTheFileSystemSeesThem)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"ASCII", "caffeine.mol", true},
        {"two, three and four bytes", "\xc3\xa9\xe5\x88\x86\xf0\x9f\xa7\xaa", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"a stray continuation byte", "a\x80", false},
        {"a lead byte cut short", "a\xe5\x88", false},
        {"an overlong slash", "\xc0\xaf", false},
        {"an overlong three-byte form", "\xe0\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"Latin-1", "caf\xe9.mol", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.what;

    // A file whose name is Latin-1 bytes exists, and is still refused: on Windows the name could not be made.
    testutil::TempDir dir;
    const std::string path = (dir.Path() / "caf\xe9.mol").string();
    std::ofstream(path) << "x\n";
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in;
    EXPECT_FALSE(OpenTextFile(cinema::Filename(cinema::String(path.c_str())), in));
}
