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

struct StringTable
{
    std::string name; // the name after STRINGTABLE, empty when there is none
    int nameLine = 0;
    std::map<std::string, std::string> texts;
};

// `STRINGTABLE [Name] { SYMBOL "text"; ... }`, adjacent texts joined; isKnown tells whether a symbol may
// carry a text in this table.
StringTable ReadStringTable(Cursor& c, const std::function<bool(const std::string&)>& isKnown);
} // namespace host::resource
