// The element table: one line of ptable.csv, the whole file from disk, and the symbol look-up.
#include <gtest/gtest.h>

#include "elementtable.h"
#include "host.h"
#include "testutil.h"

#include <string>
#include <vector>

using namespace cinema;

namespace
{
// Copies a host String into a std::string so gtest can compare and print it.
std::string Text(const String& s)
{
    return std::string(host::TextOf(s));
}

// Two header lines, column names then units. A file with only these lines gives an empty table.
const std::string kHeader = "symbol,color,radius1,radius2,radius3\n-,RRGGBB,pm,pm,pm\n";

// Only the symbol and the third radius are checked for each row.
struct Row
{
    std::string symbol;
    Float radius3;
};

std::vector<Row> Rows(const ElementTable& table)
{
    std::vector<Row> rows;
    for (const ElementRecord& r : table)
        rows.push_back({Text(r.symbol), r.radius3});
    return rows;
}

void ExpectRows(const ElementTable& table, const std::vector<Row>& expected)
{
    const std::vector<Row> rows = Rows(table);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].symbol, expected[i].symbol) << "row " << i;
        EXPECT_DOUBLE_EQ(rows[i].radius3, expected[i].radius3) << "row " << i;
    }
}

// The temporary folder as a Filename, where LoadElementTable looks for ptable.csv.
Filename Folder(const testutil::TempDir& dir)
{
    return Filename(dir.Path().string().c_str());
}

TEST(ElementLine, FieldsCarryOverFromTheLineBefore)
{
    struct Case
    {
        const char* line;
        const char* symbol;
        Vector color;
        Float r1, r2, r3;
    };
    // A component of hex 80 maps to 128/255.
    const Float half = 128.0 / 255.0;
    // All cases share one working record, so each expectation includes what earlier lines left.
    // The last field always goes to radius3, and earlier fields fill symbol, colour, radius1 and
    // radius2 from the left: "Y,00FF00,7" sets only r3, keeping 5 and 6 from X5. An empty colour
    // gives 0.2 grey and empty inner radii give 1.0, but an empty line or empty last field keeps
    // the old values.
    const Case cases[] = {
        {"X,FF8000,10,20,30", "X", Vector(1.0, half, 0.0), 10, 20, 30},
        {"X2,8000,11,21,31", "X2", Vector(0.0, half, 0.0), 11, 21, 31},
        {"X3,,12,22,32", "X3", Vector(0.2, 0.2, 0.2), 12, 22, 32},
        {"X4,0000FF,,,33", "X4", Vector(0.0, 0.0, 1.0), 1.0, 1.0, 33},
        {"X5,FF0000,5,6,9", "X5", Vector(1.0, 0.0, 0.0), 5, 6, 9},
        {"Y,00FF00,7", "Y", Vector(0.0, 1.0, 0.0), 5, 6, 7},          // r1 and r2 kept
        {"Z,000000,1,2,5,6", "Z", Vector(0.0, 0.0, 0.0), 1, 2, 6},     // the fifth field carries nothing
        {"42", "Z", Vector(0.0, 0.0, 0.0), 1, 2, 42},                  // only r3
        {"", "Z", Vector(0.0, 0.0, 0.0), 1, 2, 42},                    // nothing
        {"W,FFFFFF,3,4,", "W", Vector(1.0, 1.0, 1.0), 3, 4, 42},       // no text after the last comma
        {"V,1FF8000,abc,2,zz", "V", Vector(1.0, half, 0.0), 0, 2, 0},  // not numbers; bits above 24 dropped
        {" Cl ,FF0000, 8 ,9\t, 10\r", " Cl ", Vector(1.0, 0.0, 0.0), 8, 9, 10},
    };
    ElementRecord working;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.line + "\"");
        // Every line parses successfully, even an empty one.
        EXPECT_TRUE(ParseElementLine(String(c.line), working));
        EXPECT_EQ(Text(working.symbol), c.symbol);
        EXPECT_DOUBLE_EQ(working.color.x, c.color.x);
        EXPECT_DOUBLE_EQ(working.color.y, c.color.y);
        EXPECT_DOUBLE_EQ(working.color.z, c.color.z);
        EXPECT_DOUBLE_EQ(working.radius1, c.r1);
        EXPECT_DOUBLE_EQ(working.radius2, c.r2);
        EXPECT_DOUBLE_EQ(working.radius3, c.r3);
    }
}

class ElementFile : public ::testing::Test
{
protected:
    // Faults are cleared before and after each test, so an injected refusal never reaches another
    // test.
    void SetUp() override { host::Faults::Clear(); }
    void TearDown() override { host::Faults::Clear(); }
    testutil::TempDir dir;
};

TEST_F(ElementFile, ContentsAsRead)
{
    const std::string lf = "H,FFFFFF,25,31,120\nHe,D9FFFF,28,28,140\nLi,CC80FF,145,128,220\n";
    const std::string crlf = "H,FFFFFF,25,31,120\r\nHe,D9FFFF,28,28,140\r\nLi,CC80FF,145,128,220\r\n";
    const std::vector<Row> hHeLi = {{"H", 120}, {"He", 140}, {"Li", 220}};
    // "B,00FF00,1,2," then blanks and a 5: r3 5, the line 9998 characters long.
    const std::string fits = "B,00FF00,1,2," + std::string(9998 - 14, ' ') + "5";
    const std::string tooLong = fits + " ";
    // 13 characters of fields, 9984 blanks and the 5 make 9998.
    ASSERT_EQ(fits.size(), 9998u);

    struct Case
    {
        const char* what;
        std::string content;
        std::vector<Row> rows;
    };
    // A blank line keeps every field, so it repeats the previous row. A line of 9999 characters
    // ends reading: it and every later row are dropped, yet the load still succeeds. An over-long
    // header line likewise leaves the table empty.
    const Case cases[] = {
        {"header only", kHeader, {}},
        {"LF", kHeader + lf, hHeLi},
        {"CR LF", "symbol,color,radius1,radius2,radius3\r\n-,RRGGBB,pm,pm,pm\r\n" + crlf, hHeLi},
        {"no line feed at the end", kHeader + lf.substr(0, lf.size() - 1), hHeLi},
        {"blank line repeats the row above", kHeader + "H,FFFFFF,25,31,120\n\nHe,D9FFFF,28,28,140\n",
         {{"H", 120}, {"H", 120}, {"He", 140}}},
        {"CR LF blank line repeats the row above", kHeader + "H,FFFFFF,25,31,120\r\n\r\nHe,D9FFFF,28,28,140\r\n",
         {{"H", 120}, {"H", 120}, {"He", 140}}},
        {"line of 9998 characters", kHeader + "A,FF0000,1,2,3\n" + fits + "\nC,0000FF,1,2,7\n",
         {{"A", 3}, {"B", 5}, {"C", 7}}},
        {"line of 9999 characters ends the table", kHeader + "A,FF0000,1,2,3\n" + tooLong + "\nC,0000FF,1,2,7\n",
         {{"A", 3}}},
        {"over-long header", std::string(9999, 's') + "\n-,RRGGBB,pm,pm,pm\n" + lf, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same ptable.csv and loads it into a new table.
        dir.Write("ptable.csv", c.content);
        ElementTable table;
        EXPECT_TRUE(LoadElementTable(table, Folder(dir)));
        ExpectRows(table, c.rows);
    }
}

TEST_F(ElementFile, FailedLoadLeavesTheTableEmpty)
{
    testutil::TempDir good;
    good.Write("ptable.csv", kHeader + "H,FFFFFF,25,31,120\n");
    testutil::TempDir withFolder;
    std::filesystem::create_directory(withFolder.Path() / "ptable.csv");
    testutil::TempDir empty;

    const std::pair<const char*, Filename> cases[] = {
        {"no ptable.csv", Folder(empty)},
        {"ptable.csv is a folder", Folder(withFolder)},
        {"missing folder", Folder(empty) + Filename("missing")},
        {"empty path", Filename()},
    };
    for (const auto& [what, folder] : cases)
    {
        SCOPED_TRACE(what);
        ElementTable table;
        // A successful load fills the table first, so the failed load must clear an existing row
        // rather than merely leave an empty table empty.
        ASSERT_TRUE(LoadElementTable(table, Folder(good)));
        ASSERT_EQ(table.GetCount(), 1);
        EXPECT_FALSE(LoadElementTable(table, folder));
        EXPECT_TRUE(table.IsEmpty());
    }
}

TEST_F(ElementFile, RefusedGrowthDropsOneRow)
{
    std::string content = kHeader;
    for (const char* s : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"})
        content += std::string(s) + ",FFFFFF,1,2," + std::string(s + 1) + "\n";
    dir.Write("ptable.csv", content);

    // The array grows at rows 1 (to 4) and 5 (to 8): letting one growth pass refuses row 5's.
    ElementTable table;
    // One allocation passes and the next is refused. The fifth row is lost, the rows after it
    // still load, and the load returns true.
    host::Faults::FailAfter(host::AllocKind::Memory, 1, 1);
    EXPECT_TRUE(LoadElementTable(table, Folder(dir)));
    EXPECT_EQ(host::Faults::Refused(), 1);
    ExpectRows(table, {{"R1", 1}, {"R2", 2}, {"R3", 3}, {"R4", 4}, {"R6", 6}, {"R7", 7}, {"R8", 8}});
}

TEST(ElementLookup, FindsTheFirstRowOfTheSymbolIgnoringCaseAndBlanks)
{
    ElementTable table;
    // Row 1 holds " Cl" with a leading blank, and rows 2 and 3 both hold "Cl".
    for (const char* s : {"H", " Cl", "Cl", "Cl", "Na"})
    {
        ElementRecord r;
        r.symbol = String(s);
        ASSERT_TRUE(table.Append(r) == maxon::OK);
    }
    // The query is trimmed and case-folded but the stored symbols are not. So " Cl" at row 1 is
    // never found, while " cl ", "CL" and " Cl" all give row 2, the first plain Cl. Inner blanks,
    // partial or extra letters and an empty query find nothing.
    const std::pair<const char*, Int32> cases[] = {
        {"H", 0},  {"h", 0},   {" cl ", 2}, {"CL", 2}, {" Cl", 2}, {"\tna\r\n", 4},
        {"N", -1}, {"Nax", -1}, {"Xx", -1},  {"", -1},  {"C l", -1},
    };
    for (const auto& [symbol, index] : cases)
        EXPECT_EQ(FindElementIndex(String(symbol), table), index) << '"' << symbol << '"';

    // An empty table finds nothing.
    EXPECT_EQ(FindElementIndex(String("H"), ElementTable()), -1);
}

TEST(ElementLookup, ShippedTable)
{
    ElementTable table;
    // Loads the table shipped in res.
    ASSERT_TRUE(LoadElementTable(table, Filename(testutil::SourcePath("res").c_str())));
    ASSERT_EQ(table.GetCount(), 118);
    const std::pair<Int, const char*> known[] = {{0, "H"}, {5, "C"}, {6, "N"}, {7, "O"}, {16, "Cl"}, {117, "Og"}};
    for (const auto& [row, symbol] : known)
        EXPECT_EQ(Text(table[row].symbol), symbol) << "row " << row;
    // Each symbol must find its own row, so no symbol appears twice.
    for (Int i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(FindElementIndex(table[i].symbol, table), Int32(i)) << Text(table[i].symbol);
    // Row 5, carbon, has 0x90/255 in every colour channel and a radius3 of 170.
    EXPECT_DOUBLE_EQ(table[5].color.x, 0x90 / 255.0);
    EXPECT_DOUBLE_EQ(table[5].color.y, 0x90 / 255.0);
    EXPECT_DOUBLE_EQ(table[5].color.z, 0x90 / 255.0);
    EXPECT_DOUBLE_EQ(table[5].radius3, 170.0);
}
} // namespace
