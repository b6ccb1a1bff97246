// Each build parameter with a value other than its default, seen where the build puts it, through the module
// file: defaults alone would let a parameter that never reaches the build pass.
#include "modulefixture.h"
#include "spheres.h"

#include "oxtessary.h"

using namespace cinema;
using testutil::Color;

namespace
{
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");   // C=O, C-H, C#N
const std::string kOrders = testutil::SourcePath("tests/data/cache/orders.mol"); // aromatic, 7, single, single
} // namespace

class ParametersTest : public testutil::ModuleTest
{
};

// Seven segments is checked on every sphere child with that sphere's own measured radius, so only
// the segment count is under test.
TEST_F(ParametersTest, SegmentsReachEverySphere)
{
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    Set(op, OXTESSARY_ATOM_SEGMENTS, GeData(Int32(7)));
    int spheres = 0;
    // Only polygon children are counted as spheres; the bond sweeps beside them are skipped.
    for (BaseObject* c = Build(op)->GetDown(); c != nullptr; c = c->GetNext())
        if (c->GetType() == Opolygon)
        {
            ++spheres;
            EXPECT_TRUE(testutil::IsSphere(c, testutil::SphereRadius(c), 7)) << host::TextOf(c->GetName());
        }
    EXPECT_EQ(spheres, 8);
}

TEST_F(ParametersTest, EveryColourReachesItsObjects)
{
    const Vector single(0.1, 0.2, 0.3), twofold(0.4, 0.5, 0.6), threefold(0.7, 0.8, 0.9), aromatic(0.9, 0.1, 0.5),
        nucleus(0.3, 0.6, 0.9);
    BaseObject* small = LoadMolecule(kSmall);
    BaseObject* orders = LoadMolecule(kOrders);
    // Both molecules get the same settings, so the bonds of both can be checked against one list
    // of expected colours below.
    for (BaseObject* op : {small, orders})
    {
        Set(op, OXTESSARY_SINGLE_BOND_COLOR, GeData(single));
        Set(op, OXTESSARY_DOUBLE_BOND_COLOR, GeData(twofold));
        Set(op, OXTESSARY_TRIPLE_BOND_COLOR, GeData(threefold));
        Set(op, OXTESSARY_AROMATIC_BOND_COLOR, GeData(aromatic));
        Set(op, OXTESSARY_NUCLEUS_COLOR, GeData(nucleus));
        Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
        // X-ray is switched on so the test can see which children take it: bonds and every other
        // child must, nuclei must not.
        Set(op, OXTESSARY_XRAY, GeData(true));
    }
    std::vector<Vector> bonds, nuclei;
    // Children are collected in the order Build returns them, first those of small, then those of
    // orders; the expected lists below rely on that order.
    for (BaseObject* op : {small, orders})
        for (BaseObject* c = Build(op)->GetDown(); c != nullptr; c = c->GetNext())
        {
            const ObjectColorProperties props = Color(c);
            if (c->GetType() == Osweep)
            {
                bonds.push_back(props.color);
                EXPECT_TRUE(props.xray);
            }
            else if (std::string(host::TextOf(c->GetName())).find("nucleus") != std::string::npos)
            {
                nuclei.push_back(props.color);
                EXPECT_FALSE(props.xray);
            }
            else
            {
                EXPECT_TRUE(props.xray);
            }
            // Every child, whatever its kind, must use its own colour.
            EXPECT_EQ(props.usecolor, 1);
        }
    // small: double, single, triple; orders: aromatic, order 7 (black), single, single, single.
    EXPECT_EQ(bonds, (std::vector<Vector>{twofold, single, threefold, aromatic, Vector(), single, single, single}));
    // All nine nuclei of the two files take the one nucleus colour.
    EXPECT_EQ(nuclei, std::vector<Vector>(9, nucleus));
}
