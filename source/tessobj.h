// The molecule object and the records it shares with its builders.
#pragma once

#include "c4d.h"
#include "colorpresets.h"
#include "elementtable.h"
#include "sdfreader.h"

constexpr maxon::Int32 ID_OXTESSARY = 1060013;

// Parameters of the sweep object that switch its start and end caps. No header of the host's API names these
// two ids for certain, so they are named here.
constexpr maxon::Int32 SWEEP_START_CAP = 2999;
constexpr maxon::Int32 SWEEP_END_CAP = 3000;

// Material slots own ids 15021 + 20 s to 15040 + 20 s; from slot 249 on they would collide with the static
// parameters, so that is as many as there can be.
constexpr maxon::Int32 MATERIAL_SLOT_STRIDE = 20;
constexpr maxon::Int32 MAX_MATERIAL_SLOTS = 249;

// A slot count read from a container, which a damaged scene may hold at any value, kept to what the ids allow.
inline maxon::Int32 ClampSlotCount(maxon::Int32 count)
{
    return count < 0 ? 0 : (count > MAX_MATERIAL_SLOTS ? MAX_MATERIAL_SLOTS : count);
}

// Build As Automatic builds one object per atom and bond up to this many atoms in the molecule, and
// multi-instances above it: the largest round number at which objects keep the stand-in host's main job within
// the quarter gigabyte and quarter second that 100,000 atoms as instances are held to (README, Benchmarks).
// Every molecule a V2000 table can hold (999 atoms) stays objects.
constexpr maxon::Int AUTOMATIC_INSTANCES_ABOVE = 5000;

// Settings codes beside element indices.
constexpr maxon::Int32 SETTINGS_CODE_NONE = -1;
constexpr maxon::Int32 SETTINGS_CODE_BOND = 1000; // + bond order 1 to 4
constexpr maxon::Int32 SETTINGS_CODE_NUCLEUS = 2000;

// One material slot, resolved for a cache build.
struct ElementSettings
{
    cinema::BaseList2D* material; // in the document being built; not owned
    maxon::Int32 code;
    maxon::Int32 projection;
    maxon::Float offsetU;
    maxon::Float offsetV;
    maxon::Float tilesU;
    maxon::Float tilesV;
};

class MoleculeObject : public cinema::ObjectData
{
public:
    static cinema::NodeData* Alloc();

    ~MoleculeObject() override;
    maxon::Bool Init(cinema::GeListNode* node, maxon::Bool isCloneInit) override;
    void Free(cinema::GeListNode* node) override;
    maxon::Bool Read(cinema::GeListNode* node, cinema::HyperFile* hf, maxon::Int32 level) override;
    maxon::Bool Write(const cinema::GeListNode* node, cinema::HyperFile* hf) const override;
    maxon::Bool CopyTo(cinema::NodeData* dest, const cinema::GeListNode* snode, cinema::GeListNode* dnode,
                       cinema::COPYFLAGS flags, cinema::AliasTrans* trn) const override;
    maxon::Bool Message(cinema::GeListNode* node, maxon::Int32 type, void* data) override;
    maxon::Bool GetDDescription(const cinema::GeListNode* node, cinema::Description* description,
                                cinema::DESCFLAGS_DESC& flags) const override;
    maxon::Bool GetDEnabling(const cinema::GeListNode* node, const cinema::DescID& id,
                             const cinema::GeData& value, cinema::DESCFLAGS_ENABLE flags,
                             const cinema::BaseContainer* itemDescription) const override;
    maxon::Bool AddToExecution(cinema::BaseObject* op, cinema::PriorityList* list) override;
    cinema::EXECUTIONRESULT Execute(cinema::BaseObject* op, cinema::BaseDocument* doc, cinema::BaseThread* bt,
                                    maxon::Int32 priority, cinema::EXECUTIONFLAGS flags) override;
    cinema::BaseObject* GetVirtualObjects(cinema::BaseObject* op, const cinema::HierarchyHelp* hh) override;

    // Reads ptable.csv into this object's table.
    maxon::Bool LoadElementTable();
    // Fills this object's table from the one the module read once (reading it now if it has not been yet).
    maxon::Bool TakeSharedElementTable();
    // Releases the module's shared table, when the module ends.
    static void ReleaseSharedElementTable();
    void LoadMoleculeFile(cinema::GeListNode* node, cinema::BaseContainer* data);
    // The molfile's path: a name without a folder is taken beside the node's document.
    static cinema::Filename ResolvedFile(const cinema::GeListNode* node, const cinema::Filename& file);
    void RestoreColorPresets(maxon::Int32 index);
    void WriteSlotDefaults(cinema::BaseContainer* data, maxon::Int32 slot);
    void FillSlotDefaults(cinema::BaseContainer* data);
    void WriteParameters(cinema::BaseContainer* data);
    void ReadParameters(cinema::BaseContainer* data);
    // The members from the container, without writing anything: what a cache build reads.
    void SnapshotParameters(const cinema::BaseContainer& data);
    maxon::Int32 CollectElementSettings(const cinema::BaseContainer* data, cinema::BaseDocument* doc);

    // A sphere for the atom, or nullptr when the host made none (a user break, no memory); callers first ask
    // BuildsAtom.
    cinema::BaseObject* MakeAtomSphere(const cinema::HierarchyHelp* hh, maxon::Int atomIndex);
    cinema::BaseObject* MakeNucleus(const cinema::HierarchyHelp* hh, maxon::Int atomIndex,
                                    maxon::Int32 recordCount);
    // A bond's sweep, or nullptr when the bond is not built (BuildsBond) or a part could not be made.
    cinema::BaseObject* MakeBond(cinema::BaseDocument* doc, maxon::Int32 firstAtom, maxon::Int32 secondAtom,
                                 const maxon::Vector& centre, maxon::Int32 order, maxon::Int32 recordCount);
    // The sweep of a bond of the order from p1 to p2, with its look, or nullptr when a part could not be made.
    cinema::BaseObject* MakeBondSweep(const maxon::Vector& p1, const maxon::Vector& p2, maxon::Int32 order,
                                      maxon::Int32 recordCount);
    cinema::SplineObject* MakeBondProfile(maxon::Float radius);
    void ApplyAtomAppearance(cinema::BaseObject* sphere, const AtomRecord& atom, maxon::Int32 recordCount);
    void ApplyNucleusAppearance(cinema::BaseObject* nucleus, maxon::Int32 recordCount);
    void ApplyBondAppearance(cinema::BaseObject* sweep, maxon::Int32 order, maxon::Int32 recordCount);

    // Held data. The parameter members from display on are a snapshot of the container, which is the truth.
    ElementTable elements;
    AtomList atoms;
    BondList bonds;
    ColorPresetList presets;
    maxon::BaseArray<ElementSettings> elementSettings;
    maxon::Int32 materialSlotCount;
    maxon::Int32 display;
    maxon::Int32 buildAs;
    maxon::Int32 atomRadiusMode;
    maxon::Int32 colorSource;
    maxon::Int32 presetIndex;
    maxon::Int32 atomSegments;
    maxon::Int32 bondSubdivision;
    maxon::Int32 bondCaps;
    maxon::Float atomRadius;
    maxon::Float radiusScale;
    maxon::Float scale;
    maxon::Float bondRadius;
    maxon::Float doubleBondFactor;
    maxon::Float tripleBondFactor;
    maxon::Float nucleusScale;
    maxon::Vector singleBondColor;
    maxon::Vector doubleBondColor;
    maxon::Vector tripleBondColor;
    maxon::Vector aromaticBondColor;
    maxon::Vector nucleusColor;
    maxon::Bool xray;
    maxon::Bool showNucleus;
    maxon::Bool showHydrogen;
    // The colours atoms take from the current preset at a build: the five colour parameters when they show it
    // (an edit that no execution pass has taken yet included), else the preset as stored.
    ColorPreset atomColors;

private:
    // The preset whose colours the five colour parameters show, or -1 when that is not known (a container that
    // came from a scene file: it shows the preset it names when it holds that preset's colours). Edits go back
    // only into the preset shown; a preset switched without the attribute manager's message (animation, a
    // script) is shown at the next snapshot instead, and takes nothing from the colours of another.
    maxon::Int32 shownPreset = -1;
    // Whether the five colour parameters in data show preset index.
    maxon::Bool ShowsPreset(const cinema::BaseContainer& data, maxon::Int32 index) const;
    // Whether they hold exactly the colours of a preset other than index.
    maxon::Bool ShowsAnotherPreset(const cinema::BaseContainer& data, maxon::Int32 index) const;

    // Where an atom sits in the cache: centred and scaled; atom spheres and bond ends share it.
    maxon::Vector AtomPosition(const AtomRecord& atom, const maxon::Vector& centre) const
    {
        return maxon::Vector((atom.x - centre.x) * scale, (atom.y - centre.y) * scale,
                             (atom.z - centre.z) * scale);
    }
    // The host is handed no position, radius or tangent that is not a finite number: an atom whose coordinates
    // or scaled position are not finite is not built, nor are its bonds; a sphere or tube whose radius is not
    // finite is left out like an atom the table does not know.
    static maxon::Bool Finite(const maxon::Vector& v)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    // An atom has a place only when its coordinates, and the same scaled, are finite numbers. One that has none
    // is left out with its bonds and does not count for the centre, so one absurd coordinate cannot push every
    // other atom beyond the numbers.
    maxon::Bool Placeable(const AtomRecord& atom) const { return Placeable(atom, scale); }
    static maxon::Bool Placeable(const AtomRecord& atom, maxon::Float factor)
    {
        return Finite(maxon::Vector(atom.x, atom.y, atom.z)) &&
               Finite(maxon::Vector(atom.x * factor, atom.y * factor, atom.z * factor));
    }
    // One console line when atoms of the file just read are left out: how many, and why.
    void ReportLeftOut(const cinema::BaseList2D* op, const AtomTally& tally, maxon::Float factor) const;
    // Whether the atom gets a sphere: its element is in the table, it is shown, and its radius is a number.
    maxon::Bool BuildsAtom(maxon::Int atomIndex) const;
    // Whether the atom is built at a place: BuildsAtom, and its position from centre is finite.
    maxon::Bool PlacesAtom(maxon::Int atomIndex, const maxon::Vector& centre) const
    {
        return Placeable(atoms[atomIndex]) && Finite(AtomPosition(atoms[atomIndex], centre)) &&
               BuildsAtom(atomIndex);
    }
    // Whether this build makes multi-instances (Build As, and for Automatic the molecule's size).
    maxon::Bool BuildsInstances() const;
    // The cache as multi-instances (instances.cpp): the root, or nullptr when a part could not be made.
    cinema::BaseObject* BuildInstances(const cinema::HierarchyHelp* hh, const maxon::Vector& centre,
                                       maxon::Int32 recordCount);
    // The atoms' instance objects (and their nuclei's) under root, their references under references.
    maxon::Bool BuildAtomInstances(const cinema::HierarchyHelp* hh, const maxon::Vector& centre,
                                   maxon::Int32 recordCount, cinema::BaseObject* root,
                                   cinema::BaseObject* references);
    maxon::Bool BuildBondInstances(const cinema::HierarchyHelp* hh, const maxon::Vector& centre,
                                   maxon::Int32 recordCount, cinema::BaseObject* root,
                                   cinema::BaseObject* references);
    // The nucleus radius of an atom; false when it is not a finite number (the nucleus is then left out).
    maxon::Bool NucleusRadius(maxon::Int atomIndex, maxon::Float& radius) const;
    // Whether the bond gets a tube: both atoms exist, are shown and have a place, and its radius is a number.
    maxon::Bool BuildsBond(const BondRecord& bond, const maxon::Vector& centre) const;
    // The tube radius of a bond order.
    maxon::Float BondTubeRadius(maxon::Int32 order) const;
    // The atom radius by the current radius mode; false for a mode outside 0 to 4.
    maxon::Bool AtomRadius(const AtomRecord& atom, maxon::Float& radius) const;
    // The first record with the code, or nullptr.
    const ElementSettings* FindSettings(maxon::Int32 code, maxon::Int32 recordCount) const;
    // A texture tag for the record's material, first on the object; false when it cannot be made.
    maxon::Bool AttachTexture(cinema::BaseObject* op, const ElementSettings& settings,
                              maxon::Bool withMapping);
};
