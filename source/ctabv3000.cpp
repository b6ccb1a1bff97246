#include "ctabv3000.h"

#include "atomnumbers.h"
#include "noinline.h"
#include "textnumbers.h"
#include "symbolcache.h"

#include <cstring>

using namespace cinema;

namespace
{
Bool IsBlank(Char c)
{
    return c == ' ' || c == '\t';
}

// "M  V30", then a blank or the end of the line.
Bool IsV30Line(std::string_view line)
{
    return line.size() >= 6 && std::memcmp(line.data(), "M  V30", 6) == 0 &&
           (line.size() == 6 || IsBlank(line[6]));
}

// The "M  V30 " lines of the table, one logical line at a time: a line ending in "-" goes on in the next one.
class V30Lines
{
  public:
    explicit V30Lines(LineReader& line) : _line(line) {}

    // The next logical line without its prefix; false at any line that is not an "M  V30" line (the end of
    // the file reads as an empty line), or when a continued line finds no memory. The text is followed by a
    // NUL, as a line of the reader is.
    Bool Next(std::string_view& text)
    {
        std::string_view body;
        if (!NextV30(body)) return false;
        if (!Continued(body))
        {
            text = body; // the usual case: one line, read where it lies
            return true;
        }
        return Joined(body, text);
    }

  private:
    // The next line if it is an "M  V30" line, without the prefix.
    Bool NextV30(std::string_view& body)
    {
        _line.Next();
        body = std::string_view(_line.Text(), size_t(_line.Length()));
        if (!IsV30Line(body)) return false;
        body.remove_prefix(body.size() > 6 ? 7 : 6);
        return true;
    }

    // Whether the text ends in "-", blanks after it aside; takes the "-" and those blanks off if so.
    static Bool Continued(std::string_view& text)
    {
        std::string_view t = text;
        while (!t.empty() && IsBlank(t.back()))
            t.remove_suffix(1);
        if (t.empty() || t.back() != '-') return false;
        t.remove_suffix(1);
        text = t;
        return true;
    }

    // The lines that continue body, joined to it (rare, so kept out of the per-line path).
    TESSARY_NOINLINE Bool Joined(std::string_view body, std::string_view& text)
    {
        _joined.Flush();
        for (;;)
        {
            for (const Char c : body)
            {
                iferr (_joined.Append(c)) return false;
            }
            if (!NextV30(body)) return false;
            if (!Continued(body)) break;
        }
        while (!body.empty() && IsBlank(body.back()))
            body.remove_suffix(1);
        for (const Char c : body)
        {
            iferr (_joined.Append(c)) return false;
        }
        iferr(_joined.Append('\0')) return false; // ends the joined text as a line is ended
        text = std::string_view(_joined.GetFirst(), size_t(_joined.GetCount() - 1));
        return true;
    }

    LineReader& _line;
    maxon::BaseArray<Char> _joined;
};

// Blank-separated fields of a V3000 line. A field in double quotes may hold blanks ("" stands for a quote).
class Fields
{
  public:
    explicit Fields(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    // The next field as a number: read in place when it is plain, through the host's conversion otherwise.
    // False when there is no field or it is no number.
    Bool NextInt32(Int32& value)
    {
        return NextNumber<textnumbers::PlainInt32<true>, textnumbers::ReadInt32>(value);
    }
    Bool NextFloat(Float& value)
    {
        return NextNumber<textnumbers::PlainDecimal<true>, textnumbers::ReadFloat>(value);
    }

    std::string_view Next()
    {
        SkipBlanks();
        const Char* const start = _p;
        if (_p != _end && *_p == '"')
            _p = QuotedEnd(_p);
        else
            while (_p != _end && !IsBlank(*_p))
                ++_p;
        return std::string_view(start, size_t(_p - start));
    }

  private:
    template <auto kPlain, auto kRead, typename T>
    Bool NextNumber(T& value)
    {
        SkipBlanks();
        const Char* const stop = kPlain(_p, _end, value);
        if (!EndsField(stop)) [[unlikely]] return Slow<kRead>(value);
        _p = stop;
        return true;
    }

    // A field that is no plain number: the host's conversion decides.
    template <auto kRead, typename T>
    TESSARY_NOINLINE Bool Slow(T& value) { return kRead(Next(), value); }

    void SkipBlanks()
    {
        while (IsBlank(*_p)) // the NUL at the end stops it
            ++_p;
    }

    // Whether a number read in place up to stop is the whole field.
    Bool EndsField(const Char* stop) const { return stop != nullptr && (IsBlank(*stop) || stop == _end); }

    // Just past the quote that closes the one at open; the end of the line when none does.
    const Char* QuotedEnd(const Char* open) const
    {
        for (const Char* q = open + 1; q != _end; ++q)
        {
            if (*q != '"') continue;
            if (q + 1 != _end && q[1] == '"')
                ++q; // a doubled quote stands for one quote inside the field
            else
                return q + 1;
        }
        return _end;
    }

    const Char* _p;
    const Char* _end;
};

Bool Is(std::string_view text, std::string_view first, std::string_view second)
{
    // Most lines are atoms or bonds, which start with a digit: no need to split them.
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos || text[start] != first[0]) return false;
    Fields f(text);
    return f.Next() == first && f.Next() == second;
}

class TableReader
{
  public:
    TableReader(LineReader& line, const ElementTable& elements, AtomList& atoms, BondList& bonds, AtomTally& tally)
        : _lines(line), _elements(elements), _atoms(atoms), _bonds(bonds), _tally(tally)
    {
    }

    void Read()
    {
        std::string_view text;
        if (!_lines.Next(text) || !Is(text, "BEGIN", "CTAB")) return;
        while (_lines.Next(text))
        {
            Fields f(text);
            const std::string_view keyword = f.Next();
            const std::string_view block = f.Next();
            if (keyword == "END" && block == "CTAB") return;
            if (keyword != "BEGIN")
                continue; // COUNTS and lines of no block: the blocks themselves say what the table holds
            if (!(block == "ATOM" ? ReadAtoms() : block == "BOND" ? ReadBonds() : SkipBlock(block))) return;
        }
    }

  private:
    // Each block reader answers false when the table ended or turned malformed inside the block.
    Bool ReadAtoms()
    {
        std::string_view text;
        while (_lines.Next(text))
        {
            Fields f(text);
            Int32 index = 0;
            if (!f.NextInt32(index)) return Is(text, "END", "ATOM"); // the end, or no atom line
            std::string_view type = f.Next();
            if (type == "NOT") f.Next(); // "NOT [list]": a query, never an element
            Float x = 0.0, y = 0.0, z = 0.0;
            if (!f.NextFloat(x) || !f.NextFloat(y) || !f.NextFloat(z)) return false;
            const Int32 element = type == "NOT" ? -1 : _symbols.Find(type, _elements);
            _tally.Count(type, element >= 0);
            const Bool named = _numbers.Add(index);
            if (!named || element < 0) continue;
            // No room: the atom is left out, as are the bonds to it.
            iferr(_atoms.Append(AtomRecord{element, x, y, z})) continue;
            _numbers.HoldLast(Int32(_atoms.GetCount()));
        }
        return false;
    }

    Bool ReadBonds()
    {
        std::string_view text;
        while (_lines.Next(text))
        {
            Fields f(text);
            Int32 index = 0, order = 0, first = 0, second = 0;
            if (!f.NextInt32(index)) return Is(text, "END", "BOND"); // the end, or no bond line
            if (!f.NextInt32(order) || !f.NextInt32(first) || !f.NextInt32(second)) return false;
            const Int32 a = _numbers.Held(first);
            const Int32 b = _numbers.Held(second);
            if (a > 0 && b > 0)
                _bonds.Append(BondRecord{a, b, order}) iferr_ignore("a bond that does not fit is left out");
        }
        return false;
    }

    // Blocks of no concern here (collections, S-groups, templates): passed over up to their END line.
    Bool SkipBlock(std::string_view block)
    {
        // The name lies in the line buffer, which the next line overwrites.
        Char name[32];
        if (block.empty() || block.size() > sizeof name) return false;
        block.copy(name, block.size());
        const std::string_view kept(name, block.size());
        std::string_view text;
        while (_lines.Next(text))
            if (Is(text, "END", kept)) return true;
        return false;
    }

    V30Lines _lines;
    const ElementTable& _elements;
    AtomList& _atoms;
    BondList& _bonds;
    AtomTally& _tally;
    AtomNumbers _numbers;
    SymbolCache _symbols;
};
} // namespace

void ReadV3000Table(LineReader& line, const ElementTable& elements, AtomList& atoms, BondList& bonds,
                    AtomTally& tally)
{
    TableReader(line, elements, atoms, bonds, tally).Read();
}
