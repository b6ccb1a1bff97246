// Colour presets: small palettes for hydrogen, carbon, oxygen, nitrogen and every other element.
#pragma once

#include "c4d.h"

struct ColorPreset
{
    maxon::Vector hydrogen;
    maxon::Vector carbon;
    maxon::Vector oxygen;
    maxon::Vector nitrogen;
    maxon::Vector other;
};

using ColorPresetList = maxon::BaseArray<ColorPreset>;

constexpr maxon::Int32 DEFAULT_PRESET_COUNT = 6;

// The built-in palette of preset index (0 to 5); other indices get preset 0's.
const ColorPreset& DefaultColorPreset(maxon::Int32 index);

// -1 rebuilds the list from the six defaults; 0 to 5 puts that preset back to its defaults (when the list
// holds it); any other index does nothing.
void RestoreColorPresets(ColorPresetList& presets, maxon::Int32 index);

// Slot of an element in a preset: 0 hydrogen, 1 carbon, 2 oxygen, 3 nitrogen, 4 other.
maxon::Int32 PresetSlotOfElement(maxon::Int32 elementIndex);
const maxon::Vector& PresetSlot(const ColorPreset& preset, maxon::Int32 slot);
maxon::Vector& PresetSlot(ColorPreset& preset, maxon::Int32 slot);

// The preset at index, or the defaults of that index when the list does not hold it.
const ColorPreset& PresetOrDefault(const ColorPresetList& presets, maxon::Int32 index);

// Shows preset index in the five colour parameters.
void ShowColorPreset(cinema::BaseContainer& data, const ColorPresetList& presets, maxon::Int32 index);
// Whether the five colour parameters hold exactly the colours ShowColorPreset would show for index.
maxon::Bool ShowsColorPreset(const cinema::BaseContainer& data, const ColorPresetList& presets,
                             maxon::Int32 index);
// The five colour parameters as a preset.
ColorPreset ShownColors(const cinema::BaseContainer& data);
// Stores the five colour parameters into preset index, when the list holds it.
void TakeColorPresetEdits(const cinema::BaseContainer& data, ColorPresetList& presets, maxon::Int32 index);

// The stored form: the count, then five colours per preset.
void WriteColorPresets(const ColorPresetList& presets, cinema::HyperFile* hf);
// Replaces the list with the stored presets. A damaged stream stops at its end, keeping the presets read
// whole; a negative count reads nothing.
void ReadColorPresets(ColorPresetList& presets, cinema::HyperFile* hf);
