#include "elementtable.h"

#include "textfile.h"

using namespace cinema;

namespace
{
// Colours are hexadecimal RRGGBB; bits above the 24 are ignored.
Vector ParseColor(std::string_view field)
{
    if (field.empty())
        return Vector(0.2, 0.2, 0.2);
    const Int64 rgb = textnumbers::HexToInt64(field);
    return Vector(Float((rgb >> 16) & 0xff) / 255.0, Float((rgb >> 8) & 0xff) / 255.0, Float(rgb & 0xff) / 255.0);
}

Float ParseRadius(std::string_view field)
{
    return field.empty() ? 1.0 : textnumbers::ToFloat(field);
}

Utf32Char UpperCase(Utf32Char c)
{
    return c >= 'a' && c <= 'z' ? Utf32Char(c - 'a' + 'A') : c;
}

// a equals upper when its letters are made upper case.
Bool EqualIgnoringCase(const String& a, const String& upper)
{
    const Int n = a.GetLength();
    if (n != upper.GetLength())
        return false;
    for (Int i = 0; i < n; ++i)
        if (UpperCase(a[i]) != upper[i])
            return false;
    return true;
}
} // namespace

Bool ParseElementLine(std::string_view line, ElementRecord& record)
{
    Int field = 0;
    size_t start = 0;
    for (size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start))
    {
        const std::string_view text = line.substr(start, comma - start);
        switch (field)
        {
            case 0:
                record.symbol = textnumbers::StringOf(text);
                break;
            case 1:
                record.color = ParseColor(text);
                break;
            case 2:
                record.radius1 = ParseRadius(text);
                break;
            case 3:
                record.radius2 = ParseRadius(text);
                break;
            default:
                break; // columns between the fourth and the last carry nothing we use
        }
        start = comma + 1;
        ++field;
    }
    if (start < line.size())
        record.radius3 = textnumbers::ToFloat(line.substr(start));
    return true;
}

Bool ParseElementLine(const String& line, ElementRecord& record)
{
    return ParseElementLine(std::string_view(textnumbers::CharsOf(line)), record);
}

Int32 FindElementIndex(const String& symbol, const ElementTable& table)
{
    String wanted = symbol.ToUpper();
    iferr (wanted.Trim())
        return -1; // no memory to compare with
    if (wanted.IsEmpty())
        return -1; // no text names no element, even where the table has a row without a symbol
    const Int count = table.GetCount() < 0x7fffffff ? table.GetCount() : 0x7fffffff;
    for (Int i = 0; i < count; ++i)
        if (EqualIgnoringCase(table[i].symbol, wanted))
            return Int32(i);
    return -1;
}

Bool LoadElementTable(ElementTable& table, const Filename& resourceFolder)
{
    table.Flush(); // first, so a failed load leaves the table empty
    // One working record serves every line, so fields a line leaves out repeat the line above.
    ElementRecord working;
    if (!resourceFolder.IsPopulated())
        return false;
    const Filename path = resourceFolder + Filename("ptable.csv");
    if (!GeFExist(path))
        return false;
    std::ifstream in;
    if (!OpenTextFile(path, in))
        return false;

    LineReader line(in);
    line.Next(); // column titles
    line.Next(); // units
    // An over-long line ends the reading: neither it nor anything after it is parsed.
    while (line.Next())
    {
        ParseElementLine(line.Field(0, line.Length()), working);
        table.Append(working) iferr_ignore("a refused growth drops this row; reading goes on");
    }
    return true;
}
