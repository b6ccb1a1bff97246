/*
 * Keeps a list of colour presets in step with five colour parameters and with a stored stream.
 * Every function reaches a colour through PresetSlot, and kColorParameters names the parameter for
 * each slot in the same order, so showing, comparing, taking edits, writing and reading all share
 * one slot layout. An index the list lacks falls back to the built-in preset of that index, or to
 * preset 0 beyond the six.
 */
#include "colorpresets.h"

#include "oxtessary.h"

using namespace cinema;

namespace
{
const ColorPreset kDefaults[DEFAULT_PRESET_COUNT] = {
    {Vector(0.9, 0.84, 0.72), Vector(0.1, 0.1, 0.09), Vector(0.89, 0.35, 0.15), Vector(0.94, 0.65, 0.0),
     Vector(0.8, 0.8, 0.8)},
    {Vector(0.96, 0.94, 0.9), Vector(0.24, 0.14, 0.09), Vector(0.71, 0.8, 0.9), Vector(0.38, 0.56, 0.56),
     Vector(0.8, 0.8, 0.8)},
    {Vector(0.95, 0.95, 0.95), Vector(0.09, 0.09, 0.09), Vector(0.36, 0.72, 0.89), Vector(0.53, 0.35, 1.0),
     Vector(0.8, 0.8, 0.8)},
    {Vector(0.85, 0.13, 0.28), Vector(0.08, 0.11, 0.23), Vector(0.85, 0.86, 0.74), Vector(0.43, 0.75, 0.55),
     Vector(0.8, 0.8, 0.8)},
    {Vector(0.7, 0.64, 1.0), Vector(1.0, 0.97, 0.79), Vector(1.0, 0.71, 0.71), Vector(1.0, 0.87, 0.71),
     Vector(0.8, 0.8, 0.8)},
    {Vector(0.84, 0.94, 0.66), Vector(0.11, 0.14, 0.19), Vector(0.32, 0.33, 0.49), Vector(0.51, 0.4, 0.59),
     Vector(0.8, 0.8, 0.8)},
};

constexpr Int32 kSlotCount = 5;
// Entry n must be the parameter of PresetSlot's slot n, because showing, comparing and taking
// edits pair the two by slot.
constexpr Int32 kColorParameters[kSlotCount] = {OXTESSARY_HYDROGEN_COLOR, OXTESSARY_CARBON_COLOR,
                                                OXTESSARY_OXYGEN_COLOR, OXTESSARY_NITROGEN_COLOR,
                                                OXTESSARY_OTHER_COLOR};
} // namespace

const ColorPreset& DefaultColorPreset(Int32 index)
{
    // Any index outside 0 to 5, including -1, gets preset 0 rather than failing.
    return kDefaults[index >= 0 && index < DEFAULT_PRESET_COUNT ? index : 0];
}

void RestoreColorPresets(ColorPresetList& presets, Int32 index)
{
    if (index == -1)
    {
        presets.Flush();
        for (const ColorPreset& preset : kDefaults)
            presets.Append(preset) iferr_ignore("a preset that does not fit is left out; the rest move up");
        return;
    }
    // A list shorter than the index is left as it is; no missing preset is made.
    if (index >= 0 && index < DEFAULT_PRESET_COUNT && index < presets.GetCount())
        presets[index] = kDefaults[index];
}

Int32 PresetSlotOfElement(Int32 elementIndex)
{
    // Rows of the element table are in atomic-number order: 0 H, 5 C, 6 N, 7 O.
    switch (elementIndex)
    {
        case 0:
            return 0;
        // Oxygen (row 7) takes slot 2 and nitrogen (row 6) takes slot 3, so the cases are not in
        // row order.
        case 5:
            return 1;
        case 7:
            return 2;
        case 6:
            return 3;
        default:
            return 4;
    }
}

const Vector& PresetSlot(const ColorPreset& preset, Int32 slot)
{
    switch (slot)
    {
        case 0:
            return preset.hydrogen;
        case 1:
            return preset.carbon;
        case 2:
            return preset.oxygen;
        case 3:
            return preset.nitrogen;
        default:
            return preset.other;
    }
}

Vector& PresetSlot(ColorPreset& preset, Int32 slot)
{
    // Casting away const is sound here because the preset passed in is itself non-const.
    return const_cast<Vector&>(PresetSlot(static_cast<const ColorPreset&>(preset), slot));
}

const ColorPreset& PresetOrDefault(const ColorPresetList& presets, Int32 index)
{
    if (index >= 0 && index < presets.GetCount())
        return presets[index];
    // For example, with a list of 3 presets, index 4 gives default 4 and index 9 gives default 0.
    return DefaultColorPreset(index);
}

void ShowColorPreset(BaseContainer& data, const ColorPresetList& presets, Int32 index)
{
    const ColorPreset& preset = PresetOrDefault(presets, index);
    for (Int32 slot = 0; slot < kSlotCount; ++slot)
        data.SetVector(kColorParameters[slot], PresetSlot(preset, slot));
}

Bool ShowsColorPreset(const BaseContainer& data, const ColorPresetList& presets, Int32 index)
{
    const ColorPreset& preset = PresetOrDefault(presets, index);
    for (Int32 slot = 0; slot < kSlotCount; ++slot)
        if (data.GetVector(kColorParameters[slot]) != PresetSlot(preset, slot))
            return false;
    return true;
}

ColorPreset ShownColors(const BaseContainer& data)
{
    ColorPreset shown;
    for (Int32 slot = 0; slot < kSlotCount; ++slot)
        PresetSlot(shown, slot) = data.GetVector(kColorParameters[slot]);
    return shown;
}

void TakeColorPresetEdits(const BaseContainer& data, ColorPresetList& presets, Int32 index)
{
    // An index outside the list drops the edits without an error.
    if (index >= 0 && index < presets.GetCount())
        presets[index] = ShownColors(data);
}

void WriteColorPresets(const ColorPresetList& presets, HyperFile* hf)
{
    // The count goes first so that the reader knows how many groups of five vectors follow.
    hf->WriteInt32(Int32(presets.GetCount()));
    for (const ColorPreset& preset : presets)
        for (Int32 slot = 0; slot < kSlotCount; ++slot)
            hf->WriteVector(PresetSlot(preset, slot));
}

void ReadColorPresets(ColorPresetList& presets, HyperFile* hf)
{
    presets.Flush();
    Int32 count = 0;
    // If this read fails, count stays 0 and the list is left empty.
    hf->ReadInt32(&count);
    for (Int32 i = 0; i < count; ++i)
    {
        ColorPreset preset;
        for (Int32 slot = 0; slot < kSlotCount; ++slot)
            hf->ReadVector(&PresetSlot(preset, slot));
        // A count larger than the stream holds ends here instead of appending zeros for ever.
        if (hf->GetError() != FILEERROR::NONE)
            break;
        // The five vectors of a dropped preset have already been read, so the next preset still
        // starts at the right place in the stream.
        presets.Append(preset) iferr_ignore("a preset that does not fit is dropped; the stream stays in step");
    }
}
