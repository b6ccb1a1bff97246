// The element types of a description layout and the settings each takes, as the documentation's element pages
// and the vendor's example descriptions show them; anything else is refused with its file and line.
#include "resourcegrammar.h"

#include "resourcebases.h"

#include <numbers>

namespace host::resource
{
namespace
{
// Data types of the custom types, from the SDK's interface headers.
constexpr Int32 kSplineType = 1009060;      // CUSTOMDATATYPE_SPLINE, customgui_splinecontrol.h
constexpr Int32 kGradientType = 1000481;    // CUSTOMDATATYPE_GRADIENT, customgui_gradient.h
constexpr Int32 kUnitScaleType = 200000275; // CUSTOMDATATYPE_UNITSCALE, customgui_unitscale.h
constexpr Int32 kLensGlowType = 1000997;    // CUSTOMDATATYPE_LENSGLOW, customgui_lensglow.h
constexpr Int32 kMatPreviewType = 1011153;  // CUSTOMDATATYPE_MATPREVIEW, customgui_matpreview.h
constexpr Int32 kTexBoxGui = 1001066;       // CUSTOMGUI_TEXBOX, customgui_texbox.h

constexpr ElementType kElementTypes[] = {
    {"GROUP", DTYPE_GROUP, kGroup, true},
    {"LONG", DTYPE_LONG, kLong, false},
    {"REAL", DTYPE_REAL, kReal, false},
    {"VECTOR", DTYPE_VECTOR, kVector, false},
    {"BOOL", DTYPE_BOOL, kBool, false},
    {"COLOR", DTYPE_COLOR, kColor, false},
    {"STRING", DTYPE_STRING, kString, false},
    {"FILENAME", DTYPE_FILENAME, kFilename, false},
    {"BUTTON", DTYPE_BUTTON, kButton, false},
    {"LINK", DTYPE_BASELISTLINK, kLink, false},
    {"SHADERLINK", DTYPE_BASELISTLINK, kShaderLink, false},
    {"SEPARATOR", DTYPE_SEPARATOR, kSeparator, true},
    {"STATICTEXT", DTYPE_STATICTEXT, kStaticText, true},
    {"SPLINE", kSplineType, kSpline, false},
    {"GRADIENT", kGradientType, kGradient, false},
    {"UNITSCALE", kUnitScaleType, kUnitScale, false},
    {"LENSGLOW", kLensGlowType, kLensGlow, false},
    {"MATPREVIEW", kMatPreviewType, kMatPreview, false},
};

// Elements that hold a value (everything but groups and the layout-only separators and texts).
constexpr unsigned kParameters = kLong | kReal | kVector | kBool | kColor | kString | kFilename | kButton |
                                 kLink | kShaderLink | kSpline | kGradient | kUnitScale | kLensGlow |
                                 kMatPreview;
constexpr unsigned kAll = kParameters | kGroup | kSeparator | kStaticText;

enum class Arg
{
    Flag,   // no value: the setting is true
    Layout, // no value, and no setting the stand-in keeps (it only shapes the layout)
    Int,    // a whole number
    Float,  // a number
    Limit,  // a number of the element's own kind: whole for LONG, one or three for VECTOR
    Symbol, // a symbol; its id is kept
    Anim,   // OFF, ON or MIX
    Unit,   // REAL, PERCENT, DEGREE, METER or TIME
    Gui,    // a custom interface's word
    Types,  // { TYPE; ... }: node types or their ids
    Cycle,  // { SYMBOL; SYMBOL~ICON; -1; ... }
};

struct Setting
{
    const char* word;
    Arg arg;
    Int32 key; // 0 for Layout
    unsigned kinds;
};

constexpr Setting kSettings[] = {
    // Flags every parameter (or every element) takes.
    {"ANIM", Arg::Anim, DESC_ANIMATE, kParameters},
    {"HIDDEN", Arg::Flag, DESC_HIDE, kParameters | kGroup},
    {"OPEN", Arg::Flag, DESC_GUIOPEN, kParameters},
    {"SCALE_H", Arg::Flag, DESC_SCALEH, kAll},
    {"FIT_H", Arg::Flag, DESC_FITH, kAll},
    {"PARENTID", Arg::Symbol, DESC_PARENTID, kParameters},
    {"PARENTMSG", Arg::Symbol, DESC_PARENTMSG, kParameters},
    {"CUSTOMGUI", Arg::Gui, DESC_CUSTOMGUI, kParameters},
    {"PAGE", Arg::Layout, 0, kBool},
    // Numbers.
    {"MIN", Arg::Limit, DESC_MIN, kLong | kReal | kVector},
    {"MAX", Arg::Limit, DESC_MAX, kLong | kReal | kVector},
    {"STEP", Arg::Limit, DESC_STEP, kLong | kReal | kVector},
    {"MINSLIDER", Arg::Limit, DESC_MINSLIDER, kLong | kReal},
    {"MAXSLIDER", Arg::Limit, DESC_MAXSLIDER, kLong | kReal},
    {"MINEX", Arg::Flag, DESC_MINEX, kReal},
    {"MAXEX", Arg::Flag, DESC_MAXEX, kReal},
    {"UNIT", Arg::Unit, DESC_UNIT, kReal | kVector},
    {"CYCLE", Arg::Cycle, DESC_CYCLE, kLong},
    {"ACCEPT", Arg::Types, DESC_ACCEPT, kLink},
    {"REFUSE", Arg::Types, DESC_REFUSE, kLink},
    // Groups.
    {"DEFAULT", Arg::Int, DESC_DEFAULT, kGroup},
    {"COLUMNS", Arg::Int, DESC_COLUMNS, kGroup},
    {"LAYOUTGROUP", Arg::Flag, DESC_LAYOUTGROUP, kGroup},
    // Layout elements.
    {"LINE", Arg::Flag, DESC_SEPARATORLINE, kSeparator},
    {"JOINEND", Arg::Layout, 0, kStaticText},
    {"JOINENDSCALE", Arg::Layout, 0, kStaticText},
    {"DUMMY", Arg::Layout, 0, kStaticText},
    // The spline curve's interface (SPLINECONTROL_*, customgui_splinecontrol.h).
    {"SHOWGRID_H", Arg::Flag, 10000, kSpline},
    {"SHOWGRID_V", Arg::Flag, 10001, kSpline},
    {"EDIT_H", Arg::Flag, 10002, kSpline},
    {"EDIT_V", Arg::Flag, 10003, kSpline},
    {"X_MIN", Arg::Float, 10006, kSpline},
    {"X_MAX", Arg::Float, 10007, kSpline},
    {"X_STEPS", Arg::Float, 10008, kSpline},
    {"Y_MIN", Arg::Float, 10009, kSpline},
    {"Y_MAX", Arg::Float, 10010, kSpline},
    {"Y_STEPS", Arg::Float, 10011, kSpline},
    {"MINSIZE_H", Arg::Int, 10016, kSpline},
    {"MINSIZE_V", Arg::Int, 10017, kSpline},
    // The material preview (MATPREVIEW_*, customgui_matpreview.h).
    {"MIN_WIDTH", Arg::Int, 1000, kMatPreview},
    {"MIN_HEIGHT", Arg::Int, 1001, kMatPreview},
    {"NO_SIZE_POPUP", Arg::Flag, 1002, kMatPreview},
    // The gradient's kind and colour profile; the SDK names no setting for these words.
    {"COLOR", Arg::Layout, 0, kGradient},
    {"ICC_BASEDOCUMENT", Arg::Layout, 0, kGradient},
};

struct Unit
{
    const char* word;
    Int32 id;
};
// The REAL element page: UNIT REAL | PERCENT | DEGREE | METER | TIME.
constexpr Unit kUnits[] = {{"REAL", DESC_UNIT_FLOAT},
                           {"PERCENT", DESC_UNIT_PERCENT},
                           {"DEGREE", DESC_UNIT_DEGREE},
                           {"METER", DESC_UNIT_METER},
                           {"TIME", DESC_UNIT_TIME}};

// Words a newcomer reaches for that the host spells otherwise.
struct Hint
{
    const char* word;
    const char* hint;
};
constexpr Hint kHints[] = {
    {"ANIMATE", " (the host's word is ANIM)"},
    {"HIDE", " (a parameter is hidden with HIDDEN; HIDE names a symbol, in a group or the container)"},
    {"DEFAULT", " (a parameter's starting value is written by the node's Init)"},
};

const Setting* FindSetting(const std::string& word, unsigned kind)
{
    for (const Setting& s : kSettings)
        if (word == s.word && (s.kinds & kind) != 0)
            return &s;
    return nullptr;
}

[[noreturn]] void NotASetting(const Cursor& c, const Token& word, const ElementType& type)
{
    std::string message = "'" + word.text + "' is not a setting of " + type.word;
    for (const Hint& h : kHints)
        if (word.text == h.word)
            message += h.hint;
    c.Fail(word, message);
}

GeData ReadLimit(Cursor& c, const ElementType& type)
{
    if (type.kind == kLong)
        return GeData(c.ToInt32(c.Next()));
    const Float x = c.ToFloat(c.Next());
    if (type.kind != kVector || c.IsPunct(';'))
        return type.kind == kVector ? GeData(Vector(x)) : GeData(x);
    Float yz[2];
    for (Float& v : yz)
    {
        c.TakePunct(',');
        v = c.ToFloat(c.Next());
    }
    return GeData(Vector(x, yz[0], yz[1]));
}

// `{ ENTRY; ... }` with an optional ';' after the brace; read is called at each entry's first token.
template <typename Read>
void ReadList(Cursor& c, Read read)
{
    c.ExpectPunct('{');
    while (!c.TakePunct('}'))
    {
        read(c.Next());
        c.ExpectPunct(';');
    }
    c.TakePunct(';');
}

BaseContainer ReadCycle(Cursor& c, const SettingNames& names, BaseContainer& icons)
{
    BaseContainer cycle;
    ReadList(c,
             [&](const Token& entry)
             {
                 // The documentation's LONG page: -1 is a separator line, which holds no value.
                 if (entry.kind == Tok::Number && c.ToInt32(entry) == -1)
                     return;
                 if (entry.kind != Tok::Ident)
                     c.Fail(entry, "expected a cycle value, found " + Cursor::Describe(entry));
                 const Int32 id = names.symbol(entry);
                 if (cycle.GetDataPointer(id) != nullptr)
                     c.Fail(entry, "cycle value '" + entry.text + "' has the same id as an earlier one");
                 cycle.SetString(id, names.label(entry.text));
                 if (c.TakePunct('~')) // an icon, by its registered id
                     icons.SetInt32(id, c.ToInt32(c.Next()));
             });
    return cycle;
}

BaseContainer ReadTypes(Cursor& c, const SettingNames& names)
{
    BaseContainer types;
    ReadList(c,
             [&](const Token& entry)
             {
                 if (entry.kind == Tok::Number)
                 {
                     const Int32 id = c.ToInt32(entry);
                     types.SetString(id, host::MakeString(std::string_view(entry.text)));
                 }
                 else if (entry.kind == Tok::Ident && names.isNodeType(entry.text))
                     types.SetString(names.nodeType(entry.text),
                                     host::MakeString(std::string_view(entry.text)));
                 else
                     c.Fail(entry, "expected a node type or its id, found " + Cursor::Describe(entry));
             });
    return types;
}
} // namespace

const ElementType* FindElementType(const std::string& word)
{
    for (const ElementType& t : kElementTypes)
        if (word == t.word)
            return &t;
    return nullptr;
}

BaseContainer StartSettings(const ElementType& type)
{
    BaseContainer settings = GetCustomDataTypeDefault(type.dtype);
    if (type.kind == kShaderLink)
    {
        settings.SetInt32(DESC_CUSTOMGUI, kTexBoxGui);
        settings.SetBool(DESC_SHADERLINKFLAG, true);
    }
    return settings;
}

bool IsSettingOf(const std::string& word, const ElementType& type)
{
    return FindSetting(word, type.kind) != nullptr;
}

void ReadSetting(Cursor& c, const Token& word, const ElementType& type, BaseContainer& settings,
                 const SettingNames& names)
{
    const Setting* s = FindSetting(word.text, type.kind);
    if (s == nullptr)
        NotASetting(c, word, type);
    switch (s->arg)
    {
        case Arg::Flag:
            settings.SetBool(s->key, true);
            break;
        case Arg::Layout:
            break;
        case Arg::Int:
            settings.SetInt32(s->key, c.ToInt32(c.Next()));
            break;
        case Arg::Float:
            settings.SetFloat(s->key, c.ToFloat(c.Next()));
            break;
        case Arg::Limit:
            settings.SetData(s->key, ReadLimit(c, type));
            break;
        case Arg::Symbol:
            settings.SetInt32(s->key, names.symbol(c.ExpectIdent("a symbol after " + word.text)));
            break;
        case Arg::Anim:
        {
            const Token& v = c.ExpectIdent("OFF, ON or MIX");
            const Int32 mode = v.text == "OFF"   ? DESC_ANIMATE_OFF
                               : v.text == "ON"  ? DESC_ANIMATE_ON
                               : v.text == "MIX" ? DESC_ANIMATE_MIX
                                                 : -1;
            if (mode < 0)
                c.Fail(v, "expected OFF, ON or MIX after ANIM, found '" + v.text + "'");
            settings.SetInt32(s->key, mode);
            break;
        }
        case Arg::Unit:
        {
            const Token& v = c.ExpectIdent("a unit");
            const Unit* unit = nullptr;
            for (const Unit& u : kUnits)
                if (v.text == u.word)
                    unit = &u;
            if (unit == nullptr)
                c.Fail(v, "unknown unit '" + v.text +
                              "' (the host knows REAL, PERCENT, DEGREE, METER and TIME)");
            settings.SetInt32(s->key, unit->id);
            break;
        }
        case Arg::Gui:
        {
            const Token& v = c.ExpectIdent("an interface after CUSTOMGUI");
            const auto gui = FindCustomGui(v.text);
            if (!gui)
                c.Fail(v, "unknown interface '" + v.text + "' after CUSTOMGUI");
            settings.SetInt32(s->key, *gui);
            break;
        }
        case Arg::Types:
            settings.SetContainer(s->key, ReadTypes(c, names));
            return;
        case Arg::Cycle:
        {
            BaseContainer icons;
            settings.SetContainer(s->key, ReadCycle(c, names, icons));
            if (icons.GetCount() > 0)
                settings.SetContainer(DESC_CYCLEICONS, icons);
            return;
        }
    }
    c.ExpectPunct(';');
}

void FinishSettings(const ElementType& type, BaseContainer& settings)
{
    if (type.kind != kReal && type.kind != kVector)
        return;
    // Limits are written as shown (100 for 100 %, 360 for a full turn) and kept as the value itself.
    const Int32 unit = settings.GetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
    const Float factor = unit == DESC_UNIT_PERCENT  ? 0.01
                         : unit == DESC_UNIT_DEGREE ? std::numbers::pi / 180.0
                                                    : 1.0;
    if (factor == 1.0)
        return;
    for (const Int32 key : {DESC_MIN, DESC_MAX, DESC_STEP, DESC_MINSLIDER, DESC_MAXSLIDER})
    {
        const GeData* found = settings.GetDataPointer(key);
        if (found == nullptr)
            continue;
        const GeData v = *found;
        if (v.GetType() == DA_VECTOR)
            settings.SetVector(key, v.GetVector() * factor);
        else
            settings.SetFloat(key, v.GetFloat() * factor);
    }
}
} // namespace host::resource
