// The parameter members: the starting values written into the container, and the snapshot a build reads.
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;

void MoleculeObject::WriteParameters(BaseContainer* data)
{
    data->SetInt32(OXTESSARY_DISPLAY, display);
    data->SetInt32(OXTESSARY_BUILD_AS, buildAs);
    data->SetInt32(OXTESSARY_ATOM_RADIUS_MODE, atomRadiusMode);
    data->SetInt32(OXTESSARY_COLOR_SOURCE, colorSource);
    data->SetInt32(OXTESSARY_PRESET, presetIndex);
    data->SetInt32(OXTESSARY_ATOM_SEGMENTS, atomSegments);
    data->SetInt32(OXTESSARY_BOND_SUBDIVISION, bondSubdivision);
    data->SetInt32(OXTESSARY_BOND_CAPS, bondCaps);
    data->SetFloat(OXTESSARY_ATOM_RADIUS, atomRadius);
    data->SetFloat(OXTESSARY_RADIUS_SCALE, radiusScale);
    data->SetFloat(OXTESSARY_SCALE, scale);
    data->SetFloat(OXTESSARY_BOND_RADIUS, bondRadius);
    data->SetFloat(OXTESSARY_DOUBLE_BOND_FACTOR, doubleBondFactor);
    data->SetFloat(OXTESSARY_TRIPLE_BOND_FACTOR, tripleBondFactor);
    data->SetFloat(OXTESSARY_NUCLEUS_SCALE, nucleusScale);
    data->SetBool(OXTESSARY_XRAY, xray);
    data->SetBool(OXTESSARY_SHOW_NUCLEUS, showNucleus);
    data->SetBool(OXTESSARY_SHOW_HYDROGEN, showHydrogen);
    data->SetVector(OXTESSARY_SINGLE_BOND_COLOR, singleBondColor);
    data->SetVector(OXTESSARY_DOUBLE_BOND_COLOR, doubleBondColor);
    data->SetVector(OXTESSARY_TRIPLE_BOND_COLOR, tripleBondColor);
    data->SetVector(OXTESSARY_AROMATIC_BOND_COLOR, aromaticBondColor);
    data->SetVector(OXTESSARY_NUCLEUS_COLOR, nucleusColor);
    ShowColorPreset(*data, presets, presetIndex);
    shownPreset = presetIndex;
}

Bool MoleculeObject::ShowsPreset(const BaseContainer& data, Int32 index) const
{
    return shownPreset == index || (shownPreset < 0 && ShowsColorPreset(data, presets, index));
}

void MoleculeObject::SnapshotParameters(const BaseContainer& data)
{
    display = data.GetInt32(OXTESSARY_DISPLAY);
    buildAs = data.GetInt32(OXTESSARY_BUILD_AS);
    atomRadiusMode = data.GetInt32(OXTESSARY_ATOM_RADIUS_MODE);
    colorSource = data.GetInt32(OXTESSARY_COLOR_SOURCE);
    presetIndex = data.GetInt32(OXTESSARY_PRESET);
    atomSegments = data.GetInt32(OXTESSARY_ATOM_SEGMENTS);
    bondSubdivision = data.GetInt32(OXTESSARY_BOND_SUBDIVISION);
    bondCaps = data.GetInt32(OXTESSARY_BOND_CAPS);
    atomRadius = data.GetFloat(OXTESSARY_ATOM_RADIUS);
    radiusScale = data.GetFloat(OXTESSARY_RADIUS_SCALE);
    scale = data.GetFloat(OXTESSARY_SCALE);
    bondRadius = data.GetFloat(OXTESSARY_BOND_RADIUS);
    doubleBondFactor = data.GetFloat(OXTESSARY_DOUBLE_BOND_FACTOR);
    tripleBondFactor = data.GetFloat(OXTESSARY_TRIPLE_BOND_FACTOR);
    nucleusScale = data.GetFloat(OXTESSARY_NUCLEUS_SCALE);
    xray = data.GetBool(OXTESSARY_XRAY);
    showNucleus = data.GetBool(OXTESSARY_SHOW_NUCLEUS);
    showHydrogen = data.GetBool(OXTESSARY_SHOW_HYDROGEN);
    singleBondColor = data.GetVector(OXTESSARY_SINGLE_BOND_COLOR);
    doubleBondColor = data.GetVector(OXTESSARY_DOUBLE_BOND_COLOR);
    tripleBondColor = data.GetVector(OXTESSARY_TRIPLE_BOND_COLOR);
    aromaticBondColor = data.GetVector(OXTESSARY_AROMATIC_BOND_COLOR);
    nucleusColor = data.GetVector(OXTESSARY_NUCLEUS_COLOR);
    atomColors = ShowsPreset(data, presetIndex) ? ShownColors(data) : PresetOrDefault(presets, presetIndex);
}

void MoleculeObject::ReadParameters(BaseContainer* data)
{
    SnapshotParameters(*data);
    // The five colour parameters belong to the preset they show, and their edits go back into it. A preset
    // switched without showing its colours (an animation track or a script sets OXTESSARY_PRESET without the
    // attribute manager's message) is shown here as that message shows it, and nothing is taken from the
    // colours of the other: the parameters, the atoms and the edits all belong to the current preset.
    if (ShowsPreset(*data, presetIndex))
        TakeColorPresetEdits(*data, presets, presetIndex);
    else
    {
        // The colours shown still belong to the preset shown before: its edits go there first.
        if (shownPreset >= 0)
            TakeColorPresetEdits(*data, presets, shownPreset);
        ShowColorPreset(*data, presets, presetIndex);
    }
    shownPreset = presetIndex;
}

Bool MoleculeObject::ShowsAnotherPreset(const BaseContainer& data, Int32 index) const
{
    for (Int32 other = 0; other < Int32(presets.GetCount()); ++other)
        if (other != index && ShowsColorPreset(data, presets, other))
            return true;
    return false;
}
