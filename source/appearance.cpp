// How generated atoms, nuclei and bonds look: a texture tag from a material slot, or a display colour.
#include "tessobj.h"

#include "obase.h"
#include "oxtessary.h"
#include "ttexture.h"

using namespace cinema;

namespace
{
// Display colours show wherever an object has no material.
void SetDisplayColor(BaseObject* op, const Vector& color, Bool xray)
{
    ObjectColorProperties props;
    props.color = color;
    props.usecolor = ID_BASEOBJECT_USECOLOR_AUTOMATIC;
    props.xray = xray;
    op->SetColorProperties(&props);
}
} // namespace

const ElementSettings* MoleculeObject::FindSettings(Int32 code, Int32 recordCount) const
{
    const Int count = recordCount < elementSettings.GetCount() ? recordCount : elementSettings.GetCount();
    // The first slot naming the code wins, even when its link is empty.
    for (Int i = 0; i < count; ++i)
        if (elementSettings[i].code == code)
            return &elementSettings[i];
    return nullptr;
}

Bool MoleculeObject::AttachTexture(BaseObject* op, const ElementSettings& settings, Bool withMapping)
{
    TextureTag* tag = TextureTag::Alloc();
    if (tag == nullptr)
        return false;
    tag->SetMaterial(static_cast<BaseMaterial*>(settings.material));
    if (withMapping)
    {
        tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_PROJECTION)), GeData(settings.projection),
                          DESCFLAGS_SET::NONE);
        tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_OFFSETX)), GeData(settings.offsetU), DESCFLAGS_SET::NONE);
        tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_OFFSETY)), GeData(settings.offsetV), DESCFLAGS_SET::NONE);
        tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_TILESX)), GeData(settings.tilesU), DESCFLAGS_SET::NONE);
        tag->SetParameter(ConstDescID(DescLevel(TEXTURETAG_TILESY)), GeData(settings.tilesV), DESCFLAGS_SET::NONE);
    }
    op->InsertTag(tag, nullptr);
    return true;
}

void MoleculeObject::ApplyAtomAppearance(BaseObject* sphere, const AtomRecord& atom, Int32 recordCount)
{
    const ElementSettings* settings = FindSettings(atom.elementIndex, recordCount);
    if (settings != nullptr && settings->material != nullptr)
    {
        // A textured atom shows its material only: no display colour, no X-ray.
        AttachTexture(sphere, *settings, true);
        return;
    }
    Vector color;
    switch (colorSource)
    {
        case 0:
            // Callers only build atoms whose index lies inside the table.
            color = elements[atom.elementIndex].color;
            break;
        case 1:
            color = PresetSlot(atomColors, PresetSlotOfElement(atom.elementIndex));
            break;
        default:
            break; // black
    }
    SetDisplayColor(sphere, color, xray);
}

void MoleculeObject::ApplyNucleusAppearance(BaseObject* nucleus, Int32 recordCount)
{
    SetDisplayColor(nucleus, nucleusColor, false); // nuclei never show X-ray
    const ElementSettings* settings = FindSettings(SETTINGS_CODE_NUCLEUS, recordCount);
    if (settings != nullptr && settings->material != nullptr)
        AttachTexture(nucleus, *settings, false);
}

void MoleculeObject::ApplyBondAppearance(BaseObject* sweep, Int32 order, Int32 recordCount)
{
    // Orders come from the file; one far outside the codes must not overflow into one.
    const Int64 code = Int64(SETTINGS_CODE_BOND) + order;
    const ElementSettings* settings =
        code >= -0x80000000LL && code <= 0x7fffffffLL ? FindSettings(Int32(code), recordCount) : nullptr;
    Vector color;
    switch (order)
    {
        case 1:
            color = singleBondColor;
            break;
        case 2:
            color = doubleBondColor;
            break;
        case 3:
            color = tripleBondColor;
            break;
        case 4:
            color = aromaticBondColor;
            break;
        default:
            break; // black
    }
    SetDisplayColor(sweep, color, xray);
    if (settings != nullptr && settings->material != nullptr)
        AttachTexture(sweep, *settings, false);
}
