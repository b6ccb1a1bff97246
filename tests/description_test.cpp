// The material slots in the object's description, through the module file: ids, parents, order, settings,
// defaults, the single-id rule and a refused entry.
#include "modulefixture.h"

#include "oxtessary.h"

#include <sstream>

using namespace cinema;

namespace
{
// One slot entry as the tests compare it: its top-level id, its data type and the id of its
// parent, with 0 standing for no parent.
struct SlotEntry
{
    Int32 id, dtype, parent;
    // Equality over all three fields lets EXPECT_EQ compare whole vectors of entries; the
    // operator<< below prints them when that fails.
    bool operator==(const SlotEntry& o) const { return id == o.id && dtype == o.dtype && parent == o.parent; }
};

std::ostream& operator<<(std::ostream& out, const SlotEntry& e)
{
    return out << "{" << e.id << ", " << e.dtype << ", " << e.parent << "}";
}

// The entries the object added for its slots, in description order.
std::vector<SlotEntry> SlotEntries(const Description& description)
{
    std::vector<SlotEntry> out;
    // Only top-level ids from OXTESSARY_MATERIAL_GROUP up to, but not including, OXTESSARY_FILE
    // count as slot entries. The static entries and anything past that range are skipped.
    for (const auto& e : host::DescriptionEntries(description))
    {
        if (e.id.GetDepth() < 1 || e.id[0].id < OXTESSARY_MATERIAL_GROUP || e.id[0].id >= OXTESSARY_FILE)
            continue;
        // A slot entry must have a single level and a single-level parent. These failures report
        // the id but do not stop the loop, so the parent is still read with a guard below.
        EXPECT_EQ(e.id.GetDepth(), 1) << e.id[0].id;
        EXPECT_EQ(e.parent.GetDepth(), 1) << e.id[0].id;
        // The depth check keeps an entry with no parent from being indexed; such an entry records
        // parent 0 instead.
        out.push_back({e.id[0].id, e.id[0].dtype, e.parent.GetDepth() > 0 ? e.parent[0].id : 0});
    }
    return out;
}

// The first count slots as the description must add them, each its group in the materials group, then its
// parameters in the group.
std::vector<SlotEntry> ExpectedSlots(Int32 count)
{
    std::vector<SlotEntry> out;
    for (Int32 s = 0; s < count; ++s)
    {
        // Each slot owns a block of 20 ids and adds 10 entries. Slot 1, for instance, has b = 20,
        // group 15041 and parameters 15043 to 15051, each with 15041 as its parent.
        const Int32 b = 20 * s;
        const Int32 g = 15021 + b;
        // The order within a slot is description order, not id order. The projection at 15031 + b
        // follows the link at 15024 + b, and 15030 + b sits between the symbol and the offsets.
        // The group itself hangs under 15000.
        out.insert(out.end(), {{g, 1, 15000}, {15023 + b, 400006001, g}, {15024 + b, 133, g},
                               {15031 + b, 15, g}, {15025 + b, 130, g}, {15030 + b, 400006001, g},
                               {15026 + b, 19, g}, {15027 + b, 19, g}, {15028 + b, 19, g}, {15029 + b, 19, g}});
    }
    return out;
}

// Differences between two settings containers, key by key (nested containers compare in order).
std::string Differences(const BaseContainer& got, const BaseContainer& want)
{
    std::ostringstream out;
    // Keys that are wanted but absent or unequal are listed first, then keys present only in got.
    // An empty result means the two containers match.
    for (Int32 i = 0; i < want.GetCount(); ++i)
    {
        const Int32 key = want.GetIndexId(i);
        const GeData* value = got.GetDataPointer(key);
        if (value == nullptr)
            out << "missing key " << key << "; ";
        else if (!(*value == want.GetIndexData(i)))
            out << "key " << key << " differs; ";
    }
    for (Int32 i = 0; i < got.GetCount(); ++i)
        if (want.GetDataPointer(got.GetIndexId(i)) == nullptr)
            out << "extra key " << got.GetIndexId(i) << "; ";
    return out.str();
}

// Expected settings start from the data type's own default container, so any keys the host puts
// there are expected too.
BaseContainer Settings(Int32 dtype)
{
    return GetCustomDataTypeDefault(dtype);
}

// Tiles sliders have no unit and run from 0.01 to 5 in steps of 0.1, with a floor of 0.01. Offset
// sliders are percentages from 0 to 1 in steps of 0.01 and carry no DESC_MIN key at all;
// Differences would report one as extra.
BaseContainer Slider(const char* name, bool tiles)
{
    BaseContainer bc = Settings(DTYPE_REAL);
    bc.SetString(DESC_SHORT_NAME, String(name));
    bc.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
    bc.SetInt32(DESC_UNIT, tiles ? DESC_UNIT_FLOAT : DESC_UNIT_PERCENT);
    bc.SetFloat(DESC_MINSLIDER, tiles ? 0.01 : 0.0);
    bc.SetFloat(DESC_MAXSLIDER, tiles ? 5.0 : 1.0);
    if (tiles)
        bc.SetFloat(DESC_MIN, 0.01);
    bc.SetFloat(DESC_STEP, tiles ? 0.1 : 0.01);
    bc.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_REALSLIDER);
    bc.SetInt32(DESC_SCALEH, 1);
    return bc;
}

// The settings of each slot parameter, by its id in slot 0.
std::vector<std::pair<Int32, BaseContainer>> ExpectedSettings()
{
    // The slot group is open by default and lays out its parameters in two columns.
    BaseContainer group = Settings(DTYPE_GROUP);
    group.SetString(DESC_NAME, String("Material"));
    group.SetString(DESC_SHORT_NAME, String("Material"));
    group.SetInt32(DESC_DEFAULT, 1);
    group.SetInt32(DESC_COLUMNS, 2);

    // The Bool at 15023 adds only the hide flag to its defaults and has no name.
    BaseContainer defaultsSet = Settings(DTYPE_BOOL);
    defaultsSet.SetBool(DESC_HIDE, true);

    BaseContainer link = Settings(DTYPE_BASELISTLINK);
    link.SetString(DESC_SHORT_NAME, String("Material"));
    link.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
    link.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_LINKBOX);
    // The link accepts only objects of type Mbase, keyed by that type.
    BaseContainer accept;
    accept.SetString(Mbase, String("Mbase"));
    link.SetContainer(DESC_ACCEPT, accept);
    link.SetBool(DESC_SCALEH, true);

    BaseContainer projection = Settings(DTYPE_LONG);
    projection.SetString(DESC_SHORT_NAME, String("Projection"));
    // The cycle keys are the stored values, so 0, 2, 3 and 6 are the only choices. A new slot
    // starts at 6 in the defaults test below.
    BaseContainer cycle;
    cycle.SetString(0, String("Spherical"));
    cycle.SetString(2, String("Flat"));
    cycle.SetString(3, String("Cubic"));
    cycle.SetString(6, String("UVW Mapping"));
    projection.SetContainer(DESC_CYCLE, cycle);
    projection.SetBool(DESC_SCALEH, true);

    BaseContainer symbol = Settings(DTYPE_STRING);
    symbol.SetString(DESC_SHORT_NAME, String("Atomic Symbol"));
    symbol.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
    symbol.SetInt32(DESC_CUSTOMGUI, 130);
    symbol.SetBool(DESC_SCALEH, true);

    BaseContainer use = Settings(DTYPE_BOOL);
    use.SetString(DESC_SHORT_NAME, String("Use Material"));
    use.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
    use.SetInt32(DESC_CUSTOMGUI, 400006001);
    use.SetBool(DESC_REMOVEABLE, false);
    use.SetBool(DESC_DEFAULT, true);

    // Keyed by slot 0 ids. The tests add 20 per slot to reach the same parameter of a later slot.
    return {{15021, group},       {15023, defaultsSet},          {15024, link},
            {15031, projection},  {15025, symbol},               {15030, use},
            {15026, Slider("Offset U", false)}, {15027, Slider("Offset V", false)},
            {15028, Slider("Tiles U", true)},   {15029, Slider("Tiles V", true)}};
}

// Returns the first entry whose top-level id matches, whatever deeper levels it has, or nullptr
// when none does.
const host::DescriptionEntry* Find(const Description& description, Int32 id)
{
    for (const auto& e : host::DescriptionEntries(description))
        if (e.id.GetDepth() > 0 && e.id[0].id == id)
            return &e;
    return nullptr;
}

// DESCFLAGS_DESC is tested bit by bit through Int32, so a flag counts as set when it shares any
// bit with flags.
bool Has(DESCFLAGS_DESC flags, DESCFLAGS_DESC flag)
{
    return (Int32(flags) & Int32(flag)) != 0;
}
} // namespace

class DescriptionTest : public testutil::ModuleTest
{
protected:
    // Each press of the add button appends one slot. A count of 0 leaves a molecule with only its
    // static description.
    BaseObject* WithSlots(int count)
    {
        BaseObject* op = NewMolecule();
        for (int i = 0; i < count; ++i)
            host::PressButton(op, OXTESSARY_ADD_MATERIAL);
        return op;
    }

    // Returns the size of the description registered for the molecule type, or 0 when none is
    // registered, so the slot arithmetic below still runs.
    size_t StaticEntries() const
    {
        const auto* entries = host::Registry::FindDescription(testutil::kMoleculeId);
        return entries != nullptr ? entries->size() : 0;
    }
};

TEST_F(DescriptionTest, SlotsComeInOrderWithTheirIdsTypesAndParents)
{
    BaseObject* op = WithSlots(3);
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    ASSERT_TRUE(host::BuildDescription(op, description, flags));
    EXPECT_TRUE(Has(flags, DESCFLAGS_DESC::LOADED));
    // The static description comes first, unchanged; the slots follow it.
    ASSERT_EQ(host::DescriptionEntries(description).size(), StaticEntries() + 30);
    // Three slots of ten entries each account for the 30 extra entries checked above.
    const std::vector<SlotEntry> expected = ExpectedSlots(3);
    EXPECT_EQ(SlotEntries(description), expected);
    // Slot 2 in numbers: its group 15061 and its parameters 15063 to 15071.
    EXPECT_EQ(expected[20].id, 15061);
    EXPECT_EQ(expected[29].id, 15069);
}

TEST_F(DescriptionTest, EverySlotParameterHasItsSettings)
{
    BaseObject* op = WithSlots(2);
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    ASSERT_TRUE(host::BuildDescription(op, description, flags));
    // Base 0 checks slot 0 and base 20 checks slot 1, both against the same expected settings.
    for (Int32 base : {0, 20})
        for (const auto& [id, want] : ExpectedSettings())
        {
            const host::DescriptionEntry* e = Find(description, id + base);
            // ASSERT ends the test at the first missing parameter, because e is dereferenced next.
            ASSERT_NE(e, nullptr) << id + base;
            EXPECT_EQ(Differences(e->settings, want), "") << "parameter " << id + base;
        }
}

TEST_F(DescriptionTest, NoSlotsStillLoadsTheStaticDescription)
{
    BaseObject* op = WithSlots(0);
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    ASSERT_TRUE(host::BuildDescription(op, description, flags));
    EXPECT_TRUE(Has(flags, DESCFLAGS_DESC::LOADED));
    // With no slots the description holds exactly the registered entries, yet the materials group
    // that slots would go into is still present.
    EXPECT_EQ(host::DescriptionEntries(description).size(), StaticEntries());
    EXPECT_NE(Find(description, OXTESSARY_GROUP_MATERIALS), nullptr);
    EXPECT_TRUE(SlotEntries(description).empty());
}

TEST_F(DescriptionTest, NewSlotsHaveTheirDefaultsAndTheDescriptionWritesNothing)
{
    BaseObject* op = WithSlots(2);
    BaseContainer* bc = op->GetDataInstance();
    struct Default
    {
        // Each expected value is held as GeData, so Bool, Int32 and Float values all compare with
        // GeData's ==.
        Int32 id;
        GeData value;
    };
    // A Bool as the container holds it.
    BaseContainer yes;
    yes.SetBool(1, true);
    // The projection starts at 6, the UVW Mapping choice of the cycle. Offsets start at 0 and
    // tiles at 1.
    const Default defaults[] = {{OXTESSARY_MATERIAL_DEFAULTS_SET, yes.GetData(1)},
                                {OXTESSARY_MATERIAL_PROJECTION, GeData(Int32(6))},
                                {OXTESSARY_MATERIAL_USE, yes.GetData(1)},
                                {OXTESSARY_MATERIAL_OFFSET_U, GeData(0.0)},
                                {OXTESSARY_MATERIAL_OFFSET_V, GeData(0.0)},
                                {OXTESSARY_MATERIAL_TILES_U, GeData(1.0)},
                                {OXTESSARY_MATERIAL_TILES_V, GeData(1.0)}};
    for (Int32 base : {0, 20})
    {
        for (const Default& d : defaults)
        {
            const GeData* value = bc->GetDataPointer(d.id + base);
            // ASSERT, because the value is dereferenced on the next line.
            ASSERT_NE(value, nullptr) << d.id + base;
            EXPECT_TRUE(*value == d.value) << d.id + base;
        }
        // The symbol and the link are the user's from the start: empty.
        EXPECT_EQ(bc->GetDataPointer(OXTESSARY_MATERIAL_SYMBOL + base), nullptr);
        EXPECT_EQ(bc->GetDataPointer(OXTESSARY_MATERIAL_LINK + base), nullptr);
    }
    // From then on the values are the user's: showing the description, whole or one parameter of it, changes
    // none of them, even those equal to nothing.
    bc->SetInt32(OXTESSARY_MATERIAL_PROJECTION + 20, 0);
    // All the edits are on slot 1, whose ids are the slot 0 ids plus 20.
    bc->SetBool(OXTESSARY_MATERIAL_USE + 20, false);
    bc->SetFloat(OXTESSARY_MATERIAL_OFFSET_V + 20, 0.25);
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_U + 20, 3.0);
    // This copy, taken after the edits, is what every build is compared against.
    const BaseContainer before = *bc;
    // 15048 is 15028 + 20, slot 1's Tiles U, so the single-id build asks for one of the edited
    // slot's own parameters.
    const DescID single = CreateDescID(DescLevel(15048, DTYPE_REAL, 0));
    // A null id builds the whole description and the single id builds one parameter. Both must
    // leave the container as it was.
    for (const DescID* asked : {static_cast<const DescID*>(nullptr), &single})
    {
        Description description;
        DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
        ASSERT_TRUE(host::BuildDescription(op, description, flags, asked));
        EXPECT_EQ(Differences(*bc, before), "");
    }
}

TEST_F(DescriptionTest, SingleIdAddsOnlyThatParameter)
{
    struct Case
    {
        const char* what;
        DescID single;
        std::vector<SlotEntry> entries;
    };
    // Slot 1 ids are slot 0 ids plus 20: Tiles U is 15028 + 20 = 15048 and the projection 15031 +
    // 20 = 15051, both under group 15041. An id with a second level still adds the whole top-level
    // parameter, and a static id adds no slot entry.
    const Case cases[] = {
        {"slot 1's Tiles U", CreateDescID(DescLevel(15048, DTYPE_REAL, 0)), {{15048, 19, 15041}}},
        {"slot 0's group", CreateDescID(DescLevel(15021, DTYPE_GROUP, 0)), {{15021, 1, 15000}}},
        {"slot 1's projection", CreateDescID(DescLevel(15051, DTYPE_LONG, 0)), {{15051, 15, 15041}}},
        {"a part of slot 0's symbol", CreateDescID(DescLevel(15025, DTYPE_STRING, 0), DescLevel(1, DTYPE_LONG, 0)),
         {{15025, 130, 15021}}},
        {"a static parameter", CreateDescID(DescLevel(OXTESSARY_SCALE, DTYPE_REAL, 0)), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case builds on a fresh object with two slots, so no case sees another's
        // description.
        BaseObject* op = WithSlots(2);
        Description description;
        DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
        ASSERT_TRUE(host::BuildDescription(op, description, flags, &c.single));
        // A single-id build sets LOADED just as a whole build does.
        EXPECT_TRUE(Has(flags, DESCFLAGS_DESC::LOADED));
        EXPECT_EQ(SlotEntries(description), c.entries);
    }
}

TEST_F(DescriptionTest, RefusedEntryStopsTheDescriptionWithoutTheLoadedFlag)
{
    // Two slots are twenty entries; the k-th is refused.
    for (Int64 k : {0, 1, 5, 9, 10, 11, 19})
    {
        // The chosen k cover the first entry, entries inside slot 0, its last (9), slot 1's group
        // (10), the entry after it (11) and the very last (19).
        SCOPED_TRACE("entry " + std::to_string(k));
        BaseObject* op = WithSlots(2);
        Description description;
        DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
        // Clearing first drops any fault left from an earlier round. The new fault lets k
        // description entries through and then refuses one.
        host::Faults::Clear();
        host::Faults::FailAfter(host::AllocKind::DescriptionEntry, k, 1);
        // BuildDescription still returns true; the refusal shows only in the missing LOADED flag.
        EXPECT_TRUE(host::BuildDescription(op, description, flags));
        // Cleared before the second build, so that build runs without faults.
        host::Faults::Clear();
        EXPECT_FALSE(Has(flags, DESCFLAGS_DESC::LOADED));
        // Without the flag the host shows the registered description: no slot, and no part of one.
        EXPECT_TRUE(SlotEntries(description).empty());
        EXPECT_FALSE(host::DescriptionEntries(description).empty());
        // The next showing is whole.
        Description again;
        flags = DESCFLAGS_DESC::NONE;
        ASSERT_TRUE(host::BuildDescription(op, again, flags));
        EXPECT_TRUE(Has(flags, DESCFLAGS_DESC::LOADED));
        // Two slots give 20 slot entries.
        EXPECT_EQ(SlotEntries(again).size(), 20u);
    }
}

TEST(DescriptionModule, KeepsNoHostValuesPastItsEnd)
{
    // The host may release its strings when a module ends, before the module's own statics are destroyed: what
    // the description builds must be gone by then.
    host::HostLog::Clear();
    // The number of live host strings before the module loads is the baseline it must return to.
    const Int64 before = host::LiveStrings();
    host::Module module;
    ASSERT_TRUE(module.Load(TESSARY_MODULE_PATH)) << module.Error();
    // Start must return 1 for the module to be running.
    ASSERT_EQ(module.Start(), 1);
    {
        // The object is allocated and freed inside this block, so after it only the module itself
        // can still hold anything.
        BaseObject* op = BaseObject::Alloc(testutil::kMoleculeId);
        ASSERT_NE(op, nullptr);
        host::PressButton(op, OXTESSARY_ADD_MATERIAL);
        Description description;
        DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
        ASSERT_TRUE(host::BuildDescription(op, description, flags));
        // This makes sure the build really created slot entries, so there were strings to release.
        ASSERT_FALSE(SlotEntries(description).empty());
        BaseObject::Free(op);
    }
    // Ending the module, then clearing the registry and the host log, releases what the host
    // holds. Any string still alive after that is one the module kept.
    module.Call(C4DPL_END);
    host::Registry::Clear();
    host::HostLog::Clear();
    EXPECT_EQ(host::LiveStrings(), before);
    // The module is unloaded only after the check, so the count reflects the module's end and not
    // its unloading.
    module.Unload();
}
