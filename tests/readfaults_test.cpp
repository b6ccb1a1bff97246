// A V3000 table read with each allocation of the read refused in turn: every error the reader's arrays report
// is met, the read still succeeds, and what it keeps is a molecule the builders can trust.
#include <gtest/gtest.h>

#include "host.h"
#include "sdfreader.h"
#include "testutil.h"

#include <string>

using namespace cinema;

namespace
{
struct Molecule
{
    Int atoms = 0, bonds = 0;
    bool sound = true;
};

Molecule Read(const std::string& path, const ElementTable& table)
{
    BaseObject* node = BaseObject::Alloc(Onull);
    AtomList atoms;
    BondList bonds;
    Molecule m;
    m.sound = SdfReader().ReadSdf(node, Filename(path.c_str()), table, atoms, bonds);
    BaseObject::Free(node);
    m.atoms = atoms.GetCount();
    m.bonds = bonds.GetCount();
    for (const BondRecord& b : bonds)
        m.sound = m.sound && b.firstAtom >= 1 && b.firstAtom <= m.atoms && b.secondAtom >= 1 && b.secondAtom <= m.atoms;
    return m;
}

TEST(ReadFaults, V3000WithEachAllocationRefusedInTurn)
{
    ElementTable table;
    ASSERT_TRUE(LoadElementTable(table, Filename(testutil::SourcePath("res").c_str())));
    // Continued lines (joined in a buffer of the reader's own), four atoms, three bonds.
    const std::string path = testutil::SourcePath("fuzz/corpus/fuzz_molfile/v3000-continued.mol");
    host::HostLog::Clear();
    host::Faults::Clear();
    const Molecule whole = Read(path, table);
    const Int64 allocations = host::Faults::Requested();
    ASSERT_TRUE(whole.sound);
    ASSERT_EQ(whole.atoms, 4);
    ASSERT_EQ(whole.bonds, 3);
    ASSERT_GT(allocations, 3);
    int lessened = 0;
    for (Int64 k = 0; k < allocations; ++k)
    {
        SCOPED_TRACE("allocation " + std::to_string(k));
        host::Faults::Clear();
        host::Faults::FailAfter(host::AllocKind::Any, k, 1);
        const Molecule m = Read(path, table);
        EXPECT_EQ(host::Faults::Refused(), 1);
        host::Faults::Clear();
        EXPECT_TRUE(m.sound);
        EXPECT_LE(m.atoms, whole.atoms);
        EXPECT_LE(m.bonds, whole.bonds);
        lessened += m.atoms < whole.atoms || m.bonds < whole.bonds;
    }
    // The refusals reached the atoms, the bonds and the joined lines, not only allocations that cost nothing.
    EXPECT_GE(lessened, 3);
    EXPECT_TRUE(host::HostLog::Entries().empty());
}
} // namespace
