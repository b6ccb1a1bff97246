// The element table reader: ParseElementLine on every line of the input, then the input as ptable.csv through
// LoadElementTable, and look-ups in the table it gave.
#include "elementtable.h"
#include "fuzzhost.h"

#include <string_view>

namespace
{
const char* const kSymbols[] = {"H", "c", " O ", "he", "Xx", "", "-", " \t", "RRGGBB"};

// Whether the table row answers the look-up as FindElementIndex compares: case and blanks around the
// searched text do not count.
bool Matches(const ElementRecord& row, const char* symbol)
{
    String wanted = String(symbol).ToUpper();
    wanted.Trim();
    return row.symbol.ToUpper() == wanted;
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
        ParseElementLine(String(text.substr(start, end - start)), record);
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
