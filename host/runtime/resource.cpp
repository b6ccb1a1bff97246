// Reading a module's resource folder: enum headers give the ids, .str files the labels, .res files the
// layout of a description. One tokenizer serves all three file kinds.
#include "resource.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace host
{
namespace
{
// Resource files are a few kilobytes; anything far larger is not one, and reading it whole would only
// waste memory.
constexpr std::streamoff kMaxFileSize = 4 << 20;
// Bounds for nesting, so malformed input cannot recurse without limit.
constexpr int kMaxGroupDepth = 32;
constexpr int kMaxSkipDepth = 64;

const char* const kLanguageFolder = "strings_en-US";

// A failure with its finished message ("file:line: what"); thrown inside the reader, caught at the boundary.
struct ResourceError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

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

std::string PathOf(const Filename& fn)
{
    return std::string(fn.GetString().View());
}

std::string ReadFile(const std::string& path)
{
    // Only plain files: opening a pipe or device could block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ResourceError(path + ": cannot open the file (missing or not a plain file)");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ResourceError(path + ": cannot open the file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileSize)
        throw ResourceError(path + ": not a resource file (too large or unreadable)");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(text.data(), size))
        throw ResourceError(path + ": cannot read the file");
    return text;
}

// ---- tokens

enum class Tok
{
    End,
    Ident,
    Number,
    Text,
    Punct,
};

struct Token
{
    Tok kind = Tok::End;
    std::string text; // for Text: the value with escapes resolved
    int line = 1;
};

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

// Splits a whole file into tokens. Headers may carry preprocessor lines, which are skipped.
std::vector<Token> Tokenize(const std::string& path, const std::string& src, bool header)
{
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = src.size();
    int line = 1;
    bool lineStart = true; // only blanks so far on this line
    auto fail = [&](int at, const std::string& msg) -> ResourceError
    { return ResourceError(path + ":" + std::to_string(at) + ": " + msg); };

    if (src.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    while (i < n)
    {
        const char c = src[i];
        if (c == '\n')
        {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')
        {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '/')
        {
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*')
        {
            const int start = line;
            i += 2;
            while (i < n && !(src[i] == '*' && i + 1 < n && src[i + 1] == '/'))
            {
                if (src[i] == '\n')
                    ++line;
                ++i;
            }
            if (i >= n)
                throw fail(start, "comment is not closed");
            i += 2;
            continue;
        }
        if (c == '#' && header && lineStart)
        {
            // A preprocessor line, continued over backslash-newline.
            while (i < n && src[i] != '\n')
            {
                if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n')
                {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        Token t;
        t.line = line;
        if (IsIdentStart(c))
        {
            const size_t b = i;
            while (i < n && IsIdentChar(src[i]))
                ++i;
            t.kind = Tok::Ident;
            t.text = src.substr(b, i - b);
        }
        else if (IsDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < n &&
                                (IsDigit(src[i + 1]) ||
                                 (src[i + 1] == '.' && i + 2 < n && IsDigit(src[i + 2])))))
        {
            // Everything that can belong to a number; whether it is one is decided where it is used.
            const size_t b = i++;
            while (i < n)
            {
                const char d = src[i];
                const char prev = src[i - 1];
                if (IsIdentChar(d) || d == '.' || ((d == '-' || d == '+') && (prev == 'e' || prev == 'E')))
                    ++i;
                else
                    break;
            }
            t.kind = Tok::Number;
            t.text = src.substr(b, i - b);
        }
        else if (c == '"')
        {
            ++i;
            t.kind = Tok::Text;
            for (;;)
            {
                if (i >= n || src[i] == '\n')
                    throw fail(t.line, "string is not closed");
                const char d = src[i++];
                if (d == '"')
                    break;
                if (d != '\\')
                {
                    t.text += d;
                    continue;
                }
                const char e = i < n ? src[i] : '\0';
                ++i;
                switch (e)
                {
                    case 'n':
                        t.text += '\n';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    case '"':
                        t.text += '"';
                        break;
                    case '\\':
                        t.text += '\\';
                        break;
                    default:
                        throw fail(line, "unknown escape sequence in a string");
                }
            }
        }
        else if (c == '{' || c == '}' || c == ';' || c == ',' || c == '=')
        {
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++i;
        }
        else
        {
            const unsigned char u = static_cast<unsigned char>(c);
            const std::string shown =
                u >= 0x21 && u < 0x7f ? "'" + std::string(1, c) + "'" : "byte " + std::to_string(u);
            throw fail(line, "unexpected character " + shown);
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.line = line;
    out.push_back(std::move(end));
    return out;
}

// A read position in a token list, with the checks every reader needs.
class Cursor
{
public:
    Cursor(std::string path, std::vector<Token> tokens) : _path(std::move(path)), _tokens(std::move(tokens))
    {
    }

    const std::string& Path() const { return _path; }
    const Token& Peek() const { return _tokens[_pos]; }
    const Token& Next()
    {
        const Token& t = _tokens[_pos];
        if (_pos + 1 < _tokens.size())
            ++_pos;
        return t;
    }
    bool AtEnd() const { return Peek().kind == Tok::End; }
    bool IsPunct(char c) const { return Peek().kind == Tok::Punct && Peek().text[0] == c; }
    bool IsIdent(const char* word) const { return Peek().kind == Tok::Ident && Peek().text == word; }
    bool TakePunct(char c)
    {
        if (!IsPunct(c))
            return false;
        Next();
        return true;
    }

    [[noreturn]] void Fail(const Token& at, const std::string& msg) const
    {
        throw ResourceError(_path + ":" + std::to_string(at.line) + ": " + msg);
    }
    [[noreturn]] void Unexpected(const std::string& wanted) const
    {
        Fail(Peek(), "expected " + wanted + ", found " + Describe(Peek()));
    }
    void ExpectPunct(char c)
    {
        if (!TakePunct(c))
            Unexpected(std::string("'") + c + "'");
    }
    const Token& ExpectIdent(const std::string& what)
    {
        if (Peek().kind != Tok::Ident)
            Unexpected(what);
        return Next();
    }
    void ExpectEnd()
    {
        if (!AtEnd())
            Unexpected("the end of the file");
    }

    static std::string Describe(const Token& t)
    {
        switch (t.kind)
        {
            case Tok::End:
                return "the end of the file";
            case Tok::Text:
                return "a string";
            default:
                return "'" + t.text + "'";
        }
    }

    Int32 ToInt32(const Token& t) const
    {
        if (t.kind == Tok::Number)
        {
            std::string_view s = t.text;
            const bool negative = !s.empty() && s[0] == '-';
            if (!s.empty() && (s[0] == '-' || s[0] == '+'))
                s.remove_prefix(1);
            int base = 10;
            if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
            {
                s.remove_prefix(2);
                base = 16;
            }
            std::uint64_t magnitude = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
            const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
            if (!s.empty() && ec == std::errc() && end == s.data() + s.size() && magnitude <= limit)
                return negative ? Int32(-std::int64_t(magnitude)) : Int32(magnitude);
        }
        Fail(t, "expected a whole number in the 32-bit range, found " + Describe(t));
    }

    Float ToFloat(const Token& t) const
    {
        if (t.kind == Tok::Number)
        {
            std::string_view s = t.text;
            if (!s.empty() && s[0] == '+')
                s.remove_prefix(1);
            double v = 0.0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (!s.empty() && ec == std::errc() && end == s.data() + s.size())
                return v;
        }
        Fail(t, "expected a number, found " + Describe(t));
    }

private:
    std::string _path;
    std::vector<Token> _tokens;
    size_t _pos = 0;
};

Cursor OpenFile(const Filename& fn, bool header)
{
    const std::string path = PathOf(fn);
    return Cursor(path, Tokenize(path, ReadFile(path), header));
}

// ---- headers: `enum { NAME = number, NAME, ... };`, names without a value continuing from the previous one

using SymbolMap = std::map<std::string, Int32>;

SymbolMap ReadHeader(const Filename& fn)
{
    Cursor c = OpenFile(fn, true);
    SymbolMap symbols;
    while (!c.AtEnd())
    {
        if (!c.IsIdent("enum"))
            c.Unexpected("an enum");
        c.Next();
        if (c.Peek().kind == Tok::Ident) // an enum may carry a type name
            c.Next();
        c.ExpectPunct('{');
        std::int64_t next = 0;
        while (!c.TakePunct('}'))
        {
            const Token& name = c.ExpectIdent("a symbol name or '}'");
            std::int64_t value = next;
            if (c.TakePunct('='))
            {
                const Token& v = c.Next();
                if (v.kind == Tok::Ident)
                {
                    auto it = symbols.find(v.text);
                    if (it == symbols.end())
                        c.Fail(v, "unknown symbol '" + v.text + "'");
                    value = it->second;
                }
                else
                    value = c.ToInt32(v);
            }
            else if (value > std::numeric_limits<Int32>::max())
                c.Fail(name, "value of '" + name.text + "' is out of range");
            if (!symbols.emplace(name.text, Int32(value)).second)
                c.Fail(name, "symbol '" + name.text + "' is defined twice");
            next = value + 1;
            if (!c.IsPunct('}'))
                c.ExpectPunct(',');
        }
        c.ExpectPunct(';');
    }
    return symbols;
}

// ---- string tables: `STRINGTABLE [Name] { SYMBOL "text"; ... }`

struct StringTable
{
    std::string name; // the name after STRINGTABLE, empty when there is none
    int nameLine = 0;
    std::map<std::string, std::string> texts;
};

// isKnown tells whether a symbol may carry a string in this table.
template <typename Known>
StringTable ReadStringTable(Cursor& c, Known isKnown)
{
    StringTable table;
    if (!c.IsIdent("STRINGTABLE"))
        c.Unexpected("STRINGTABLE");
    c.Next();
    if (c.Peek().kind == Tok::Ident)
    {
        table.nameLine = c.Peek().line;
        table.name = c.Next().text;
    }
    c.ExpectPunct('{');
    while (!c.TakePunct('}'))
    {
        const Token& sym = c.ExpectIdent("a symbol name or '}'");
        if (!isKnown(sym.text))
            c.Fail(sym, "unknown symbol '" + sym.text + "'");
        if (c.Peek().kind != Tok::Text)
            c.Unexpected("the text of '" + sym.text + "'");
        std::string text;
        while (c.Peek().kind == Tok::Text) // adjacent strings join, for long texts
            text += c.Next().text;
        c.ExpectPunct(';');
        if (!table.texts.emplace(sym.text, std::move(text)).second)
            c.Fail(sym, "'" + sym.text + "' has two texts");
    }
    c.TakePunct(';');
    c.ExpectEnd();
    return table;
}

// ---- descriptions

struct Keyword
{
    const char* word;
    Int32 dtype;
};
constexpr Keyword kParameterKeywords[] = {
    {"GROUP", DTYPE_GROUP},         {"BUTTON", DTYPE_BUTTON},         {"LONG", DTYPE_LONG},
    {"REAL", DTYPE_REAL},           {"BOOL", DTYPE_BOOL},             {"COLOR", DTYPE_COLOR},
    {"VECTOR", DTYPE_VECTOR},       {"STRING", DTYPE_STRING},         {"FILENAME", DTYPE_FILENAME},
    {"LINK", DTYPE_BASELISTLINK},   {"SEPARATOR", DTYPE_SEPARATOR},   {"STATICTEXT", DTYPE_STATICTEXT},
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
                      std::vector<Description::Entry>& out)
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
            return String(std::string_view(it->second));
        if (const HostSymbol* h = FindHostSymbol(symbol))
            return String(h->label);
        return String(std::string_view(symbol));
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
        const DescID descId(DescLevel(id, kw.dtype, 0));
        const size_t index = _out.size();
        _out.push_back(Description::Entry{descId, BaseContainer(), parent});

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
                return GeData(_c.ToInt32(_c.Next()) != 0);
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
                const String text(std::string_view(_c.Next().text));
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
    std::vector<Description::Entry>& _out;
    std::set<Int32> _ids;
};

void Report(std::string* error, const char* message) noexcept
{
    if (error == nullptr)
        return;
    try
    {
        *error = message;
    }
    catch (...)
    {
    }
}
} // namespace

bool LoadStringTable(const Filename& resFolder, std::map<Int32, String>& strings, std::string* error)
{
    try
    {
        const SymbolMap symbols = ReadHeader(resFolder + Filename("c4d_symbols.h"));
        Cursor c = OpenFile(resFolder + Filename(kLanguageFolder) + Filename("c4d_strings.str"), false);
        const StringTable table =
            ReadStringTable(c, [&](const std::string& s) { return symbols.find(s) != symbols.end(); });
        std::map<Int32, String> result;
        for (const auto& [symbol, text] : table.texts)
            if (!result.emplace(symbols.at(symbol), String(std::string_view(text))).second)
                throw ResourceError(c.Path() + ": two strings share the id of '" + symbol + "'");
        strings = std::move(result);
        return true;
    }
    catch (const std::exception& e)
    {
        Report(error, e.what());
    }
    catch (...)
    {
        Report(error, "reading the string table failed");
    }
    return false;
}

bool LoadDescriptionResource(const Filename& resFolder, const std::string& name,
                             std::vector<Description::Entry>& entries, std::map<std::string, Int32>* symbols,
                             std::string* error)
{
    try
    {
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..")
            throw ResourceError("'" + name + "' is not a description name");
        const Filename descFolder = resFolder + Filename("description");
        const SymbolMap header = ReadHeader(descFolder + Filename(String(std::string_view(name + ".h"))));

        Cursor strCursor = OpenFile(resFolder + Filename(kLanguageFolder) + Filename("description") +
                                        Filename(String(std::string_view(name + ".str"))),
                                    false);
        const auto known = [&](const std::string& s)
        { return header.find(s) != header.end() || FindHostSymbol(s) != nullptr; };
        const StringTable labels = ReadStringTable(strCursor, known);

        Cursor resCursor = OpenFile(descFolder + Filename(String(std::string_view(name + ".res"))), false);
        std::vector<Description::Entry> result;
        const std::string container = DescriptionReader(resCursor, header, labels.texts, result).Read();
        if (!labels.name.empty() && labels.name != container)
            throw ResourceError(strCursor.Path() + ":" + std::to_string(labels.nameLine) + ": the table '" +
                                labels.name + "' does not belong to the description '" + container + "'");

        entries = std::move(result);
        if (symbols != nullptr)
            *symbols = header;
        return true;
    }
    catch (const std::exception& e)
    {
        Report(error, e.what());
    }
    catch (...)
    {
        Report(error, "reading the description failed");
    }
    return false;
}
} // namespace host
