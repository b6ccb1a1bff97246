// Enum headers and string tables in the host's resource syntax.
#include "resourcetables.h"

#include <cstdint>
#include <limits>

namespace host::resource
{
SymbolMap ReadHeader(const Filename& fn)
{
    // Opened with true as OpenFile's second argument; the header is a series of `enum [Name] { ...
    // };` blocks until the end of the file.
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
        // Counting restarts at zero in each enum, in 64 bits, so the step past the largest Int32
        // is caught below instead of wrapping: after `X = 2147483647,` an unassigned next symbol
        // fails as out of range.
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
                    // A value may name only a symbol defined earlier in this header, in this enum
                    // or an earlier one.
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
            // Symbols share one map across all the enums, so a name reused in a later enum also
            // fails.
            if (!symbols.emplace(name.text, Int32(value)).second)
                c.Fail(name, "symbol '" + name.text + "' is defined twice");
            next = value + 1;
            // A comma is needed only when '}' does not follow, so a trailing comma before '}' is
            // accepted.
            if (!c.IsPunct('}'))
                c.ExpectPunct(',');
        }
        c.ExpectPunct(';');
    }
    return symbols;
}

StringTable ReadStringTable(Cursor& c, int maxTexts)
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
        // Each entry is a symbol, its text, then an optional short text; with maxTexts below 2 a
        // second text fails, and a third always fails.
        if (c.Peek().kind != Tok::Text)
            c.Unexpected("the text of '" + sym.text + "'");
        StringText entry;
        // The symbol's line is kept so CheckStringSymbols can name it later.
        entry.line = sym.line;
        entry.text = c.Next().text;
        if (c.Peek().kind == Tok::Text)
        {
            if (maxTexts < 2)
                c.Fail(c.Peek(), "'" + sym.text + "' has a second text; this table takes one text a symbol");
            entry.shortText = c.Next().text;
        }
        if (c.Peek().kind == Tok::Text)
            c.Fail(c.Peek(), "'" + sym.text + "' has more than a name and a short name");
        c.ExpectPunct(';');
        if (!table.texts.emplace(sym.text, std::move(entry)).second)
            c.Fail(sym, "'" + sym.text + "' has two entries");
    }
    // The ';' after the closing brace is optional, but nothing may follow the table.
    c.TakePunct(';');
    c.ExpectEnd();
    return table;
}

void CheckStringSymbols(const std::string& path, const StringTable& table,
                        const std::function<bool(const std::string&)>& isKnown)
{
    // The first unknown one in the file, not in the table's order.
    const std::pair<const std::string, StringText>* first = nullptr;
    // The map is not walked in the file's order, so the unknown entry with the lowest line is
    // kept; the error then names the first one a reader meets.
    for (const auto& item : table.texts)
        if ((first == nullptr || item.second.line < first->second.line) && !isKnown(item.first))
            first = &item;
    if (first != nullptr)
        throw ResourceError(path + ":" + std::to_string(first->second.line) + ": unknown symbol '" +
                            first->first + "'");
}
} // namespace host::resource
