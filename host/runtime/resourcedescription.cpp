// Description layouts (.res) in the host's resource syntax: groups, parameters of each kind and the settings
// this host uses; settings it does not use are passed over.
#include "resourcedescription.h"

#include <set>
#include <utility>

namespace host::resource
{
namespace
{
// Bounds for nesting, so malformed input cannot recurse without limit.
constexpr int kMaxGroupDepth = 32;
constexpr int kMaxSkipDepth = 64;

// Ids the host defines itself, which a module's description may name without declaring them.
struct HostSymbol
{
    const char* name;
    Int32 id;
    const char* label;
};
constexpr HostSymbol kHostSymbols[] = {
    {"ID_BASELIST_NAME", 900, "Name"},
    {"ID_OBJECTPROPERTIES", 998, "Object"},
    {"Obase", 5155, "Object"},
};

const HostSymbol* FindHostSymbol(const std::string& name)
{
    for (const HostSymbol& s : kHostSymbols)
        if (name == s.name)
            return &s;
    return nullptr;
}

struct Keyword
{
    const char* word;
    Int32 dtype;
};
constexpr Keyword kParameterKeywords[] = {
    {"GROUP", DTYPE_GROUP},       {"BUTTON", DTYPE_BUTTON},       {"LONG", DTYPE_LONG},
    {"REAL", DTYPE_REAL},         {"BOOL", DTYPE_BOOL},           {"COLOR", DTYPE_COLOR},
    {"VECTOR", DTYPE_VECTOR},     {"STRING", DTYPE_STRING},       {"FILENAME", DTYPE_FILENAME},
    {"LINK", DTYPE_BASELISTLINK}, {"SEPARATOR", DTYPE_SEPARATOR}, {"STATICTEXT", DTYPE_STATICTEXT},
};

const Keyword* FindParameterKeyword(const std::string& word)
{
    for (const Keyword& k : kParameterKeywords)
        if (word == k.word)
            return &k;
    return nullptr;
}

class DescriptionReader
{
public:
    DescriptionReader(Cursor& c, const SymbolMap& symbols, const std::map<std::string, std::string>& labels,
                      std::vector<host::DescriptionEntry>& out)
        : _c(c), _symbols(symbols), _labels(labels), _out(out)
    {
    }

    // Reads `CONTAINER Name { ... }` and answers the container's symbol.
    std::string Read()
    {
        if (!_c.IsIdent("CONTAINER"))
            _c.Unexpected("CONTAINER");
        _c.Next();
        const Token& name = _c.ExpectIdent("the description's symbol");
        Resolve(name);
        std::string container = name.text;
        _c.ExpectPunct('{');
        BaseContainer unused;
        ReadBlock(nullptr, unused, DescID(), 0);
        _c.ExpectEnd();
        return container;
    }

private:
    // The id of a symbol of the header or of the host; fails on any other name.
    Int32 Resolve(const Token& t) const
    {
        auto it = _symbols.find(t.text);
        if (it != _symbols.end())
            return it->second;
        if (const HostSymbol* h = FindHostSymbol(t.text))
            return h->id;
        _c.Fail(t, "unknown symbol '" + t.text + "'");
    }

    String Label(const std::string& symbol) const
    {
        auto it = _labels.find(symbol);
        if (it != _labels.end())
            return host::MakeString(std::string_view(it->second));
        if (const HostSymbol* h = FindHostSymbol(symbol))
            return String(h->label);
        return host::MakeString(std::string_view(symbol));
    }

    // The inside of CONTAINER (kw == nullptr) or of a parameter, up to and including its '}'. Settings go
    // into `settings`; parameters inside a group get `parent`.
    void ReadBlock(const Keyword* kw, BaseContainer& settings, const DescID& parent, int depth)
    {
        while (!_c.TakePunct('}'))
        {
            const Token& word = _c.ExpectIdent("a keyword or '}'");
            if (const Keyword* child = FindParameterKeyword(word.text))
            {
                if (kw != nullptr && kw->dtype != DTYPE_GROUP)
                    _c.Fail(word, std::string("a parameter cannot be placed inside ") + kw->word);
                ReadParameter(*child, parent, depth);
            }
            else if (kw == nullptr)
                ReadContainerSetting(word);
            else
                ReadSetting(word, *kw, settings);
        }
    }

    void ReadParameter(const Keyword& kw, const DescID& parent, int depth)
    {
        if (kw.dtype == DTYPE_GROUP && depth >= kMaxGroupDepth)
            _c.Fail(_c.Peek(), "groups are nested too deeply");
        const bool named = _c.Peek().kind == Tok::Ident;
        const Token nameTok = named ? _c.Next() : Token();
        if (!named && kw.dtype != DTYPE_SEPARATOR && kw.dtype != DTYPE_STATICTEXT && kw.dtype != DTYPE_GROUP)
            _c.Unexpected(std::string("the symbol of the ") + kw.word);
        _c.ExpectPunct('{');

        if (!named)
        {
            // Unnamed separators and texts only shape the layout; an unnamed group passes its parameters on
            // to the enclosing group.
            BaseContainer scratch;
            ReadBlock(&kw, scratch, parent, depth + 1);
            return;
        }

        const Int32 id = Resolve(nameTok);
        if (!_ids.insert(id).second)
            _c.Fail(nameTok, "parameter '" + nameTok.text + "' appears twice");
        const DescID descId = DescID::Create(DescLevel(id, kw.dtype, 0));
        const size_t index = _out.size();
        _out.push_back(host::DescriptionEntry{descId, BaseContainer(), parent});

        BaseContainer settings = GetCustomDataTypeDefault(kw.dtype);
        const String label = Label(nameTok.text);
        settings.SetString(DESC_NAME, label);
        settings.SetString(DESC_SHORT_NAME, label);
        ReadBlock(&kw, settings, kw.dtype == DTYPE_GROUP ? descId : parent, depth + 1);
        _out[index].settings = std::move(settings);
    }

    void ReadContainerSetting(const Token& word)
    {
        if (word.text == "NAME" || word.text == "INCLUDE")
        {
            _c.ExpectIdent("a symbol after " + word.text);
            _c.ExpectPunct(';');
        }
        else
            SkipUnknown(word);
    }

    void ReadSetting(const Token& word, const Keyword& kw, BaseContainer& settings)
    {
        const std::string& w = word.text;
        const bool isLong = kw.dtype == DTYPE_LONG;
        if (w == "DEFAULT")
            settings.SetData(DESC_DEFAULT, ReadDefault(word, kw));
        else if (w == "MIN" || w == "MAX" || w == "STEP")
        {
            const Token& v = _c.Next();
            const Int32 key = w == "MIN" ? DESC_MIN : w == "MAX" ? DESC_MAX : DESC_STEP;
            settings.SetData(key, isLong ? GeData(_c.ToInt32(v)) : GeData(_c.ToFloat(v)));
        }
        else if (w == "CYCLE")
        {
            if (!isLong)
                _c.Fail(word, std::string("CYCLE needs a LONG parameter, not ") + kw.word);
            settings.SetContainer(DESC_CYCLE, ReadCycle());
            return;
        }
        else if (w == "HIDE")
            settings.SetBool(DESC_HIDE, true);
        else if (w == "LINE")
            settings.SetBool(DESC_SEPARATORLINE, true);
        else if (w == "COLUMNS")
            settings.SetInt32(DESC_COLUMNS, _c.ToInt32(_c.Next()));
        else if (w == "ANIMATE")
        {
            const Token& v = _c.ExpectIdent("OFF, ON or MIX");
            if (v.text == "OFF")
                settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
            else if (v.text == "ON")
                settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
            else if (v.text == "MIX")
                settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_MIX);
            else
                _c.Fail(v, "expected OFF, ON or MIX, found '" + v.text + "'");
        }
        else if (w == "UNIT")
        {
            // Units the host has no id for only change how a value is shown, so they are left out.
            const Token& v = _c.ExpectIdent("a unit");
            if (v.text == "METER")
                settings.SetInt32(DESC_UNIT, DESC_UNIT_METER);
            else if (v.text == "PERCENT")
                settings.SetInt32(DESC_UNIT, DESC_UNIT_PERCENT);
            else if (v.text == "REAL")
                settings.SetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
        }
        else
        {
            SkipUnknown(word);
            return;
        }
        _c.ExpectPunct(';');
    }

    GeData ReadDefault(const Token& word, const Keyword& kw)
    {
        switch (kw.dtype)
        {
            case DTYPE_LONG:
            case DTYPE_GROUP:
            {
                const Token& v = _c.Next();
                return GeData(v.kind == Tok::Ident ? Resolve(v) : _c.ToInt32(v));
            }
            case DTYPE_REAL:
                return GeData(_c.ToFloat(_c.Next()));
            case DTYPE_BOOL:
                return host::BoolData(_c.ToInt32(_c.Next()) != 0);
            case DTYPE_COLOR:
            case DTYPE_VECTOR:
            {
                Float xyz[3];
                xyz[0] = _c.ToFloat(_c.Next());
                if (_c.IsPunct(';'))
                    return GeData(Vector(xyz[0]));
                for (int k = 1; k < 3; ++k)
                {
                    _c.TakePunct(',');
                    xyz[k] = _c.ToFloat(_c.Next());
                }
                return GeData(Vector(xyz[0], xyz[1], xyz[2]));
            }
            case DTYPE_STRING:
            case DTYPE_STATICTEXT:
            case DTYPE_FILENAME:
            {
                if (_c.Peek().kind != Tok::Text)
                    _c.Unexpected("a string");
                const String text = host::MakeString(_c.Next().text);
                return kw.dtype == DTYPE_FILENAME ? GeData(Filename(text)) : GeData(text);
            }
            default:
                _c.Fail(word, std::string("a ") + kw.word + " has no DEFAULT");
        }
    }

    // `{ VALUE; VALUE; ... }`: each value's id from the header, its label from the string table.
    BaseContainer ReadCycle()
    {
        _c.ExpectPunct('{');
        BaseContainer cycle;
        while (!_c.TakePunct('}'))
        {
            const Token& v = _c.ExpectIdent("a cycle value or '}'");
            const Int32 id = Resolve(v);
            if (cycle.GetDataPointer(id) != nullptr)
                _c.Fail(v, "cycle value '" + v.text + "' has the same id as an earlier one");
            cycle.SetString(id, Label(v.text));
            _c.ExpectPunct(';');
        }
        return cycle;
    }

    // Settings this host does not use (`UNIT DEGREE;`, `SCALE_H;`, `ACCEPT { Obase; }`): passed over up to
    // their ';' or their closing brace. A '}' of the enclosing block ends the setting without being taken.
    void SkipUnknown(const Token& word)
    {
        int depth = 0;
        for (;;)
        {
            const Token& t = _c.Peek();
            if (t.kind == Tok::End)
                _c.Fail(word, "'" + word.text + "' is not closed before the end of the file");
            if (t.kind == Tok::Punct)
            {
                const char p = t.text[0];
                if (depth == 0 && (p == ';' || p == '}'))
                {
                    if (p == ';')
                        _c.Next();
                    return;
                }
                if (p == '{' && ++depth > kMaxSkipDepth)
                    _c.Fail(t, "braces are nested too deeply");
                if (p == '}' && --depth == 0)
                {
                    _c.Next();
                    _c.TakePunct(';');
                    return;
                }
            }
            _c.Next();
        }
    }

    Cursor& _c;
    const SymbolMap& _symbols;
    const std::map<std::string, std::string>& _labels;
    std::vector<host::DescriptionEntry>& _out;
    std::set<Int32> _ids;
};
} // namespace

std::string ReadDescriptionLayout(Cursor& c, const SymbolMap& symbols,
                                  const std::map<std::string, std::string>& labels,
                                  std::vector<host::DescriptionEntry>& out)
{
    return DescriptionReader(c, symbols, labels, out).Read();
}

bool IsHostSymbol(const std::string& name)
{
    return FindHostSymbol(name) != nullptr;
}
} // namespace host::resource
