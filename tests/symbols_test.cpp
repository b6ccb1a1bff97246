// Element symbols: the lookup folds the case of every letter and of nothing else, and an empty symbol names no
// element, in the lookup and in a molfile.
#include <gtest/gtest.h>

#include "elementtable.h"
#include "host.h"
#include "sdfreader.h"
#include "testutil.h"

#include <string>

using namespace cinema;

namespace
{
void ReadMolecule(const std::string& path, const ElementTable& table, AtomList& atoms, BondList& bonds)
{
    BaseObject* node = BaseObject::Alloc(Onull);
    EXPECT_TRUE(SdfReader().ReadSdf(node, Filename(path.c_str()), table, atoms, bonds));
    BaseObject::Free(node);
}

void Fill(ElementTable& table, const std::vector<std::string>& symbols)
{
    for (const std::string& s : symbols)
    {
        ElementRecord r;
        r.symbol = String(s.c_str());
        EXPECT_TRUE(table.Append(r) == maxon::OK);
    }
}

TEST(SymbolLookup, EveryLetterFoldsAndNothingElse)
{
    // Rows "Aa" to "Zz", then the characters either side of both alphabets.
    std::vector<std::string> symbols;
    for (char c = 'A'; c <= 'Z'; ++c)
        symbols.push_back({c, char(c - 'A' + 'a')});
    for (const char* s : {"@", "`", "[", "{"})
        symbols.push_back(s);
    ElementTable table;
    Fill(table, symbols);
    for (char c = 'A'; c <= 'Z'; ++c)
    {
        const char lower = char(c - 'A' + 'a');
        const Int32 row = Int32(c - 'A');
        for (const std::string& s : {std::string{c, c}, std::string{lower, lower}, std::string{lower, c}})
            EXPECT_EQ(FindElementIndex(String(s.c_str()), table), row) << s;
    }
    for (Int32 i = 26; i < 30; ++i)
        EXPECT_EQ(FindElementIndex(String(symbols[size_t(i)].c_str()), table), i) << symbols[size_t(i)];
}

TEST(SymbolLookup, EmptySymbolNamesNoElement)
{
    // Even a table with a row of empty symbol (a line that starts with its comma) holds no element for it.
    ElementTable table;
    Fill(table, {"H", "", "C", " "});
    for (const char* s : {"", " ", "\t", "  \r\n"})
        EXPECT_EQ(FindElementIndex(String(s), table), -1) << '"' << s << '"';
    EXPECT_EQ(FindElementIndex(String("c"), table), 2);
}

TEST(SymbolLookup, AtomWithoutSymbolIsLeftOut)
{
    testutil::TempDir dir;
    dir.Write("ptable.csv", "symbol,color,r1,r2,r3\n-,RRGGBB,pm,pm,pm\nH,FFFFFF,1,1,1\n,FF0000,2,2,2\nC,909090,3,3,3\n");
    ElementTable table;
    ASSERT_TRUE(LoadElementTable(table, Filename(dir.Path().string().c_str())));
    ASSERT_EQ(table.GetCount(), 3);
    // The second atom line ends before its symbol; the third has blanks there.
    const std::string mol = dir.Write("blank.mol", "Blank\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
                                                   "    0.0000    0.0000    0.0000 C   0  0\n"
                                                   "    1.0000    0.0000    0.0000\n"
                                                   "    2.0000    0.0000    0.0000     0  0\n"
                                                   "  1  2  1  0\n  1  3  1  0\nM  END\n");
    AtomList atoms;
    BondList bonds;
    ReadMolecule(mol, table, atoms, bonds);
    ASSERT_EQ(atoms.GetCount(), 1);
    EXPECT_EQ(atoms[0].elementIndex, 2);
    EXPECT_EQ(bonds.GetCount(), 0); // both bonds name a left-out atom
}

TEST(SymbolLookup, SymbolIsColumnsThirtyToThirtyTwoTrimmed)
{
    ElementTable table;
    ASSERT_TRUE(LoadElementTable(table, Filename(testutil::SourcePath("res").c_str())));
    // Where writers put the symbol: from column 31 as the format has it, and at either end of the field.
    testutil::TempDir dir;
    const std::string mol = dir.Write("columns.mol", "Columns\n\n\n  4  0  0  0  0  0  0  0  0  0999 V2000\n"
                                                     "    0.0000    0.0000    0.0000 N   0  0\n"
                                                     "    1.0000    0.0000    0.0000Cl   0  0\n"
                                                     "    2.0000    0.0000    0.0000  S 0  0\n"
                                                     "    3.0000    0.0000    0.0000   O  0\n"
                                                     "M  END\n");
    AtomList atoms;
    BondList bonds;
    ReadMolecule(mol, table, atoms, bonds);
    std::vector<std::string> symbols;
    for (const AtomRecord& a : atoms)
        symbols.emplace_back(host::TextOf(table[a.elementIndex].symbol));
    // The last line's O stands in column 33, outside the field.
    EXPECT_EQ(symbols, (std::vector<std::string>{"N", "Cl", "S"}));
}
} // namespace
