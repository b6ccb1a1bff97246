// Which parameters the attribute manager shows enabled, through the module file: every rule, every state.
#include "modulefixture.h"

#include "oxtessary.h"

#include <set>
#include <sstream>

using namespace cinema;

namespace
{
// Every id the object answers for: the static parameters (with the two unused ids), and slot 0's parameters.
std::vector<Int32> AllIds()
{
    std::vector<Int32> ids;
    for (Int32 id = OXTESSARY_FILE; id <= OXTESSARY_ABOUT; ++id)
        ids.push_back(id);
    for (Int32 id = OXTESSARY_MATERIAL_GROUP; id <= OXTESSARY_MATERIAL_PROJECTION; ++id)
        ids.push_back(id);
    return ids;
}

std::string Ids(const std::set<Int32>& ids)
{
    std::ostringstream out;
    for (Int32 id : ids)
        out << id << ' ';
    return out.str();
}

// The preset parameters: the preset, its five colours and its restore button.
const std::set<Int32> kPresetIds = {20014, 20015, 20016, 20017, 20018, 20019, 20020};
const std::set<Int32> kBondIds = {20008, 20022, 20023, 20025, 20030};
const std::set<Int32> kAtomIds = {20002, 20024, 20026};

std::set<Int32> Union(std::initializer_list<std::set<Int32>> sets)
{
    std::set<Int32> out;
    for (const auto& s : sets)
        out.insert(s.begin(), s.end());
    return out;
}
} // namespace

class EnablingTest : public testutil::ModuleTest
{
};

TEST_F(EnablingTest, EveryRuleInEveryState)
{
    struct Case
    {
        const char* what;
        Int32 display, radiusMode, colorSource;
        bool showNucleus;
        int slotsAdded; // by the add button
        std::set<Int32> disabled;
    };
    const Case cases[] = {
        {"defaults", 0, 3, 0, false, 0, Union({{20004, 20027, 20034}, kPresetIds})},
        {"atoms only, element radius, preset colours, nuclei, a slot", 1, 0, 1, true, 1,
         Union({{20003}, kBondIds})},
        {"atoms only, covalent radius", 1, 1, 1, true, 1, Union({{20003}, kBondIds})},
        {"bonds only", 2, 2, 1, true, 2, Union({{20003, 20004, 20027}, kAtomIds})},
        {"bonds only, element radius, no nuclei", 2, 4, 0, false, 1,
         Union({{20003, 20004, 20027}, kAtomIds, kPresetIds})},
        {"atomic-number radius", 0, 2, 1, true, 1, {20004}},
        {"van der Waals radius", 0, 4, 1, true, 1, {20003}},
        {"radius mode outside the cycle", 0, 7, 1, false, 1, {20003, 20027}},
        {"display outside the cycle shows atoms and bonds", 5, 3, 1, true, 1, {20004}},
        {"colour source outside the cycle", 0, 3, 2, true, 1, Union({{20004}, kPresetIds})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BaseObject* op = NewMolecule();
        ASSERT_NE(op, nullptr);
        Set(op, OXTESSARY_DISPLAY, GeData(c.display));
        Set(op, OXTESSARY_ATOM_RADIUS_MODE, GeData(c.radiusMode));
        Set(op, OXTESSARY_COLOR_SOURCE, GeData(c.colorSource));
        Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(c.showNucleus));
        for (int i = 0; i < c.slotsAdded; ++i)
            host::PressButton(op, OXTESSARY_ADD_MATERIAL);
        std::set<Int32> disabled;
        for (Int32 id : AllIds())
            if (!host::IsEnabled(op, id))
                disabled.insert(id);
        EXPECT_EQ(disabled, c.disabled) << "disabled: " << Ids(disabled);
    }
}

TEST_F(EnablingTest, RemoveFollowsTheSlotsTheObjectHolds)
{
    // The remove button answers the object's own count, which only the buttons and a document load change.
    BaseObject* op = NewMolecule();
    op->GetDataInstance()->SetInt32(OXTESSARY_MATERIAL_COUNT, 3);
    EXPECT_FALSE(host::IsEnabled(op, OXTESSARY_REMOVE_MATERIAL));
    host::PressButton(op, OXTESSARY_ADD_MATERIAL);
    EXPECT_TRUE(host::IsEnabled(op, OXTESSARY_REMOVE_MATERIAL));
    host::PressButton(op, OXTESSARY_REMOVE_MATERIAL);
    EXPECT_FALSE(host::IsEnabled(op, OXTESSARY_REMOVE_MATERIAL));
}

TEST_F(EnablingTest, RulesLookAtTheFirstLevelOnly)
{
    // A two-level id of a parameter (a colour's component, say) follows the rule of its first level.
    BaseObject* op = NewMolecule();
    const DescID colourComponent = CreateDescID(DescLevel(OXTESSARY_CARBON_COLOR, DTYPE_COLOR, 0), DescLevel(1000, DTYPE_REAL, 0));
    EXPECT_FALSE(host::IsEnabled(op, colourComponent));
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    EXPECT_TRUE(host::IsEnabled(op, colourComponent));
}
