// The molecule object and the records it shares with its builders.
#pragma once

#include "c4d.h"
#include "colorpresets.h"
#include "elementtable.h"
#include "sdfreader.h"

constexpr Int32 ID_OXTESSARY = 1060013;

// Parameters of the sweep object that switch its start and end caps. No header of the host's API names these
// two ids for certain, so they are named here.
constexpr Int32 SWEEP_START_CAP = 2999;
constexpr Int32 SWEEP_END_CAP = 3000;

// Material slots own ids 15021 + 20 s to 15040 + 20 s; from slot 249 on they would collide with the static
// parameters, so that is as many as there can be.
constexpr Int32 MATERIAL_SLOT_STRIDE = 20;
constexpr Int32 MAX_MATERIAL_SLOTS = 249;

// A slot count read from a container, which a damaged scene may hold at any value, kept to what the ids allow.
inline Int32 ClampSlotCount(Int32 count)
{
    return count < 0 ? 0 : (count > MAX_MATERIAL_SLOTS ? MAX_MATERIAL_SLOTS : count);
}

// Settings codes beside element indices.
constexpr Int32 SETTINGS_CODE_NONE = -1;
constexpr Int32 SETTINGS_CODE_BOND = 1000; // + bond order 1 to 4
constexpr Int32 SETTINGS_CODE_NUCLEUS = 2000;

// One material slot, resolved for a cache build.
struct ElementSettings
{
    BaseList2D* material; // in the document being built; not owned
    Int32 code;
    Int32 projection;
    Float offsetU;
    Float offsetV;
    Float tilesU;
    Float tilesV;
};

class MoleculeObject : public ObjectData
{
public:
    static NodeData* Alloc();

    ~MoleculeObject() override;
    Bool Init(GeListNode* node, Bool isCloneInit) override;
    void Free(GeListNode* node) override;
    Bool Read(GeListNode* node, HyperFile* hf, Int32 level) override;
    Bool Write(const GeListNode* node, HyperFile* hf) const override;
    Bool CopyTo(NodeData* dest, const GeListNode* snode, GeListNode* dnode, COPYFLAGS flags,
                AliasTrans* trn) const override;
    Bool Message(GeListNode* node, Int32 type, void* data) override;
    Bool GetDDescription(const GeListNode* node, Description* description, DESCFLAGS_DESC& flags) const override;
    Bool GetDEnabling(const GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_ENABLE flags,
                      const BaseContainer* itemDescription) const override;
    Bool AddToExecution(BaseObject* op, PriorityList* list) override;
    EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                            EXECUTIONFLAGS flags) override;
    BaseObject* GetVirtualObjects(BaseObject* op, const HierarchyHelp* hh) override;

    Bool LoadElementTable();
    void LoadMoleculeFile(GeListNode* node, BaseContainer* data);
    void RestoreColorPresets(Int32 index);
    void WriteSlotDefaults(BaseContainer* data, Int32 slot);
    void WriteParameters(BaseContainer* data);
    void ReadParameters(const BaseContainer* data);
    Int32 CollectElementSettings(const BaseContainer* data, BaseDocument* doc);

    BaseObject* MakeAtomSphere(const HierarchyHelp* hh, Int atomIndex);
    BaseObject* MakeNucleus(const HierarchyHelp* hh, Int atomIndex, Int32 recordCount);
    BaseObject* MakeBond(BaseDocument* doc, Int32 firstAtom, Int32 secondAtom, const Vector& centre, Int32 order,
                         Int32 recordCount);
    SplineObject* MakeBondProfile(Float radius);
    void ApplyAtomAppearance(BaseObject* sphere, const AtomRecord& atom, Int32 recordCount);
    void ApplyNucleusAppearance(BaseObject* nucleus, Int32 recordCount);
    void ApplyBondAppearance(BaseObject* sweep, Int32 order, Int32 recordCount);

    // Held data. The parameter members from display on are a snapshot of the container, which is the truth.
    ElementTable elements;
    AtomArray atoms;
    BondArray bonds;
    ColorPresetList presets;
    maxon::BaseArray<ElementSettings> elementSettings;
    Int32 materialSlotCount;
    Int32 display;
    Int32 atomRadiusMode;
    Int32 colorSource;
    Int32 presetIndex;
    Int32 atomSegments;
    Int32 bondSubdivision;
    Int32 bondCaps;
    Float atomRadius;
    Float radiusScale;
    Float scale;
    Float bondRadius;
    Float doubleBondFactor;
    Float tripleBondFactor;
    Float nucleusScale;
    Vector singleBondColor;
    Vector doubleBondColor;
    Vector tripleBondColor;
    Vector aromaticBondColor;
    Vector nucleusColor;
    Bool xray;
    Bool showNucleus;
    Bool showHydrogen;

private:
    // The preset whose colours the five colour parameters show, or -1 when that is the preset the container
    // names (a container that came from a scene file). Edits go back only into this preset, so a preset switched
    // without the attribute manager's message (animation, a script) does not take the colours of another.
    Int32 shownPreset = -1;

    // Where an atom sits in the cache: centred and scaled; atom spheres and bond ends share it.
    Vector AtomPosition(const AtomRecord& atom, const Vector& centre) const
    {
        return Vector((atom.x - centre.x) * scale, (atom.y - centre.y) * scale, (atom.z - centre.z) * scale);
    }
    // The host is handed no position, radius or tangent that is not a finite number: an atom whose coordinates
    // or scaled position are not finite is not built, nor are its bonds; a sphere or tube whose radius is not
    // finite is left out like an atom the table does not know.
    static Bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    // The atom radius by the current radius mode; false for a mode outside 0 to 4.
    Bool AtomRadius(const AtomRecord& atom, Float& radius) const;
    // The first record with the code, or nullptr.
    const ElementSettings* FindSettings(Int32 code, Int32 recordCount) const;
    // A texture tag for the record's material, first on the object; false when it cannot be made.
    Bool AttachTexture(BaseObject* op, const ElementSettings& settings, Bool withMapping);
};
