// Copying an object whose arrays the copy cannot hold, through the module file: each array that cannot be made
// large enough stays empty, the others are copied, and the copy reports success.
#include "modulefixture.h"
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;

class CopyFaultsTest : public testutil::ModuleTest
{
};

TEST_F(CopyFaultsTest, EachArrayThatCannotBeCopiedStaysEmpty)
{
    BaseObject* src = LoadMolecule(testutil::SourcePath("examples/benzene.mol"));
    ASSERT_NE(src, nullptr);
    AddSlot(src, "C", NewMaterial("Carbon"));
    Build(src);
    const MoleculeObject* from = testutil::Data(src);
    ASSERT_EQ(from->elementSettings.GetCount(), 1);
    BaseObject* dst = NewMolecule();
    MoleculeObject* to = testutil::Data(dst);
    // The arrays of the copy grow in this order, each once, from nothing; the bonds are not copied without their
    // atoms.
    struct Case
    {
        const char* refused;
        Int atoms, bonds, elements, presets, settings;
    };
    const Case cases[] = {{"atoms", 0, 0, 118, 6, 1},
                          {"bonds", 12, 0, 118, 6, 1},
                          {"elements", 12, 12, 0, 6, 1},
                          {"presets", 12, 12, 118, 0, 1},
                          {"settings", 12, 12, 118, 6, 0},
                          {"nothing", 12, 12, 118, 6, 1}};
    Int64 k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refused);
        to->atoms.Reset();
        to->bonds.Reset();
        to->elements.Reset();
        to->presets.Reset();
        to->elementSettings.Reset();
        host::Faults::Clear();
        host::Faults::FailAfter(host::AllocKind::Memory, k++, 1);
        EXPECT_TRUE(from->CopyTo(to, src, dst, COPYFLAGS::NONE, nullptr));
        host::Faults::Clear();
        EXPECT_EQ(to->atoms.GetCount(), c.atoms);
        EXPECT_EQ(to->bonds.GetCount(), c.bonds);
        EXPECT_EQ(to->elements.GetCount(), c.elements);
        EXPECT_EQ(to->presets.GetCount(), c.presets);
        EXPECT_EQ(to->elementSettings.GetCount(), c.settings);
        EXPECT_EQ(to->materialSlotCount, 1);
    }
}
