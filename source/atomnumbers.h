// The atoms of a molfile by the numbers its bonds use.
#pragma once

#include "c4d.h"

#include <algorithm>


// Which held atom (1-based position in the atom array, 0 for none) each atom line of the file became, by the
// number that names the line: its position in V2000, its index field in V3000. Memory grows with the lines
// added, never with the size of a number, so an absurd index costs nothing.
class AtomNumbers
{
  public:
    // Makes the entry of the next atom line, holding no atom yet; false when there is no memory for it (the
    // line's atom is then best left out, as no bond could name it).
    maxon::Bool Add(maxon::Int32 number)
    {
        // Numbered 1, 2, 3, ... as writers do: the entry of number n is entry n - 1, and the numbers need not
        // be kept. The first line out of that order makes them be kept from then on.
        if (_inOrder && number != maxon::Int32(_held.GetCount() + 1) && !KeepNumbers()) return false;
        if (!Room(_held) || (!_inOrder && !Room(_numbers))) return false;
        _held.Append(0) iferr_cannot_fail("room was made");
        if (!_inOrder) _numbers.Append(number) iferr_cannot_fail("room was made");
        return true;
    }

    // The atom the last line added became.
    void HoldLast(maxon::Int32 held) { _held[_held.GetCount() - 1] = held; }

    // The held atom of the line the number names; 0 when no line has the number, or its atom was left out.
    // Of lines that share a number, the first counts.
    maxon::Int32 Held(maxon::Int32 number)
    {
        if (_inOrder) return number >= 1 && number <= _held.GetCount() ? _held[number - 1] : 0;
        // Sorted anew once lines were added after the last sort.
        if (_byNumber.GetCount() != _numbers.GetCount() && !Sort()) return 0;
        const auto found = std::lower_bound(_byNumber.Begin(), _byNumber.End(), number,
                                            [](const Entry& e, maxon::Int32 n) { return e.number < n; });
        return found != _byNumber.End() && found->number == number ? _held[found->line] : 0;
    }

  private:
    struct Entry
    {
        maxon::Int32 number;
        maxon::Int line; // position among the lines added
    };

    // The numbers of the lines so far, which were 1, 2, 3, ...
    maxon::Bool KeepNumbers()
    {
        iferr(_numbers.EnsureCapacity(_held.GetCount())) return false;
        for (maxon::Int i = 0; i < _held.GetCount(); ++i)
            _numbers.Append(maxon::Int32(i + 1)) iferr_cannot_fail("the capacity is there");
        _inOrder = false;
        return true;
    }

    // Room for one more, grown as Append grows: after this, appending cannot fail.
    static maxon::Bool Room(maxon::BaseArray<maxon::Int32>& a)
    {
        return a.GetCount() < a.GetCapacityCount() ||
               a.EnsureCapacity(a.GetCapacityCount() < 4 ? 4 : a.GetCapacityCount() * 2) == maxon::OK;
    }

    // By number, and of equal numbers in line order, so the first of them is found first.
    maxon::Bool Sort()
    {
        _byNumber.Flush();
        iferr(_byNumber.EnsureCapacity(_numbers.GetCount())) return false;
        for (maxon::Int i = 0; i < _numbers.GetCount(); ++i)
            _byNumber.Append(Entry{_numbers[i], i}) iferr_cannot_fail("the capacity is there");
        std::sort(_byNumber.Begin(), _byNumber.End(),
                  [](const Entry& a, const Entry& b)
                  { return a.number != b.number ? a.number < b.number : a.line < b.line; });
        return true;
    }

    maxon::BaseArray<maxon::Int32> _held;    // per line
    maxon::BaseArray<maxon::Int32> _numbers; // per line, once the lines left the order 1, 2, 3, ...
    maxon::BaseArray<Entry> _byNumber;
    maxon::Bool _inOrder = true;
};
