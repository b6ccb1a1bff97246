// Enum headers and string tables in the host's resource syntax.
#include "resourcetables.h"

#include <cstdint>
#include <limits>

namespace host::resource
{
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

StringTable ReadStringTable(Cursor& c, const std::function<bool(const std::string&)>& isKnown)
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
} // namespace host::resource
