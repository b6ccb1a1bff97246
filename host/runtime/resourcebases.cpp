// The host's own descriptions as far as modules' descriptions reach into them, with the ids of the SDK's
// description headers (description/<name>.h), and the node types and custom interfaces resources name.
// Only what descriptions need is here: the groups an includer adds to or hides, and the symbols it names.
// The host's own parameters of these bases (an object's name, position, ...) are not modelled.
#include "resourcebases.h"

#include <array>

namespace host::resource
{
namespace
{
using Includes = std::array<const char* const, 1>;
constexpr std::array<const char* const, 0> kNone{};

// description/obase.h
constexpr BaseSymbol kObase[] = {{"ID_OBJECTPROPERTIES", ID_OBJECTPROPERTIES, "Object"}};
// The basic page of every node. Its group is named by the description itself; the SDK gives no number for
// it, so it takes that of the node class it describes, Tbaselist2d (ge_prepass.h).
constexpr BaseSymbol kObaselist[] = {{"Obaselist", 110050, "Basic"}, {"ID_BASELIST_NAME", 900}};
// description/tbase.h
constexpr BaseSymbol kTbase[] = {{"ID_TAGPROPERTIES", 803, "Tag"}};
// description/toolbase.h
constexpr BaseSymbol kToolBase[] = {{"MDATA_MAINGROUP", 700, "Tool"}};
// description/toolsculptbrushbase.h: its groups, the parameters lib_sculptbrush.h tells brushes to hide or
// replace, and the draw modes their cycles offer.
constexpr BaseSymbol kToolSculptBrushBase[] = {
    {"MDATA_SCULPTBRUSH_SETTINGS_GROUP", 10200, "Settings"},
    {"MDATA_SCULPTBRUSH_FALLOFF_GROUP", 10300, "Falloff"},
    {"MDATA_SCULPTBRUSH_STAMP_GROUP", 10400, "Stamp"},
    {"MDATA_SCULPTBRUSH_STENCIL_GROUP", 10600, "Stencil"},
    {"MDATA_SCULPTBRUSH_SETTINGS_RADIUS", 10204},
    {"MDATA_SCULPTBRUSH_SETTINGS_RADIUS_MOD", 10203},
    {"MDATA_SCULPTBRUSH_SETTINGS_STRENGTH_MOD", 10206},
    {"MDATA_SCULPTBRUSH_SETTINGS_STRENGTH", 10207},
    {"MDATA_SCULPTBRUSH_SETTINGS_STEADYSTROKE", 10209},
    {"MDATA_SCULPTBRUSH_SETTINGS_STEADYSTROKE_VALUE", 10210},
    {"MDATA_SCULPTBRUSH_SETTINGS_STAMPSPACING", 10211},
    {"MDATA_SCULPTBRUSH_SETTINGS_STAMPSPACING_VALUE", 10213},
    {"MDATA_SCULPTBRUSH_SETTINGS_BUILDUP", 10214},
    {"MDATA_SCULPTBRUSH_SETTINGS_INVERT", 10216},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE", 10221},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_LASSO_FILL", 4},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_RECTANGLE_FILL", 5},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_POLY_FILL", 6},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_DRAGRECT", 10222},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_DRAGDAB", 10223},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_FREEHAND", 10224},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_LINE", 10225},
    {"MDATA_SCULPTBRUSH_SETTINGS_DRAWMODE_FILL_SYMMETRY", 10231},
    {"MDATA_SCULPTBRUSH_SETTINGS_FILL_BACKFACES", 10233},
    {"MDATA_SCULPTBRUSH_STAMP_MIDVALUE", 10405},
    {"MDATA_SCULPTBRUSH_STAMP_FOLLOW", 10411},
    {"MDATA_SCULPTBRUSH_STAMP_SHOWDEPTH", 10414},
    {"MDATA_SCULPTBRUSH_STAMP_INTERPOLATE", 10422},
    {"MDATA_SCULPTBRUSH_STENCIL_MIDVALUE", 10610},
};
// description/mbase.h
constexpr BaseSymbol kMbase[] = {{"ID_MATERIALPROPERTIES", 806, "Material"},
                                 {"MATERIAL_PAGE_PROPERTIES", 823}};
// description/xbase.h
constexpr BaseSymbol kXbase[] = {{"ID_SHADERPROPERTIES", 805, "Shader"}};
// description/vpbase.h
constexpr BaseSymbol kVPbase[] = {{"ID_VIDEOPOSTPROPERTIES", 1000994, "Effect"}};
// description/ckbase.h
constexpr BaseSymbol kCKbase[] = {
    {"ID_CKEY_PROPERTIES", 807, "Key"}, {"ID_CKEY_TIME", 901}, {"ID_CKEY_MUTE", 902}};
// description/ctbase.h
constexpr BaseSymbol kCTbase[] = {{"ID_CTRACK_PROPERTIES", 807, "Track"}, {"ID_CTRACK_EVALUATION_MODE", 925}};
// description/fbase.h
constexpr BaseSymbol kFbase[] = {{"ID_FILTERPROPERTIES", 1001023, "Options"}};
// description/obaseeffector.h
constexpr BaseSymbol kObaseeffector[] = {{"ID_MG_BASEEFFECTOR_GROUPEFFECTOR", 991, "Effector"}};
// description/ofalloff_panel.h
constexpr BaseSymbol kOfalloffPanel[] = {{"FALLOFF_GROUPFALLOFF", 5100, "Falloff"}};
// description/ofalloff_standard.h
constexpr BaseSymbol kOfalloffStandard[] = {{"FALLOFF_SETTINGS", 5109, "Settings", "FALLOFF_GROUPFALLOFF"},
                                            {"FALLOFF_SIZE", 5103}};

// A tag's and an expression tag's pages build on the tag base (the vendor's tags that include Texpression or
// Tcustomdatabase add to ID_TAGPROPERTIES); a material's on the basic page (the documentation's Mbase page:
// "Included Description: Basic Properties"); the standard falloff on the falloff panel it adds its settings to.
constexpr Includes kOnTbase{"Tbase"};
constexpr Includes kOnObaselist{"Obaselist"};
constexpr Includes kOnFalloffPanel{"Ofalloff_panel"};

const HostDescription kHostDescriptions[] = {
    {"Obase", kNone, kObase},
    {"Obaselist", kNone, kObaselist},
    {"Tbase", kNone, kTbase},
    {"Texpression", kOnTbase, {}},
    {"Tcustomdatabase", kOnTbase, {}},
    {"ToolBase", kNone, kToolBase},
    {"toolsculptbrushbase", kNone, kToolSculptBrushBase},
    {"Mbase", kOnObaselist, kMbase},
    {"Mpreview", kNone, {}},
    {"Millum", kNone, {}},
    {"Massign", kNone, {}},
    {"Xbase", kNone, kXbase},
    {"VPbase", kNone, kVPbase},
    {"CKbase", kNone, kCKbase},
    {"CTbase", kNone, kCTbase},
    {"Fbase", kNone, kFbase},
    {"BMbase", kNone, {}},
    {"Obaseeffector", kNone, kObaseeffector},
    {"Oedeformer_panel", kNone, {}},
    {"Ofalloff_panel", kNone, kOfalloffPanel},
    {"Ofalloff_standard", kOnFalloffPanel, kOfalloffStandard},
    {"Oprimitiveaxis", kNone, {}},
    {"Osplineprimitive", kNone, {}},
};

struct Named
{
    const char* name;
    Int32 id;
};

// ge_prepass.h
constexpr Named kNodeTypes[] = {
    {"Obase", 5155}, {"Osky", 5105},  {"Oforeground", 5121}, {"Tpolygonselection", 5673},
    {"Tbase", 5694}, {"Mbase", 5702}, {"Xbase", 5707},       {"VPbase", 5709},
};

// lib_description.h names their ids; the words are those the documentation's element pages and the vendor's
// descriptions give them (REAL: CUSTOMGUI REALSLIDER; STRING: CUSTOMGUI MULTISTRING).
constexpr Named kCustomGuis[] = {{"REALSLIDER", CUSTOMGUI_REALSLIDER},
                                 {"MULTISTRING", CUSTOMGUI_STRINGMULTI}};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

const HostDescription* FindHostDescription(std::string_view name)
{
    for (const HostDescription& d : kHostDescriptions)
        if (SameName(d.name, name))
            return &d;
    return nullptr;
}

std::optional<Int32> FindNodeType(std::string_view name)
{
    for (const Named& t : kNodeTypes)
        if (name == t.name)
            return t.id;
    return std::nullopt;
}

std::optional<Int32> FindCustomGui(std::string_view name)
{
    for (const Named& g : kCustomGuis)
        if (name == g.name)
            return g.id;
    return std::nullopt;
}
} // namespace host::resource
