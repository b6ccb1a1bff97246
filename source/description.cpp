// Material slots in the description, their resolution into ElementSettings, and which parameters are enabled.
#include "tessobj.h"

#include "customgui_linkbox.h"
#include "oxtessary.h"

using namespace cinema;

namespace
{

// The settings every slot's parameters share.
struct SlotSettings
{
    BaseContainer group, defaultsSet, link, projection, symbol, use, offsetU, offsetV, tilesU, tilesV;

    SlotSettings()
    {
        group = GetCustomDataTypeDefault(DTYPE_GROUP);
        group.SetString(DESC_NAME, String("Material"));
        group.SetString(DESC_SHORT_NAME, String("Material"));
        group.SetInt32(DESC_DEFAULT, 1); // open
        group.SetInt32(DESC_COLUMNS, 2);

        defaultsSet = GetCustomDataTypeDefault(DTYPE_BOOL);
        defaultsSet.SetBool(DESC_HIDE, true);

        link = GetCustomDataTypeDefault(DTYPE_BASELISTLINK);
        link.SetString(DESC_SHORT_NAME, String("Material"));
        link.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
        link.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_LINKBOX);
        BaseContainer accept;
        accept.SetString(Mbase, String("Mbase"));
        link.SetContainer(DESC_ACCEPT, accept);
        link.SetBool(DESC_SCALEH, true);

        projection = GetCustomDataTypeDefault(DTYPE_LONG);
        projection.SetString(DESC_SHORT_NAME, String("Projection"));
        BaseContainer cycle;
        cycle.SetString(OXTESSARY_MATERIAL_PROJECTION_SPHERICAL, String("Spherical"));
        cycle.SetString(OXTESSARY_MATERIAL_PROJECTION_FLAT, String("Flat"));
        cycle.SetString(OXTESSARY_MATERIAL_PROJECTION_CUBIC, String("Cubic"));
        cycle.SetString(OXTESSARY_MATERIAL_PROJECTION_UVW, String("UVW Mapping"));
        projection.SetContainer(DESC_CYCLE, cycle);
        projection.SetBool(DESC_SCALEH, true);

        symbol = GetCustomDataTypeDefault(DTYPE_STRING);
        symbol.SetString(DESC_SHORT_NAME, String("Atomic Symbol"));
        symbol.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
        symbol.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_STRING);
        symbol.SetBool(DESC_SCALEH, true);

        use = GetCustomDataTypeDefault(DTYPE_BOOL);
        use.SetString(DESC_SHORT_NAME, String("Use Material"));
        use.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
        use.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_BOOL);
        use.SetBool(DESC_REMOVEABLE, false);
        use.SetBool(DESC_DEFAULT, true);

        offsetU = Offset("Offset U");
        offsetV = Offset("Offset V");
        tilesU = Tiles("Tiles U");
        tilesV = Tiles("Tiles V");
    }

    static BaseContainer Offset(const Char* name)
    {
        BaseContainer bc = GetCustomDataTypeDefault(DTYPE_REAL);
        bc.SetString(DESC_SHORT_NAME, String(name));
        bc.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
        bc.SetInt32(DESC_UNIT, DESC_UNIT_PERCENT);
        bc.SetFloat(DESC_MINSLIDER, 0.0);
        bc.SetFloat(DESC_MAXSLIDER, 1.0);
        bc.SetFloat(DESC_STEP, 0.01);
        bc.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_REALSLIDER);
        bc.SetInt32(DESC_SCALEH, 1);
        return bc;
    }

    static BaseContainer Tiles(const Char* name)
    {
        BaseContainer bc = GetCustomDataTypeDefault(DTYPE_REAL);
        bc.SetString(DESC_SHORT_NAME, String(name));
        bc.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
        bc.SetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
        bc.SetFloat(DESC_MINSLIDER, 0.01);
        bc.SetFloat(DESC_MAXSLIDER, 5.0);
        bc.SetFloat(DESC_MIN, 0.01);
        bc.SetFloat(DESC_STEP, 0.1);
        bc.SetInt32(DESC_CUSTOMGUI, CUSTOMGUI_REALSLIDER);
        bc.SetInt32(DESC_SCALEH, 1);
        return bc;
    }
};

// Special slot texts and their codes, tried in this order.
struct SpecialCode
{
    const Char* text;
    Int32 code;
};
const SpecialCode kSpecialCodes[] = {
    {"BD1", SETTINGS_CODE_BOND + 1}, {"BD2", SETTINGS_CODE_BOND + 2}, {"BD3", SETTINGS_CODE_BOND + 3},
    {"BD4", SETTINGS_CODE_BOND + 4}, {"NUC", SETTINGS_CODE_NUCLEUS},
};
} // namespace

// The node is const here, so the slot parameters' starting values are not written by the description: they are
// written where the node can be changed, before the user can edit them: by the add button, which makes the slot,
// and by the fill that the document load and every execution pass run over the slots that lack them.
namespace
{
// Writes a slot's starting values, all of them or only those the container does not hold, and marks them
// written.
void WriteSlotValues(BaseContainer* data, Int32 slot, Bool onlyMissing)
{
    const Int32 base = MATERIAL_SLOT_STRIDE * slot;
    const auto wanted = [&](Int32 id) { return !onlyMissing || data->GetDataPointer(id + base) == nullptr; };
    if (wanted(OXTESSARY_MATERIAL_PROJECTION))
        data->SetInt32(OXTESSARY_MATERIAL_PROJECTION + base, OXTESSARY_MATERIAL_PROJECTION_UVW);
    if (wanted(OXTESSARY_MATERIAL_USE))
        data->SetBool(OXTESSARY_MATERIAL_USE + base, true);
    if (wanted(OXTESSARY_MATERIAL_OFFSET_U))
        data->SetFloat(OXTESSARY_MATERIAL_OFFSET_U + base, 0.0);
    if (wanted(OXTESSARY_MATERIAL_OFFSET_V))
        data->SetFloat(OXTESSARY_MATERIAL_OFFSET_V + base, 0.0);
    if (wanted(OXTESSARY_MATERIAL_TILES_U))
        data->SetFloat(OXTESSARY_MATERIAL_TILES_U + base, 1.0);
    if (wanted(OXTESSARY_MATERIAL_TILES_V))
        data->SetFloat(OXTESSARY_MATERIAL_TILES_V + base, 1.0);
    data->SetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + base, true);
}
} // namespace

// A new slot: fresh values over whatever a removed slot of that number left behind.
void MoleculeObject::WriteSlotDefaults(BaseContainer* data, Int32 slot)
{
    if (!data->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + MATERIAL_SLOT_STRIDE * slot))
        WriteSlotValues(data, slot, false);
}

// Every slot below the count whose values were never written (the count set by a script, a scene stored before
// the values were written) gets those it lacks; a value the container holds is the user's and stays.
void MoleculeObject::FillSlotDefaults(BaseContainer* data)
{
    const Int32 count = ClampSlotCount(data->GetInt32(OXTESSARY_MATERIAL_COUNT));
    for (Int32 slot = 0; slot < count; ++slot)
        if (!data->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + MATERIAL_SLOT_STRIDE * slot))
            WriteSlotValues(data, slot, true);
}

Bool MoleculeObject::GetDDescription(const GeListNode* node, Description* description, DESCFLAGS_DESC& flags) const
{
    if (!description->LoadDescription(ID_OXTESSARY))
        return false;
    const DescID* single = description->GetSingleDescID();
    const BaseContainer* data = static_cast<const BaseList2D*>(node)->GetDataInstance();
    const Int32 count = ClampSlotCount(data->GetInt32(OXTESSARY_MATERIAL_COUNT));
    // Made for this call: the host may release its strings before a module's statics are destroyed.
    const SlotSettings settings;

    for (Int32 slot = 0; slot < count; ++slot)
    {
        const Int32 base = MATERIAL_SLOT_STRIDE * slot;
        const DescID group = CreateDescID(DescLevel(OXTESSARY_MATERIAL_GROUP + base, DTYPE_GROUP, 0));
        struct Parameter
        {
            Int32 id;
            Int32 dtype;
            const BaseContainer* settings;
        };
        // In description order; with two columns they pair up as Material and Projection, Atomic Symbol and
        // Use Material, Offset U and V, Tiles U and V.
        const Parameter parameters[] = {
            {OXTESSARY_MATERIAL_GROUP, DTYPE_GROUP, &settings.group},
            {OXTESSARY_MATERIAL_DEFAULTS_SET, DTYPE_BOOL, &settings.defaultsSet},
            {OXTESSARY_MATERIAL_LINK, DTYPE_BASELISTLINK, &settings.link},
            {OXTESSARY_MATERIAL_PROJECTION, DTYPE_LONG, &settings.projection},
            {OXTESSARY_MATERIAL_SYMBOL, DTYPE_STRING, &settings.symbol},
            {OXTESSARY_MATERIAL_USE, DTYPE_BOOL, &settings.use},
            {OXTESSARY_MATERIAL_OFFSET_U, DTYPE_REAL, &settings.offsetU},
            {OXTESSARY_MATERIAL_OFFSET_V, DTYPE_REAL, &settings.offsetV},
            {OXTESSARY_MATERIAL_TILES_U, DTYPE_REAL, &settings.tilesU},
            {OXTESSARY_MATERIAL_TILES_V, DTYPE_REAL, &settings.tilesV},
        };
        for (const Parameter& p : parameters)
        {
            const DescID id = CreateDescID(DescLevel(p.id + base, p.dtype, 0));
            if (single != nullptr && !id.IsPartOf(*single, nullptr))
                continue;
            const DescID parent =
                p.id == OXTESSARY_MATERIAL_GROUP ? ConstDescID(DescLevel(OXTESSARY_GROUP_MATERIALS)) : group;
            if (!description->SetParameter(id, *p.settings, parent))
                return true;
        }
    }
    flags |= DESCFLAGS_DESC::LOADED;
    return ObjectData::GetDDescription(node, description, flags);
}

Bool MoleculeObject::GetDEnabling(const GeListNode* node, const DescID& id, const GeData& value,
                                  DESCFLAGS_ENABLE flags, const BaseContainer* itemDescription) const
{
    const BaseContainer* data = static_cast<const BaseList2D*>(node)->GetDataInstance();
    const Int32 displayMode = data->GetInt32(OXTESSARY_DISPLAY);
    const Int32 radiusMode = data->GetInt32(OXTESSARY_ATOM_RADIUS_MODE);
    const Bool fixedRadius = radiusMode == OXTESSARY_ATOM_RADIUS_MODE_ATOMIC_NUMBER ||
                             radiusMode == OXTESSARY_ATOM_RADIUS_MODE_FIXED;
    const Bool atomsShown = displayMode != OXTESSARY_DISPLAY_BONDS;
    const Bool bondsShown = displayMode != OXTESSARY_DISPLAY_ATOMS;
    const Int32 which = id[0].id;
    switch (which)
    {
        case OXTESSARY_ATOM_RADIUS_MODE:
        case OXTESSARY_ATOM_SEGMENTS:
        case OXTESSARY_SHOW_NUCLEUS:
            return atomsShown;
        case OXTESSARY_ATOM_RADIUS:
            return atomsShown && fixedRadius;
        case OXTESSARY_RADIUS_SCALE:
            return atomsShown && !fixedRadius;
        case OXTESSARY_BOND_RADIUS:
        case OXTESSARY_DOUBLE_BOND_FACTOR:
        case OXTESSARY_BOND_SUBDIVISION:
        case OXTESSARY_BOND_CAPS:
        case OXTESSARY_TRIPLE_BOND_FACTOR:
            return bondsShown;
        case OXTESSARY_NUCLEUS_SCALE:
            return data->GetBool(OXTESSARY_SHOW_NUCLEUS) && atomsShown;
        case OXTESSARY_REMOVE_MATERIAL:
            return materialSlotCount > 0;
        default:
            if (which >= OXTESSARY_PRESET && which <= OXTESSARY_RESTORE_PRESET)
                return data->GetInt32(OXTESSARY_COLOR_SOURCE) == 1;
            return ObjectData::GetDEnabling(node, id, value, flags, itemDescription);
    }
}

Int32 MoleculeObject::CollectElementSettings(const BaseContainer* data, BaseDocument* doc)
{
    elementSettings.Flush();
    // The container's count, which a script may have set since the last pass, kept to the slot layout.
    const Int32 count = ClampSlotCount(data->GetInt32(OXTESSARY_MATERIAL_COUNT));
    for (Int32 slot = 0; slot < count; ++slot)
    {
        const Int32 base = MATERIAL_SLOT_STRIDE * slot;
        ElementSettings record{nullptr, SETTINGS_CODE_NONE, 0, 0.0, 0.0, 0.0, 0.0};
        // A value the slot was never given reads as its starting value.
        if (data->GetBool(OXTESSARY_MATERIAL_USE + base, true))
        {
            // Only a material can go on a texture tag; a link to anything else counts as empty.
            BaseList2D* link = data->GetLink(OXTESSARY_MATERIAL_LINK + base, doc);
            record.material = link != nullptr && link->IsInstanceOf(Mbase) ? link : nullptr;
            const String text = data->GetString(OXTESSARY_MATERIAL_SYMBOL + base);
            record.code = FindElementIndex(text, elements);
            if (record.code == SETTINGS_CODE_NONE)
            {
                // The special texts are upper case; the comparison ignores case.
                String trimmed = text.ToUpper();
                iferr (trimmed.Trim())
                    trimmed = String(); // no memory: the text then names nothing
                for (const SpecialCode& special : kSpecialCodes)
                    if (trimmed == String(special.text))
                    {
                        record.code = special.code;
                        break;
                    }
            }
            record.projection =
                data->GetInt32(OXTESSARY_MATERIAL_PROJECTION + base, OXTESSARY_MATERIAL_PROJECTION_UVW);
            record.offsetU = data->GetFloat(OXTESSARY_MATERIAL_OFFSET_U + base);
            record.offsetV = data->GetFloat(OXTESSARY_MATERIAL_OFFSET_V + base);
            record.tilesU = data->GetFloat(OXTESSARY_MATERIAL_TILES_U + base, 1.0);
            record.tilesV = data->GetFloat(OXTESSARY_MATERIAL_TILES_V + base, 1.0);
        }
        // A slot that does not fit is left out; the rest are still collected.
        elementSettings.Append(record) iferr_ignore("slot left out");
    }
    return Int32(elementSettings.GetCount());
}
