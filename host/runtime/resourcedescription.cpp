// Description layouts (.res) in the host's resource syntax: the container, what it includes, its groups and
// elements. The words inside an element are resourcegrammar.cpp's.
#include "resourcedescription.h"

#include "resourcegrammar.h"

#include <set>
#include <utility>

namespace host::resource
{
namespace
{
// Bounds for nesting, so malformed input cannot recurse without limit.
constexpr int kMaxGroupDepth = 32;

ptrdiff_t FindEntry(const std::vector<host::DescriptionEntry>& entries, Int32 id)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id[0].id == id)
            return ptrdiff_t(i);
    return -1;
}

bool IsGroup(const host::DescriptionEntry& e)
{
    return e.id[0].dtype == DTYPE_GROUP;
}

// What an include adds: its entries, except those already there (a base two includes share, such as Tbase
// under Texpression and Tcustomdatabase, is merged once), and its symbols.
void Merge(Layout& into, const Layout& included)
{
    for (const auto& e : included.entries)
        if (FindEntry(into.entries, e.id[0].id) < 0)
            into.entries.push_back(e);
    for (const auto& [name, id] : included.symbols)
        into.symbols.emplace(name, id);
}

class DescriptionReader
{
public:
    DescriptionReader(Cursor& c, const LayoutSource& source, Layout& out) : _c(c), _source(source), _out(out)
    {
        _names.symbol = [this](const Token& t) { return Resolve(t); };
        _names.label = [this](const std::string& s) { return Label(s); };
        _names.isNodeType = [this](const std::string& s)
        { return FindNodeType(s).has_value() || _out.symbols.count(s) != 0; };
        _names.nodeType = [this](const std::string& s)
        { return FindNodeType(s).value_or(_out.symbols.count(s) != 0 ? _out.symbols.at(s) : 0); };
    }

    ContainerName Read()
    {
        for (const auto& [name, id] : _source.header)
            _out.symbols.emplace(name, id);
        if (!_c.IsIdent("CONTAINER"))
            _c.Unexpected("CONTAINER");
        _c.Next();
        const Token& name = _c.ExpectIdent("the description's name");
        _container = {name.text, name.line};
        _c.ExpectPunct('{');
        ReadBody(nullptr, nullptr, DescID(), 0);
        _c.TakePunct(';');
        _c.ExpectEnd();
        // HIDE and SHOW apply to the whole description, what it includes and what comes after them alike.
        for (const auto& [id, hidden] : _visibility)
            for (auto& e : _out.entries)
                if (e.id[0].id == id)
                    e.settings.SetBool(DESC_HIDE, hidden);
        return _container;
    }

private:
    // The id of a symbol of the header or of what the description includes; fails on any other name.
    Int32 Resolve(const Token& t) const
    {
        auto it = _out.symbols.find(t.text);
        if (it == _out.symbols.end())
            _c.Fail(t, "unknown symbol '" + t.text + "'");
        return it->second;
    }

    String Label(const std::string& symbol) const
    {
        auto it = _source.labels.texts.find(symbol);
        return host::MakeString(
            std::string_view(it != _source.labels.texts.end() ? it->second.text : symbol));
    }

    String ShortLabel(const std::string& symbol) const
    {
        auto it = _source.labels.texts.find(symbol);
        if (it != _source.labels.texts.end() && !it->second.shortText.empty())
            return host::MakeString(std::string_view(it->second.shortText));
        return Label(symbol);
    }

    void SetLabels(BaseContainer& settings, const std::string& symbol) const
    {
        settings.SetString(DESC_NAME, Label(symbol));
        settings.SetString(DESC_SHORT_NAME, ShortLabel(symbol));
    }

    // The inside of CONTAINER (group == nullptr) or of a group, up to and including its '}'. The group's own
    // settings go into groupSettings; its elements get parent.
    void ReadBody(const ElementType* group, BaseContainer* groupSettings, const DescID& parent, int depth)
    {
        const char* where = group == nullptr ? "CONTAINER" : "GROUP";
        while (!_c.TakePunct('}'))
        {
            const Token& word = _c.ExpectIdent("an element, a setting or '}'");
            if (const ElementType* type = FindElementType(word.text))
                ReadElement(*type, parent, depth);
            else if (word.text == "HIDE" || word.text == "SHOW")
            {
                // Names a symbol (of this description or one it includes): the parameter is hidden or shown.
                _visibility.emplace_back(Resolve(_c.ExpectIdent("a symbol after " + word.text)),
                                         word.text == "HIDE");
                _c.ExpectPunct(';');
            }
            else if (group == nullptr && word.text == "NAME")
                ReadName();
            else if (group == nullptr && word.text == "INCLUDE")
            {
                const Token& base = _c.ExpectIdent("a description's name after INCLUDE");
                Merge(_out, _source.include(base.text, base));
                _c.ExpectPunct(';');
            }
            else if (group != nullptr && IsSettingOf(word.text, *group))
                ReadSetting(_c, word, *group, *groupSettings, _names);
            else
                _c.Fail(word, "'" + word.text + "' is neither an element type nor a word of " + where);
        }
    }

    // `NAME X;`: the description's name, the text its string table gives X.
    void ReadName()
    {
        const Token& name = _c.ExpectIdent("a symbol after NAME");
        if (!SameName(name.text, _container.name) && _out.symbols.count(name.text) == 0)
            _c.Fail(name, "NAME '" + name.text + "' is neither the description nor one of its symbols");
        _c.ExpectPunct(';');
    }

    void ReadElement(const ElementType& type, const DescID& parent, int depth)
    {
        if (type.kind == kGroup && depth >= kMaxGroupDepth)
            _c.Fail(_c.Peek(), "groups are nested too deeply");
        const bool named = _c.Peek().kind == Tok::Ident;
        const Token nameTok = named ? _c.Next() : Token();
        if (!named && !type.nameOptional)
            _c.Unexpected(std::string("the symbol of the ") + type.word);
        _c.ExpectPunct('{');

        if (!named)
        {
            // Unnamed separators and texts only shape the layout; an unnamed group passes its elements on to
            // the enclosing group.
            BaseContainer scratch = StartSettings(type);
            if (type.kind == kGroup)
                ReadBody(&type, &scratch, parent, depth + 1);
            else
                ReadElementBody(type, scratch);
            _c.TakePunct(';');
            return;
        }

        const Int32 id = Resolve(nameTok);
        if (!_own.insert(id).second)
            _c.Fail(nameTok, "'" + nameTok.text + "' appears twice");
        ptrdiff_t index = FindEntry(_out.entries, id);
        if (index >= 0 && type.kind == kGroup && IsGroup(_out.entries[size_t(index)]))
        {
            // A group of what the description includes: its settings and elements are added to it.
            BaseContainer settings = _out.entries[size_t(index)].settings;
            if (_source.labels.texts.count(nameTok.text) != 0)
                SetLabels(settings, nameTok.text);
            const DescID groupId = _out.entries[size_t(index)].id;
            ReadBody(&type, &settings, groupId, depth + 1);
            _out.entries[size_t(index)].settings = std::move(settings);
            _c.TakePunct(';');
            return;
        }
        // An element of what the description includes is replaced, in the place this one takes.
        if (index >= 0)
            _out.entries.erase(_out.entries.begin() + index);
        const DescID descId = DescID::Create(DescLevel(id, type.dtype, 0));
        index = ptrdiff_t(_out.entries.size());
        _out.entries.push_back(host::DescriptionEntry{descId, BaseContainer(), parent});

        BaseContainer settings = StartSettings(type);
        SetLabels(settings, nameTok.text);
        if (type.kind == kGroup)
            ReadBody(&type, &settings, descId, depth + 1);
        else
            ReadElementBody(type, settings);
        FinishSettings(type, settings);
        _out.entries[size_t(index)].settings = std::move(settings);
        _c.TakePunct(';');
    }

    void ReadElementBody(const ElementType& type, BaseContainer& settings)
    {
        while (!_c.TakePunct('}'))
        {
            const Token& word = _c.ExpectIdent("a setting or '}'");
            if (!IsSettingOf(word.text, type) && FindElementType(word.text) != nullptr)
                _c.Fail(word, std::string("an element cannot be placed inside ") + type.word);
            ReadSetting(_c, word, type, settings, _names);
        }
    }

    Cursor& _c;
    const LayoutSource& _source;
    Layout& _out;
    SettingNames _names;
    ContainerName _container;
    std::set<Int32> _own;                            // ids this file defines
    std::vector<std::pair<Int32, bool>> _visibility; // HIDE (true) and SHOW (false), in order
};
} // namespace

ContainerName ReadDescriptionLayout(Cursor& c, const LayoutSource& source, Layout& out)
{
    return DescriptionReader(c, source, out).Read();
}

Layout HostLayout(const HostDescription& description, const Token& at, const IncludeLoader& include)
{
    Layout layout;
    for (const char* name : description.includes)
        Merge(layout, include(name, at));
    for (const BaseSymbol& s : description.symbols)
    {
        layout.symbols.emplace(s.name, s.id);
        if (s.groupLabel == nullptr)
            continue;
        DescID parent;
        if (s.parent != nullptr)
            parent = DescID::Create(DescLevel(layout.symbols.at(s.parent), DTYPE_GROUP, 0));
        BaseContainer settings = GetCustomDataTypeDefault(DTYPE_GROUP);
        settings.SetString(DESC_NAME, String(s.groupLabel));
        settings.SetString(DESC_SHORT_NAME, String(s.groupLabel));
        layout.entries.push_back(host::DescriptionEntry{DescID::Create(DescLevel(s.id, DTYPE_GROUP, 0)),
                                                        std::move(settings), parent});
    }
    return layout;
}
} // namespace host::resource
