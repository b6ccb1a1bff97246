// The molecule object: lifecycle, stored data, messages and the parameter snapshot.
#include "tessobj.h"

#include "c4d_symbols.h"
#include "notify.h"
#include "oxtessary.h"

#include <cstdio>
#include <mutex>

using namespace cinema;

namespace
{
const Char* const kLoadError = "An error was encountered when loading the molecule definition file.";

// The element table as this module load read it. The host calls Init for every clone and undo copy, often
// off the main thread, so Init copies this instead of reading the file each time; a table that could not be
// read is tried again by the next Init.
struct SharedElementTable
{
    std::mutex lock;
    ElementTable table;
    Bool read = false;
};
SharedElementTable& Shared()
{
    static SharedElementTable shared;
    return shared;
}
} // namespace

Bool MoleculeObject::TakeSharedElementTable()
{
    SharedElementTable& shared = Shared();
    const std::lock_guard<std::mutex> hold(shared.lock);
    if (!shared.read)
        shared.read = ::LoadElementTable(shared.table, GeGetPluginResourcePath());
    if (!shared.read)
    {
        elements.Flush();
        return false;
    }
    iferr (elements.CopyFrom(shared.table))
        return LoadElementTable(); // no memory for a copy: this object reads its own
    return true;
}

void MoleculeObject::ReleaseSharedElementTable()
{
    SharedElementTable& shared = Shared();
    const std::lock_guard<std::mutex> hold(shared.lock);
    // Before the module goes: the symbols are host strings.
    shared.table.Reset();
    shared.read = false;
}

namespace
{
// MSG_MULTI_MARKMATERIALS for the material linked at id: marks it as used, or follows its replacement. The 2026
// SDK does both in one call (and collects materials for the host where it asks); the 2025 SDK leaves it to the
// node, as its documentation shows.
void MarkSlotMaterial(BaseList2D* op, BaseContainer* bc, Int32 id, void* data)
{
#if API_VERSION >= 2026000
    MarkMaterials::HandleMaterialInContainer(op, id, bc, data, op->GetDocument());
#else
    BaseDocument* doc = op->GetDocument();
    BaseList2D* mat = bc->GetLink(id, doc, Mbase);
    if (mat == nullptr)
        return;
    const auto* replace = static_cast<const MarkMaterials*>(data);
    if (replace == nullptr)
    {
        mat->SetBit(BIT_MATMARK);
        return;
    }
    if (replace->omat != mat)
        return;
    if (doc != nullptr)
        doc->AddUndo(UNDOTYPE::CHANGE_SMALL, op);
    bc->SetLink(id, replace->nmat);
    op->Message(MSG_CHANGE);
#endif
}
} // namespace

NodeData* MoleculeObject::Alloc()
{
    return NewObjClear(MoleculeObject);
}

MoleculeObject::~MoleculeObject()
{
    elementSettings.Reset();
    presets.Reset();
    bonds.Reset();
    atoms.Reset();
    elements.Reset();
}

Bool MoleculeObject::Init(GeListNode* node, Bool)
{
    BaseContainer* data = static_cast<BaseList2D*>(node)->GetDataInstance();
    display = OXTESSARY_DISPLAY_ALL;
    buildAs = OXTESSARY_BUILD_AS_AUTOMATIC;
    atomRadiusMode = OXTESSARY_ATOM_RADIUS_MODE_FIXED;
    colorSource = 0;
    presetIndex = 0;
    atomSegments = 24;
    bondSubdivision = 2;
    bondCaps = 0;
    atomRadius = 25.0;
    radiusScale = 1.0;
    scale = 100.0;
    bondRadius = 3.0;
    doubleBondFactor = 2.0;
    tripleBondFactor = 3.0;
    nucleusScale = 0.35;
    singleBondColor = Vector(1.0, 1.0, 1.0);
    doubleBondColor = Vector(0.5, 0.5, 1.0);
    tripleBondColor = Vector(1.0, 0.5, 0.5);
    aromaticBondColor = Vector(0.5, 1.0, 0.5);
    nucleusColor = Vector(0.0, 0.0, 0.5);
    xray = false;
    showNucleus = false;
    showHydrogen = true;
    materialSlotCount = 0;
    elementSettings.Flush();
    data->SetInt32(OXTESSARY_MATERIAL_COUNT, 0);

    RestoreColorPresets(-1);
    WriteParameters(data);
    if (TakeSharedElementTable())
        return true;
    ShowMessage(String("Tessary could not find or open the file 'ptable.csv', which contains the data for the "
                         "chemical elements. Please check that this file is correctly named and present in the "
                         "'res' folder.\n\nThe plugin will now terminate."));
    return false;
}

void MoleculeObject::Free(GeListNode*)
{
    elements.Flush();
    atoms.Flush();
    bonds.Flush();
    presets.Flush();
}

Bool MoleculeObject::Read(GeListNode*, HyperFile* hf, Int32 level)
{
    shownPreset = -1; // the stored container shows the preset it names
    presets.Flush();
    if (level < 0)
        return true;
    ReadColorPresets(presets, hf);
    return true;
}

Bool MoleculeObject::Write(const GeListNode*, HyperFile* hf) const
{
    WriteColorPresets(presets, hf);
    return true;
}

Bool MoleculeObject::CopyTo(NodeData* dest, const GeListNode* snode, GeListNode* dnode, COPYFLAGS flags,
                            AliasTrans* trn) const
{
    auto* copy = static_cast<MoleculeObject*>(dest);
    if (copy != this && copy != nullptr)
    {
        // An array that cannot be made large enough stays empty; the others are still copied.
        copy->atoms.CopyFrom(atoms) iferr_ignore("left empty");
        // Bonds name atoms by position: without their atoms they would name atoms the copy does not hold.
        if (copy->atoms.GetCount() == atoms.GetCount())
            copy->bonds.CopyFrom(bonds) iferr_ignore("left empty");
        else
            copy->bonds.Flush();
        copy->elements.CopyFrom(elements) iferr_ignore("left empty");
        copy->presets.CopyFrom(presets) iferr_ignore("left empty");
        copy->elementSettings.CopyFrom(elementSettings) iferr_ignore("left empty");
        copy->materialSlotCount = materialSlotCount;
        copy->shownPreset = shownPreset;
    }
    return ObjectData::CopyTo(dest, snode, dnode, flags, trn);
}

Bool MoleculeObject::Message(GeListNode* node, Int32 type, void* data)
{
    auto* op = static_cast<BaseList2D*>(node);
    BaseContainer* bc = op->GetDataInstance();
    switch (type)
    {
        case MSG_DESCRIPTION_COMMAND:
        {
            const auto* command = static_cast<const DescriptionCommand*>(data);
            if (command == nullptr)
                break;
            switch (command->_descId[0].id)
            {
                case OXTESSARY_LOAD:
                    LoadMoleculeFile(node, bc);
                    break;
                case OXTESSARY_RESTORE_PRESET:
                    if (AskQuestion(String("Are you sure you want to restore this preset to its default colors?")))
                    {
                        RestoreColorPresets(bc->GetInt32(OXTESSARY_PRESET));
                        WriteParameters(bc);
                    }
                    break;
                case OXTESSARY_ADD_MATERIAL:
                    if (materialSlotCount >= MAX_MATERIAL_SLOTS)
                        break; // the id layout holds no more
                    WriteSlotDefaults(bc, materialSlotCount);
                    ++materialSlotCount;
                    bc->SetInt32(OXTESSARY_MATERIAL_COUNT, materialSlotCount);
                    op->Message(MSG_CHANGE);
                    break;
                case OXTESSARY_REMOVE_MATERIAL:
                {
                    if (materialSlotCount <= 0)
                        break;
                    const Int32 base = MATERIAL_SLOT_STRIDE * (materialSlotCount - 1);
                    bc->SetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + base, false);
                    // Tracks are found by the parameter's full id, its type included.
                    for (const DescLevel& level : {DescLevel(OXTESSARY_MATERIAL_SYMBOL + base, DTYPE_STRING, 0),
                                                   DescLevel(OXTESSARY_MATERIAL_LINK + base, DTYPE_BASELISTLINK, 0)})
                    {
                        CTrack* track = op->FindCTrack(CreateDescID(level));
                        if (track != nullptr)
                        {
                            track->Remove();
                            CTrack::Free(track);
                        }
                    }
                    bc->SetString(OXTESSARY_MATERIAL_SYMBOL + base, String());
                    bc->SetLink(OXTESSARY_MATERIAL_LINK + base, nullptr);
                    // The mapping goes too, so a slot that comes into being again, by the button or a script
                    // setting the count, gets fresh starting values.
                    for (const Int32 id : {OXTESSARY_MATERIAL_PROJECTION, OXTESSARY_MATERIAL_USE,
                                           OXTESSARY_MATERIAL_OFFSET_U, OXTESSARY_MATERIAL_OFFSET_V,
                                           OXTESSARY_MATERIAL_TILES_U, OXTESSARY_MATERIAL_TILES_V})
                        bc->RemoveData(id + base);
                    --materialSlotCount;
                    bc->SetInt32(OXTESSARY_MATERIAL_COUNT, materialSlotCount);
                    op->Message(MSG_CHANGE);
                    break;
                }
                case OXTESSARY_ABOUT:
                    ShowMessage(GeLoadString(IDS_TESSARY_ABOUT));
                    break;
                default:
                    break;
            }
            break;
        }
        case MSG_DOCUMENTINFO:
        {
            const auto* info = static_cast<const DocumentInfoData*>(data);
            if (info != nullptr &&
                (info->type == MSG_DOCUMENTINFO_TYPE_LOAD || info->type == MSG_DOCUMENTINFO_TYPE_MERGE))
            {
                {
                    // A scene opened by a command-line or network render may show no dialog.
                    const NoDialogScope noDialog(!info->gui_allowed);
                    LoadMoleculeFile(node, bc);
                }
                // A stored count outside the id layout would make every later build loop over nothing; the
                // container keeps the count the object holds.
                materialSlotCount = ClampSlotCount(bc->GetInt32(OXTESSARY_MATERIAL_COUNT));
                bc->SetInt32(OXTESSARY_MATERIAL_COUNT, materialSlotCount);
                // Slots stored without their starting values get those they lack.
                FillSlotDefaults(bc);
                // The stored colours belong to the stored preset, edits not yet taken into it included, unless they
                // are plainly another preset's: then the preset was switched without showing its colours.
                const Int32 preset = bc->GetInt32(OXTESSARY_PRESET);
                if (!ShowsColorPreset(*bc, presets, preset) && ShowsAnotherPreset(*bc, preset))
                    ShowColorPreset(*bc, presets, preset);
                shownPreset = preset;
            }
            break;
        }
        case MSG_GETALLASSETS:
        {
            // Save Project with Assets and network renders take the molfile along.
            auto* assets = static_cast<AssetData*>(data);
            const Filename file = bc->GetFilename(OXTESSARY_FILE);
            if (assets != nullptr && file.IsPopulated())
                assets->Add(ResolvedFile(node, file), op, OXTESSARY_FILE);
            break;
        }
        case MSG_MULTI_CLEARSUGGESTEDFOLDER:
        case MSG_RENAMETEXTURES:
        {
            // The molfile now lies beside the document, or was renamed: the parameter follows it.
            const Filename file = bc->GetFilename(OXTESSARY_FILE);
            if (!file.IsPopulated())
                break;
            const maxon::Result<Filename> renamed = HandleModifyFilenameMessage(type, data, file, op);
            if (renamed == maxon::OK && !(renamed.GetValue() == file))
                bc->SetFilename(OXTESSARY_FILE, renamed.GetValue());
            break;
        }
        case MSG_MULTI_MARKMATERIALS:
        {
            // The slots' materials are in use: Remove Unused Materials keeps them, and a replaced one is followed.
            const Int32 count = ClampSlotCount(bc->GetInt32(OXTESSARY_MATERIAL_COUNT));
            for (Int32 slot = 0; slot < count; ++slot)
                MarkSlotMaterial(op, bc, OXTESSARY_MATERIAL_LINK + MATERIAL_SLOT_STRIDE * slot, data);
            break;
        }
        case MSG_DESCRIPTION_POSTSETPARAMETER:
        {
            const auto* post = static_cast<const DescriptionPostSetValue*>(data);
            if (post == nullptr || post->descid == nullptr)
                break;
            if (*post->descid == ConstDescID(DescLevel(OXTESSARY_COLOR_SOURCE)))
            {
                colorSource = bc->GetInt32(OXTESSARY_COLOR_SOURCE);
                LoadElementTable(); // a table that has gone missing leaves the object without one, silently
                op->SetDirty(DIRTYFLAGS::DATA);
                op->Message(MSG_UPDATE);
            }
            else if (*post->descid == ConstDescID(DescLevel(OXTESSARY_PRESET)))
            {
                presetIndex = bc->GetInt32(OXTESSARY_PRESET);
                // The colours still shown belong to the preset shown until now: an edit no pass has taken yet
                // goes into it before the new one is shown.
                if (shownPreset >= 0)
                    TakeColorPresetEdits(*bc, presets, shownPreset);
                ShowColorPreset(*bc, presets, presetIndex);
                shownPreset = presetIndex;
                op->SetDirty(DIRTYFLAGS::DATA);
                op->Message(MSG_UPDATE);
            }
            break;
        }
        default:
            break;
    }
    return ObjectData::Message(node, type, data);
}

Bool MoleculeObject::AddToExecution(BaseObject* op, PriorityList* list)
{
    list->Add(op, EXECUTIONPRIORITY_GENERATOR, EXECUTIONFLAGS::NONE);
    return true;
}

EXECUTIONRESULT MoleculeObject::Execute(BaseObject* op, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS)
{
    BaseContainer* data = op != nullptr ? op->GetDataInstance() : nullptr;
    if (data == nullptr)
        return EXECUTIONRESULT::OUTOFMEMORY;
    // Slots made without the add button (a script setting the count) get their starting values and count.
    FillSlotDefaults(data);
    materialSlotCount = ClampSlotCount(data->GetInt32(OXTESSARY_MATERIAL_COUNT));
    ReadParameters(data);
    return EXECUTIONRESULT::OK;
}

Bool MoleculeObject::LoadElementTable()
{
    return ::LoadElementTable(elements, GeGetPluginResourcePath());
}

void MoleculeObject::RestoreColorPresets(Int32 index)
{
    ::RestoreColorPresets(presets, index);
}

Filename MoleculeObject::ResolvedFile(const GeListNode* node, const Filename& file)
{
    // A name without its folder, as Save Project with Assets leaves it, lies beside the document.
    if (file.GetDirectory().IsPopulated())
        return file;
    const BaseDocument* doc = node->GetDocument();
    if (doc == nullptr || !doc->GetDocumentPath().IsPopulated())
        return file;
    return doc->GetDocumentPath() + file;
}

void MoleculeObject::LoadMoleculeFile(GeListNode* node, BaseContainer* data)
{
    const Filename fileName = ResolvedFile(node, data->GetFilename(OXTESSARY_FILE));
    if (!fileName.IsPopulated())
        return;
    auto* op = static_cast<BaseList2D*>(node);
    // Users name their files in any case: CAFFEINE.MOL, x.Sdf.
    const String suffix = fileName.GetSuffix().ToLower();
    if (suffix == String("sdf") || suffix == String("mol"))
    {
        SdfReader reader;
        AtomTally tally;
        if (reader.ReadSdf(op, fileName, elements, atoms, bonds, &tally))
        {
            ReportLeftOut(op, tally, data->GetFloat(OXTESSARY_SCALE));
            op->SetDirty(DIRTYFLAGS::DATA);
            op->Message(MSG_UPDATE);
        }
        else
        {
            ShowMessage(String(kLoadError));
        }
    }
    else if (suffix == String("mol2"))
    {
        Mol2Reader reader;
        if (!reader.ReadMol2(fileName))
            ShowMessage(String(kLoadError));
    }
    else
    {
        ShowMessage(String("Unrecognised file format, molecule definition file cannot be loaded."));
    }
}

namespace
{
String CountText(Int n)
{
    Char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    return String(text);
}
} // namespace

void MoleculeObject::ReportLeftOut(const BaseList2D* op, const AtomTally& tally, Float factor) const
{
    Int unplaceable = 0;
    for (const AtomRecord& atom : atoms)
        unplaceable += !Placeable(atom, factor);
    const Int left = tally.unknown + unplaceable;
    if (left == 0)
        return;
    String text = CountText(left) + String(" of ") + CountText(tally.records) +
                  String(left == 1 ? " atoms of the file left out, with its bonds: "
                                   : " atoms of the file left out, with their bonds: ");
    if (tally.unknown > 0)
    {
        text += CountText(tally.unknown) + String(" with an unknown element symbol (");
        for (Int i = 0; i < tally.symbols.GetCount(); ++i)
            text += (i > 0 ? String(", ") : String()) + tally.symbols[i];
        text += String(")");
    }
    if (unplaceable > 0)
    {
        Char number[32];
        std::snprintf(number, sizeof number, "%g", factor);
        text += String(tally.unknown > 0 ? ", " : "") + CountText(unplaceable) +
                String(" whose coordinates cannot be placed (not finite numbers, or not once scaled by ") +
                String(number) + String(")");
    }
    ApplicationOutput("@: @", op->GetName(), text);
}
