#include "elementtable.h"

#include "textfile.h"

namespace
{
// Colours are hexadecimal RRGGBB; bits above the 24 are ignored.
Vector ParseColor(const String& field)
{
    if (field.IsEmpty())
        return Vector(0.2, 0.2, 0.2);
    const Int64 rgb = (String("0x") + field).ToInt64();
    return Vector(Float((rgb >> 16) & 0xff) / 255.0, Float((rgb >> 8) & 0xff) / 255.0, Float(rgb & 0xff) / 255.0);
}

Float ParseRadius(const String& field)
{
    return field.IsEmpty() ? 1.0 : field.ToFloat();
}

Bool EqualIgnoringCase(std::string_view a, std::string_view upper)
{
    if (a.size() != upper.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        Char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = Char(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}
} // namespace

Bool ParseElementLine(String line, ElementRecord& record)
{
    const Int n = line.GetLength();
    Int field = 0;
    Int start = 0;
    Int comma = 0;
    while (line.FindFirst(',', &comma, start))
    {
        const String text = line.SubStr(start, comma - start);
        switch (field)
        {
            case 0:
                record.symbol = text;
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
    if (start < n)
        record.radius3 = line.SubStr(start, n - start).ToFloat();
    return true;
}

Int32 FindElementIndex(String symbol, const ElementTable& table)
{
    symbol = symbol.ToUpper();
    symbol.Trim();
    const Int count = table.GetCount() < 0x7fffffff ? table.GetCount() : 0x7fffffff;
    const std::string_view wanted = symbol.View();
    for (Int i = 0; i < count; ++i)
        if (EqualIgnoringCase(table[i].symbol.View(), wanted))
            return Int32(i);
    return -1;
}

Bool LoadElementTable(ElementTable& table, const Filename& resourceFolder)
{
    table.Flush(); // first, so a failed load leaves the table empty
    // One working record serves every line, so fields a line leaves out repeat the line above.
    ElementRecord working;
    if (resourceFolder.IsEmpty())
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
        ParseElementLine(String(line.Text(), line.Length()), working);
        table.Append(working); // a refused growth drops this row; reading goes on
    }
    return true;
}
