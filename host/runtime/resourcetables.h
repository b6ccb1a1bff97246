// The two simple resource files: enum headers, which give symbols their ids, and string tables, which give
// symbols their texts.
#pragma once

#include "resourcetokens.h"

#include <functional>
#include <map>
#include <string>

namespace host::resource
{
using SymbolMap = std::map<std::string, Int32>;

// `enum [Type] { NAME = number, NAME, ... };`, any number of them; a name without a value continues from the
// previous one, a value may name an earlier symbol.
SymbolMap ReadHeader(const Filename& fn);

// One symbol's entry in a string table: its text, and in a description's table an optional second text, the
// short name the attribute manager shows.
struct StringText
{
    std::string text;
    std::string shortText; // empty when the entry has one text
    int line = 0;
};

struct StringTable
{
    std::string name; // the name after STRINGTABLE, empty when there is none
    int nameLine = 0;
    std::map<std::string, StringText> texts;
};

// `STRINGTABLE [Name] { SYMBOL "text" ["short text"]; ... }`. A description's table (maxTexts 2) may give a
// symbol a second, short text; the global one (maxTexts 1) takes one text a symbol. Which symbols may carry a
// text is the caller's to check (CheckStringSymbols), once it knows them.
StringTable ReadStringTable(Cursor& c, int maxTexts);

// Fails, naming the line, on the first entry whose symbol isKnown refuses.
void CheckStringSymbols(const std::string& path, const StringTable& table,
                        const std::function<bool(const std::string&)>& isKnown);
} // namespace host::resource
