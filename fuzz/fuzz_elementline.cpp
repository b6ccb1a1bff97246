// The element table reader: ParseElementLine on every line of the input, then the input as ptable.csv through
// LoadElementTable, and look-ups in the table it gave.
#include "elementtable.h"
#include "fuzzhost.h"

#include <charconv>
#include <cmath>
#include <string_view>

using namespace cinema;

namespace
{
const char* const kSymbols[] = {"H", "c", " O ", "he", "Xx", "", "-", " \t", "RRGGBB"};

// The number a field stands for, by the standard library: blanks around it and one leading '+' are allowed,
// a magnitude beyond the doubles reads as infinity, anything that is not wholly a number reads as 0. The
// host's own parser has fast paths; they must agree with this.
double ReferenceNumber(std::string_view t)
{
    const char* const blanks = " \t\n\v\f\r";
    const size_t first = t.find_first_not_of(blanks);
    t = first == std::string_view::npos ? std::string_view()
                                        : t.substr(first, t.find_last_not_of(blanks) - first + 1);
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || end != t.data() + t.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range))
        return 0.0;
    return ec == std::errc() ? value : std::strtod(std::string(t).c_str(), nullptr);
}

bool SameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the table row answers the look-up as FindElementIndex compares: case and blanks around the
// searched text do not count, and a text that is empty once trimmed names no row.
bool Matches(const ElementRecord& row, const char* symbol)
{
    String wanted = String(symbol).ToUpper();
    if (wanted.Trim() != maxon::OK) return false;
    return wanted.IsPopulated() && row.symbol.ToUpper() == wanted;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Every line, through one working record as the loader uses it.
    ElementRecord record;
    Int lines = 0;
    for (size_t start = 0; start < size;)
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = size;
        const std::string_view line = text.substr(start, end - start);
        ParseElementLine(host::MakeString(line), record);
        // The text after the last comma always sets the third radius.
        const size_t comma = line.rfind(',');
        const std::string_view last = comma == std::string_view::npos ? line : line.substr(comma + 1);
        if (!last.empty())
            fuzzhost::Check(SameNumber(record.radius3, ReferenceNumber(last)),
                            "numbers read as the standard reads them");
        ++lines;
        start = end + 1;
    }

    fuzzhost::WriteScratch("ptable.csv", data, size);
    ElementTable table;
    fuzzhost::Check(LoadElementTable(table, Filename(String(fuzzhost::ScratchDir().string().c_str()))),
                    "a table file that exists loads");
    // Two title lines, then at most one row per line.
    fuzzhost::Check(table.GetCount() <= (lines > 2 ? lines - 2 : 0), "no more rows than data lines");

    for (const char* symbol : kSymbols)
    {
        const Int32 index = FindElementIndex(String(symbol), table);
        fuzzhost::Check(index >= -1 && index < table.GetCount(), "an index inside the table");
        const Int32 end = index < 0 ? Int32(table.GetCount()) : index;
        for (Int32 i = 0; i < end; ++i)
            fuzzhost::Check(!Matches(table[i], symbol), "the first matching row is found");
        if (index >= 0)
            fuzzhost::Check(Matches(table[index], symbol), "the row found matches");
    }
    return 0;
}
