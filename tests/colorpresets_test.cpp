// Colour presets: the built-in palettes, edits through the parameters, and the stored form.
#include <gtest/gtest.h>

#include "colorpresets.h"
#include "host.h"
#include "oxtessary.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace cinema;

namespace maxon
{
// Defined in namespace maxon so that googletest finds it by argument-dependent lookup and prints a
// failing Vector as "(x, y, z)" instead of as raw bytes.
inline void PrintTo(const Vector& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace maxon

namespace
{
// Hydrogen, carbon, oxygen, nitrogen of presets 0 to 5; "other" is always 0.8 grey.
const Vector kDefaultColors[DEFAULT_PRESET_COUNT][4] = {
    {Vector(0.9, 0.84, 0.72), Vector(0.1, 0.1, 0.09), Vector(0.89, 0.35, 0.15), Vector(0.94, 0.65, 0.0)},
    {Vector(0.96, 0.94, 0.9), Vector(0.24, 0.14, 0.09), Vector(0.71, 0.8, 0.9), Vector(0.38, 0.56, 0.56)},
    {Vector(0.95, 0.95, 0.95), Vector(0.09, 0.09, 0.09), Vector(0.36, 0.72, 0.89), Vector(0.53, 0.35, 1.0)},
    {Vector(0.85, 0.13, 0.28), Vector(0.08, 0.11, 0.23), Vector(0.85, 0.86, 0.74), Vector(0.43, 0.75, 0.55)},
    {Vector(0.7, 0.64, 1.0), Vector(1.0, 0.97, 0.79), Vector(1.0, 0.71, 0.71), Vector(1.0, 0.87, 0.71)},
    {Vector(0.84, 0.94, 0.66), Vector(0.11, 0.14, 0.19), Vector(0.32, 0.33, 0.49), Vector(0.51, 0.4, 0.59)},
};
// Parameter IDs in slot order (hydrogen, carbon, oxygen, nitrogen, other), the same order
// PresetSlot uses; ShownInTheParametersAndTakenBack also addresses them as 20015 + slot, so the
// test expects these IDs to be consecutive in this order.
constexpr Int32 kParameters[5] = {OXTESSARY_HYDROGEN_COLOR, OXTESSARY_CARBON_COLOR, OXTESSARY_OXYGEN_COLOR,
                                  OXTESSARY_NITROGEN_COLOR, OXTESSARY_OTHER_COLOR};

// Compares all five slots of the preset with row `index` of the table, plus the fixed 0.8 grey for
// "other". EXPECT_DOUBLE_EQ allows a few units in the last place, unlike the exact == of
// ExpectPreset.
void ExpectDefaults(const ColorPreset& preset, Int32 index)
{
    SCOPED_TRACE("default preset " + std::to_string(index));
    const Vector expected[5] = {kDefaultColors[index][0], kDefaultColors[index][1], kDefaultColors[index][2],
                                kDefaultColors[index][3], Vector(0.8, 0.8, 0.8)};
    for (Int32 slot = 0; slot < 5; ++slot)
    {
        const Vector& v = PresetSlot(preset, slot);
        EXPECT_DOUBLE_EQ(v.x, expected[slot].x) << "slot " << slot;
        EXPECT_DOUBLE_EQ(v.y, expected[slot].y) << "slot " << slot;
        EXPECT_DOUBLE_EQ(v.z, expected[slot].z) << "slot " << slot;
    }
}

// A preset unlike any default, told apart by n.
ColorPreset Edited(Int32 n)
{
    ColorPreset p;
    for (Int32 slot = 0; slot < 5; ++slot)
        PresetSlot(p, slot) = Vector(0.01 * n, 0.1 * slot, 1.0 / (n + slot + 3));
    return p;
}

void ExpectPreset(const ColorPreset& actual, const ColorPreset& expected)
{
    for (Int32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(PresetSlot(actual, slot), PresetSlot(expected, slot)) << "slot " << slot;
}

void ExpectPresets(const ColorPresetList& list, const std::vector<ColorPreset>& expected)
{
    // ASSERT rather than EXPECT, so a wrong count stops the check before list[i] could index past
    // either container.
    ASSERT_EQ(list.GetCount(), Int(expected.size()));
    for (Int i = 0; i < list.GetCount(); ++i)
    {
        SCOPED_TRACE("preset " + std::to_string(i));
        ExpectPreset(list[i], expected[size_t(i)]);
    }
}

void Fill(ColorPresetList& list, Int32 count)
{
    // Flushes first, so the list holds exactly Edited(0) to Edited(count-1) whatever it held
    // before; a failed ASSERT here returns only from Fill, not from the calling test.
    list.Flush();
    for (Int32 i = 0; i < count; ++i)
        ASSERT_TRUE(list.Append(Edited(i)) == maxon::OK);
}

class ColorPresets : public ::testing::Test
{
protected:
    // Cleared on both sides so that an allocation failure injected by one test cannot fire inside
    // another.
    void SetUp() override { host::Faults::Clear(); }
    void TearDown() override { host::Faults::Clear(); }
};

TEST_F(ColorPresets, RestoreAllGivesTheSixDefaults)
{
    ColorPresetList list;
    Fill(list, 8);
    // Index -1 restores everything: the 8 edited entries are replaced by exactly
    // DEFAULT_PRESET_COUNT defaults.
    RestoreColorPresets(list, -1);
    ASSERT_EQ(list.GetCount(), DEFAULT_PRESET_COUNT);
    for (Int32 i = 0; i < DEFAULT_PRESET_COUNT; ++i)
    {
        ExpectDefaults(list[i], i);
        ExpectDefaults(DefaultColorPreset(i), i);
    }
    // Indices with no default preset, high or negative, fall back to default 0.
    ExpectDefaults(DefaultColorPreset(6), 0);
    ExpectDefaults(DefaultColorPreset(-1), 0);
}

TEST_F(ColorPresets, RestoreOneKeepsTheOthersEdits)
{
    // Each pair is (index passed, entry expected to be restored). Index 6 exists in the 7-entry
    // list but has no default, so nothing changes; -2 and 100 also change nothing. A restored
    // value of -1 matches no entry, and -2 does not act like "restore all".
    const std::pair<Int32, Int32> cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, -1}, {-2, -1}, {100, -1}};
    for (const auto& [index, restored] : cases)
    {
        SCOPED_TRACE("restore " + std::to_string(index));
        ColorPresetList list;
        Fill(list, 7);
        RestoreColorPresets(list, index);
        ASSERT_EQ(list.GetCount(), 7);
        for (Int32 i = 0; i < 7; ++i)
        {
            if (i == restored)
                ExpectDefaults(list[i], i);
            else
                ExpectPreset(list[i], Edited(i));
        }
    }
}

TEST_F(ColorPresets, IndexBeyondAShortListTouchesNothing)
{
    ColorPresetList list;
    Fill(list, 2);
    // Index 4 has a default but the list holds only 2 entries: nothing is appended or changed.
    RestoreColorPresets(list, 4);
    ExpectPresets(list, {Edited(0), Edited(1)});

    ExpectPreset(PresetOrDefault(list, 1), Edited(1));
    // A missing entry falls back to the default of the same index, or to default 0 when there is
    // no such default.
    ExpectDefaults(PresetOrDefault(list, 4), 4);
    ExpectDefaults(PresetOrDefault(list, -3), 0);

    BaseContainer data;
    // Showing a preset the list lacks writes that index's default colours into the parameters.
    ShowColorPreset(data, list, 4);
    for (Int32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(data.GetVector(kParameters[slot]), PresetSlot(DefaultColorPreset(4), slot)) << "slot " << slot;
    for (Int32 slot = 0; slot < 5; ++slot)
        data.SetVector(kParameters[slot], Vector(0.5));
    // Taking edits for an index the list lacks, whether past the end or -1, neither grows the list
    // nor alters the entries it has.
    TakeColorPresetEdits(data, list, 4);
    TakeColorPresetEdits(data, list, -1);
    ExpectPresets(list, {Edited(0), Edited(1)});
}

TEST_F(ColorPresets, SlotOfElement)
{
    // Pairs are (element row, slot). Rows 0, 5, 7 and 6 map to slots 0 to 3, and every other row,
    // including negative and large ones, maps to slot 4 ("other").
    const std::pair<Int32, Int32> cases[] = {{0, 0}, {5, 1}, {7, 2}, {6, 3}, {1, 4}, {8, 4}, {100, 4}, {-1, 4}};
    for (const auto& [element, slot] : cases)
        EXPECT_EQ(PresetSlotOfElement(element), slot) << "element row " << element;
}

TEST_F(ColorPresets, ShownInTheParametersAndTakenBack)
{
    ColorPresetList list;
    Fill(list, 6);
    BaseContainer data;
    ShowColorPreset(data, list, 2);
    // Exactly the five colour parameters are written and nothing else.
    EXPECT_EQ(data.GetCount(), 5);
    for (Int32 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(data.GetVector(20015 + slot), PresetSlot(Edited(2), slot)) << "slot " << slot;

    const ColorPreset edit = Edited(40);
    for (Int32 slot = 0; slot < 5; ++slot)
        data.SetVector(20015 + slot, PresetSlot(edit, slot));
    // Edits go to the index passed (3), not to the one last shown (2); only entry 3 changes.
    TakeColorPresetEdits(data, list, 3);
    ExpectPresets(list, {Edited(0), Edited(1), Edited(2), edit, Edited(4), Edited(5)});
}

TEST_F(ColorPresets, WhetherTheParametersShowAPreset)
{
    // Exactly the five colours ShowColorPreset writes, the defaults of the index for one the list lacks.
    ColorPresetList list;
    Fill(list, 3);
    BaseContainer data;
    // An empty container shows no preset.
    EXPECT_FALSE(ShowsColorPreset(data, list, 1));
    ShowColorPreset(data, list, 1);
    EXPECT_TRUE(ShowsColorPreset(data, list, 1));
    EXPECT_FALSE(ShowsColorPreset(data, list, 2));
    for (Int32 slot = 0; slot < 5; ++slot)
    {
        SCOPED_TRACE(slot);
        const Vector shown = data.GetVector(kParameters[slot]);
        // Raises z by a single representable step, so the comparison is exact, with no tolerance.
        data.SetVector(kParameters[slot], Vector(shown.x, shown.y, std::nextafter(shown.z, 2.0)));
        EXPECT_FALSE(ShowsColorPreset(data, list, 1));
        data.SetVector(kParameters[slot], shown);
        EXPECT_TRUE(ShowsColorPreset(data, list, 1));
    }
    // Index 5 is missing from the 3-entry list, so it is compared with default 5, and preset 0
    // then no longer matches.
    ShowColorPreset(data, list, 5);
    EXPECT_TRUE(ShowsColorPreset(data, list, 5));
    EXPECT_FALSE(ShowsColorPreset(data, list, 0));
}

class ColorPresetStream : public ColorPresets
{
protected:
    // The count, then the given presets; `partial` more vectors of a preset cut short.
    static std::vector<UChar> Stream(Int32 count, Int32 whole, Int32 partial)
    {
        // Stream(5, 3, 2) writes the count 5, then the 15 vectors of Edited(0) to Edited(2), then
        // the first 2 vectors of Edited(3).
        host::Stream hf;
        hf.OpenWriteMemory();
        hf.WriteInt32(count);
        for (Int32 i = 0; i < whole; ++i)
            for (Int32 slot = 0; slot < 5; ++slot)
                hf.WriteVector(PresetSlot(Edited(i), slot));
        for (Int32 slot = 0; slot < partial; ++slot)
            hf.WriteVector(PresetSlot(Edited(whole), slot));
        return hf.GetBuffer();
    }

    static void Read(ColorPresetList& list, std::vector<UChar> bytes)
    {
        host::Stream hf;
        hf.OpenReadMemory(std::move(bytes));
        ReadColorPresets(list, &hf);
    }
};

TEST_F(ColorPresetStream, RoundTrip)
{
    ColorPresetList written;
    Fill(written, 7);
    host::Stream out;
    out.OpenWriteMemory();
    WriteColorPresets(written, &out);
    // Written after the presets to check that ReadColorPresets consumes only its own bytes.
    out.WriteInt32(1234); // whatever follows is left for the next reader

    ColorPresetList read;
    // Pre-filled with two entries: reading replaces the contents rather than appending to them.
    Fill(read, 2);
    host::Stream in;
    in.OpenReadMemory(out.GetBuffer());
    ReadColorPresets(read, &in);
    ExpectPresets(read, {Edited(0), Edited(1), Edited(2), Edited(3), Edited(4), Edited(5), Edited(6)});
    Int32 next = 0;
    EXPECT_TRUE(in.ReadInt32(&next));
    EXPECT_EQ(next, 1234);
}

TEST_F(ColorPresetStream, DamagedStreams)
{
    struct Case
    {
        const char* what;
        Int32 count, whole, partial;
        Int32 kept;
    };
    // `kept` is the number of complete presets expected after reading. A preset cut short is
    // dropped, and a zero or negative count reads none even when presets follow. Each case starts
    // from six edited entries, so they must all be discarded.
    const Case cases[] = {
        {"count larger than the presets", 5, 3, 0, 3},
        {"last preset cut short", 5, 3, 2, 3},
        {"negative count", -1, 3, 0, 0},
        {"zero count", 0, 3, 0, 0},
        {"count but no presets", 2, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ColorPresetList list;
        Fill(list, 6);
        Read(list, Stream(c.count, c.whole, c.partial));
        std::vector<ColorPreset> expected;
        for (Int32 i = 0; i < c.kept; ++i)
            expected.push_back(Edited(i));
        ExpectPresets(list, expected);
    }
    // A stream without even the count reads nothing.
    ColorPresetList list;
    Fill(list, 1);
    // An empty stream, with no count at all, still empties the list.
    Read(list, {});
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ColorPresetStream, RefusedGrowthDropsOnePresetAndStaysInStep)
{
    // The list grows at presets 1 (to 4) and 5 (to 8): letting one growth pass refuses preset 5's.
    ColorPresetList list;
    // Following the comment above, the first growth is allowed and the next one is refused.
    host::Faults::FailAfter(host::AllocKind::Memory, 1, 1);
    Read(list, Stream(6, 6, 0));
    EXPECT_EQ(host::Faults::Refused(), 1);
    // The fifth preset (Edited(4)) is lost, but Edited(5) is still read correctly, so the reader
    // consumed the dropped preset's vectors and stayed aligned with the stream.
    ExpectPresets(list, {Edited(0), Edited(1), Edited(2), Edited(3), Edited(5)});
}
} // namespace
