// The object in the host's execution pass, through the module file.
#include "modulefixture.h"
#include "nodes.h"
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;

class ExecutionTest : public testutil::ModuleTest
{
};

TEST_F(ExecutionTest, EntersThePassAsAGeneratorAndTakesTheSnapshot)
{
    BaseObject* op = NewMolecule();
    MoleculeObject* mol = testutil::Data(op);
    PriorityList list;
    EXPECT_TRUE(mol->AddToExecution(op, &list));
    const auto& entries = HostNodeAccess::Entries(list);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].node, op);
    EXPECT_EQ(entries[0].priority, 5000);

    op->GetDataInstance()->SetFloat(OXTESSARY_SCALE, 42.0);
    EXPECT_EQ(mol->Execute(op, doc, nullptr, 5000, EXECUTIONFLAGS::NONE), EXECUTIONRESULT::OK);
    EXPECT_EQ(mol->scale, 42.0);
    // Without a node there is no container to take a snapshot of.
    op->GetDataInstance()->SetFloat(OXTESSARY_SCALE, 7.0);
    EXPECT_EQ(mol->Execute(nullptr, doc, nullptr, 5000, EXECUTIONFLAGS::NONE), EXECUTIONRESULT::OUTOFMEMORY);
    EXPECT_EQ(mol->scale, 42.0);
}
