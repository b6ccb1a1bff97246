// Element lookups of the symbols seen in one molfile.
#pragma once

#include "elementtable.h"
#include "textnumbers.h"

#include <string_view>

// The element index of each symbol seen in this file: molecules repeat a handful of elements, and the lookup
// depends on nothing but the symbol's text and the table, which stays the same during a read.
class SymbolCache
{
  public:
    maxon::Int32 Find(std::string_view symbol, const ElementTable& elements)
    {
        // Longer than any symbol of the table: looked up every time, never kept.
        if (symbol.size() > sizeof _entries[0].text)
            return FindElementIndex(textnumbers::StringOf(symbol), elements);
        for (maxon::Int i = 0; i < _count; ++i)
            if (Same(_entries[i], symbol)) return _entries[i].index;
        const maxon::Int32 index = FindElementIndex(textnumbers::StringOf(symbol), elements);
        Entry& slot = _entries[_count < kSize ? _count++ : (_next++ % kSize)];
        slot.length = maxon::Int(symbol.size());
        symbol.copy(slot.text, symbol.size());
        slot.index = index;
        return index;
    }

  private:
    static constexpr maxon::Int kSize = 8;

    // Symbols are a few characters: compared here rather than by a call.
    static maxon::Bool Same(const auto& entry, std::string_view symbol)
    {
        if (entry.length != maxon::Int(symbol.size())) return false;
        for (size_t k = 0; k < symbol.size(); ++k)
            if (entry.text[k] != symbol[k]) return false;
        return true;
    }

    struct Entry
    {
        maxon::Char text[4] = {};
        maxon::Int length = 0;
        maxon::Int32 index = -1;
    };
    Entry _entries[kSize];
    maxon::Int _count = 0;
    maxon::Int _next = 0;
};
