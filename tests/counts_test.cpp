// Counts lines that announce negative or impossible blocks: the reader reads what they allow and nothing more.
#include <gtest/gtest.h>

#include "host.h"
#include "sdfreader.h"
#include "testutil.h"

#include <string>

using namespace cinema;

namespace
{
// Two carbons and a bond, under a counts line whose first six columns are given.
std::string Molfile(const std::string& counts)
{
    return "Counts\n\n\n" + counts + "  0  0  0  0  0  0  0999 V2000\n" +
           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0  0  0  0\n"
           "M  END\n";
}

TEST(CountsLine, NegativeAndImpossibleCounts)
{
    ElementTable table;
    ASSERT_TRUE(LoadElementTable(table, Filename(testutil::SourcePath("res").c_str())));
    struct Case
    {
        const char* counts;
        Int atoms, bonds;
    };
    const Case cases[] = {
        {"  2  1", 2, 1},  // as written
        {" -1  1", 0, 0},  // no atom block: the first atom line is read as the bond line, naming no atom
        {"  2 -3", 2, 0},  // no bond block
        {"-99-99", 0, 0},  // neither
        {" -0  1", 0, 0},  // zero atoms written with a sign
        {"  2  5", 2, 1},  // bond lines past the end of the file are empty and name no atom
        {"  9  0", 2, 0},  // atom lines past the end of the file are empty and name no element
        {"  1  1", 1, 0},  // the second atom line is read as the bond line: it names no atom of the block
    };
    testutil::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("counts \"") + c.counts + "\"");
        host::HostLog::Clear();
        const std::string path = dir.Write("counts.mol", Molfile(c.counts));
        BaseObject* node = BaseObject::Alloc(Onull);
        AtomList atoms;
        BondList bonds;
        EXPECT_TRUE(SdfReader().ReadSdf(node, Filename(path.c_str()), table, atoms, bonds));
        BaseObject::Free(node);
        EXPECT_EQ(atoms.GetCount(), c.atoms);
        EXPECT_EQ(bonds.GetCount(), c.bonds);
        for (const BondRecord& b : bonds)
            EXPECT_TRUE(b.firstAtom >= 1 && b.firstAtom <= atoms.GetCount() && b.secondAtom >= 1 &&
                        b.secondAtom <= atoms.GetCount());
        EXPECT_TRUE(host::HostLog::Entries().empty());
    }
}
} // namespace
