// The atoms of a molfile that the molecule object leaves out, counted by the command line.
#include "leftout.h"

#include "host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace cli
{
namespace
{
// A blank is a space or any character from tab to carriage return (tab, line feed, vertical tab,
// form feed, carriage return), the set the C locale's isspace takes, without depending on the
// locale.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The view points into the caller's text and is valid only while that text is; an all-blank text
// gives an empty view.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s)
{
    // Each byte goes through unsigned char before toupper, since a byte above 127 held in a signed
    // char would be negative, outside what toupper takes.
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Columns [start, start + count) of a line, clipped to it.
std::string_view Columns(std::string_view line, size_t start, size_t count)
{
    // substr clips count to the line itself but throws when start is past the end, hence the
    // check: on a 32-character line, (30, 3) gives 2 characters and (33, 3) nothing.
    return start >= line.size() ? std::string_view() : line.substr(start, count);
}

// Numbers as the module reads them from fixed columns: text that is no number reads as 0.
Float FloatOf(std::string_view text)
{
    // The view is not zero-terminated, so its length is passed along with it.
    return host::CStringToFloat(text.data(), Int(text.size()));
}

// Lines without their line end (LF or CR LF).
class Lines
{
  public:
    // The stream is held by reference: it must outlive the reader, and readers over one stream
    // share its position.
    explicit Lines(std::ifstream& in) : _in(in) {}

    bool Next(std::string& line)
    {
        // getline drops the LF; a CR before it is dropped below, so CR LF files read as LF ones. A
        // last line without a line end is still returned.
        if (!std::getline(_in, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

  private:
    std::ifstream& _in;
};

// Counts each atom record into result: a query, a blank symbol or one not in the element set is
// unknown; a known atom whose coordinates, raw or scaled, are not finite is unplaceable. No atom
// is counted as both.
class Counter
{
  public:
    // Keeps a reference to symbols, which must outlive the counter.
    Counter(const std::set<std::string>& symbols, Float scale) : _symbols(symbols), _scale(scale) {}

    void Atom(std::string_view symbol, Float x, Float y, Float z, bool query = false)
    {
        ++result.atoms;
        // Compared in upper case, as ElementSymbols stores them, so "cl" and "Cl" both match "CL".
        const std::string upper = Upper(Trimmed(symbol));
        if (query || upper.empty() || _symbols.count(upper) == 0)
        {
            ++result.unknown;
            // The symbol is listed as written, only trimmed, so "Xx" and "XX" are listed apart
            // though both count as unknown; the list keeps the order each was first met.
            const std::string shown = upper.empty() ? "(blank)" : std::string(Trimmed(symbol));
            if (std::find(result.symbols.begin(), result.symbols.end(), shown) == result.symbols.end())
                result.symbols.push_back(shown);
            return;
        }
        const auto finite = [](Float a, Float b, Float c) {
            return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
        };
        // A finite coordinate can still overflow once scaled: one near the largest finite Float
        // times a scale of 10 is infinite, so that atom is unplaceable.
        if (!finite(x, y, z) || !finite(x * _scale, y * _scale, z * _scale))
            ++result.unplaceable;
    }

    // Public so the caller takes the counts once the table has been read.
    LeftOutAtoms result;

  private:
    const std::set<std::string>& _symbols;
    Float _scale;
};

// The atom count is the counts line's first three columns (" 24" gives 24), then one line per
// atom: x, y and z in ten-column fields from column 0, the symbol in columns 30 to 32. A count of
// 0 or less reads no line; a file that ends early keeps what was counted.
void CountV2000(Lines& lines, std::string_view counts, Counter& counter)
{
    const std::string_view field = Columns(counts, 0, 3);
    const Int32 atoms = host::CStringToInt32(field.data(), Int(field.size()));
    std::string line;
    for (Int32 i = 0; i < atoms && lines.Next(line); ++i)
        counter.Atom(Columns(line, 30, 3), FloatOf(Columns(line, 0, 10)), FloatOf(Columns(line, 10, 10)),
                     FloatOf(Columns(line, 20, 10)));
}

// "M  V30" lines, one logical line at a time: a line ending in "-" goes on in the next one. False at the first
// line that is no "M  V30" line.
bool NextV30(Lines& lines, std::string& text)
{
    text.clear();
    std::string line;
    for (;;)
    {
        // The prefix must be followed by a blank or end the line, so "M  V30X" is refused; the
        // refused line is consumed, and the caller cannot read it again.
        if (!lines.Next(line) || line.compare(0, 6, "M  V30") != 0 ||
            (line.size() > 6 && line[6] != ' ' && line[6] != '\t'))
            return false;
        // The body starts at column 7, after the blank that follows the prefix; a bare "M  V30"
        // gives an empty body.
        std::string_view body = std::string_view(line).substr(std::min<size_t>(line.size(), 7));
        while (!body.empty() && (body.back() == ' ' || body.back() == '\t'))
            body.remove_suffix(1);
        // "M  V30 1 C 0 0 -" then "M  V30 0 0" join into "1 C 0 0 0 0": the blank before the "-"
        // stays and separates the joined parts.
        const bool continued = !body.empty() && body.back() == '-';
        if (continued)
            body.remove_suffix(1);
        text += body;
        if (!continued)
            return true;
    }
}

// Blank-separated fields; a field in double quotes may hold blanks.
std::vector<std::string_view> Fields(std::string_view text)
{
    // The fields are views into text, which must outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i == text.size())
            break;
        const size_t start = i;
        // A quoted field keeps its quotes, so "\"C\"" is not equal to C; an unclosed quote runs to
        // the end of the text.
        if (text[i] == '"')
        {
            // Up to the quote that closes it; "" stands for a quote inside.
            for (++i; i < text.size(); ++i)
            {
                if (text[i] != '"')
                    continue;
                // A doubled quote is skipped over as one, so "\"a \"\"b\"\" c\"" stays one field.
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                {
                    ++i;
                    break;
                }
            }
        }
        else
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                ++i;
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

// The first two fields are compared case and all: "END ATOM" matches, "end atom" does not.
bool Is(std::string_view text, std::string_view first, std::string_view second)
{
    const std::vector<std::string_view> f = Fields(text);
    return f.size() >= 2 && f[0] == first && f[1] == second;
}

bool Number(std::string_view text, Float& value)
{
    Bool error = true;
    // The result rests on the flag the parser leaves; value is written either way.
    value = host::CStringToFloat(text.data(), Int(text.size()), &error);
    return !error;
}

// The atom block, up to its end; false when the table ended or turned malformed inside it.
bool CountV3000Atoms(Lines& lines, Counter& counter)
{
    std::string text;
    while (NextV30(lines, text))
    {
        const std::vector<std::string_view> f = Fields(text);
        // The flag starts true, so an empty line (no fields) ends the atom lines the same way as a
        // first field that is no integer.
        Bool error = true;
        if (!f.empty())
            host::CStringToInt32(f[0].data(), Int(f[0].size()), &error);
        if (error)
            return Is(text, "END", "ATOM");
        // A query atom has NOT before its list, so its coordinates start one field later: "1 C 0.5
        // 1 0 0" reads fields 2 to 4, "1 NOT [N,O] 0 0 0 0" fields 3 to 5.
        const bool query = f.size() > 1 && f[1] == "NOT";
        const size_t at = query ? 3 : 2;
        Float x = 0, y = 0, z = 0;
        // A missing or non-numeric coordinate ends the table here, with the atoms before it
        // counted.
        if (f.size() < at + 3 || !Number(f[at], x) || !Number(f[at + 1], y) || !Number(f[at + 2], z))
            return false;
        // For a query the symbol passed is NOT itself, and that is what gets listed.
        counter.Atom(f.size() > 1 ? f[1] : std::string_view(), x, y, z, query);
    }
    return false;
}

void CountV3000(Lines& lines, Counter& counter)
{
    std::string text;
    // The first logical line must open the connection table; anything else reads no atom.
    if (!NextV30(lines, text) || !Is(text, "BEGIN", "CTAB"))
        return;
    while (NextV30(lines, text))
    {
        const std::vector<std::string_view> f = Fields(text);
        if (f.size() >= 2 && f[0] == "END" && f[1] == "CTAB")
            return;
        // Lines outside a block that open none, such as the COUNTS line, are skipped.
        if (f.size() < 2 || f[0] != "BEGIN")
            continue;
        if (f[1] == "ATOM")
        {
            // An atom block that is malformed or never ends stops the whole table, so later blocks
            // are not read.
            if (!CountV3000Atoms(lines, counter))
                return;
            continue;
        }
        // Any other block is passed over up to its end.
        const std::string block(f[1]);
        bool ended = false;
        // "BEGIN BOND" is passed over up to "END BOND"; a block that is never closed ends the
        // reading.
        while (!ended && NextV30(lines, text))
            ended = Is(text, "END", block);
        if (!ended)
            return;
    }
}
} // namespace

std::set<std::string> ElementSymbols(const std::string& moduleFile)
{
    std::set<std::string> symbols;
    // The table sits in res/ptable.csv beside the module file; when it cannot be opened, every
    // Next fails and the set stays empty.
    std::ifstream in(std::filesystem::path(moduleFile).parent_path() / "res" / "ptable.csv", std::ios::binary);
    Lines lines(in);
    std::string line;
    lines.Next(line); // column titles
    lines.Next(line); // units
    while (lines.Next(line))
    {
        // The symbol is the first field up to the first comma; with no comma, find gives npos and
        // substr takes the whole line.
        const std::string symbol = Upper(Trimmed(std::string_view(line).substr(0, line.find(','))));
        if (!symbol.empty())
            symbols.insert(symbol);
    }
    return symbols;
}

std::optional<LeftOutAtoms> CountLeftOutAtoms(const std::string& file, const std::set<std::string>& symbols,
                                              Float scale)
{
    // The suffixes the object reads as molfiles.
    const std::string suffix = std::filesystem::path(file).extension().string();
    // Compared case and all, so a file ending in .MOL gives nullopt.
    if (suffix != ".mol" && suffix != ".sdf")
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    Lines lines(in);
    std::string line;
    for (int header = 0; header < 3; ++header) // name, program, comment
        lines.Next(line);
    Counter counter(symbols, scale);
    // A file of three lines or fewer gives zero counts rather than nullopt.
    if (!lines.Next(line))
        return counter.result;
    std::string_view counts = line;
    while (!counts.empty() && (counts.back() == ' ' || counts.back() == '\t'))
        counts.remove_suffix(1);
    // V3000 is recognised once trailing blanks are cut; otherwise a V2000 counts line needs six
    // characters once trimmed, or no atom is read.
    if (counts.size() >= 5 && counts.substr(counts.size() - 5) == "V3000")
        CountV3000(lines, counter);
    else if (Trimmed(line).size() >= 6)
        CountV2000(lines, line, counter);
    return counter.result;
}

std::string LeftOutText(const LeftOutAtoms& atoms, Float scale)
{
    // 10 atoms with unknown X and Q and one unplaceable at scale 100 gives "3 of 10 atoms of the
    // file left out, with their bonds: 2 with an unknown element symbol (X, Q), 1 whose
    // coordinates cannot be placed (... scaled by 100)".
    const Int64 left = atoms.unknown + atoms.unplaceable;
    if (left == 0)
        return {};
    std::string text = std::to_string(left) + " of " + std::to_string(atoms.atoms) +
                       " atoms of the file left out, " + (left == 1 ? "with its bonds: " : "with their bonds: ");
    if (atoms.unknown > 0)
    {
        text += std::to_string(atoms.unknown) + " with an unknown element symbol (";
        for (size_t i = 0; i < atoms.symbols.size(); ++i)
            text += (i > 0 ? ", " : "") + atoms.symbols[i];
        text += ")";
    }
    if (atoms.unplaceable > 0)
    {
        char factor[32];
        // %g prints at most six significant digits without trailing zeros: 100 rather than
        // 100.000000.
        std::snprintf(factor, sizeof factor, "%g", scale);
        text += std::string(atoms.unknown > 0 ? ", " : "") + std::to_string(atoms.unplaceable) +
                " whose coordinates cannot be placed (not finite numbers, or not once scaled by " + factor + ")";
    }
    return text;
}
} // namespace cli
