// The table of chemical elements read from ptable.csv.
#pragma once

#include "c4d.h"

#include <string_view>

// One data line of ptable.csv. The row index + 1 is the atomic number.
struct ElementRecord
{
    String symbol;
    Vector color;
    Float radius1 = 1.0;
    Float radius2 = 1.0;
    Float radius3 = 1.0;
};

using ElementTable = maxon::BaseArray<ElementRecord>;

// Overwrites in record the fields the line supplies; the text after the last comma always sets radius3.
Bool ParseElementLine(const String& line, ElementRecord& record);
Bool ParseElementLine(std::string_view line, ElementRecord& record);

// Row of the first element whose symbol matches, ignoring case and blanks around the searched text; -1.
Int32 FindElementIndex(const String& symbol, const ElementTable& table);

// Reads ptable.csv from the resource folder into table. False when the file cannot be opened (the table is
// then empty); true otherwise, whatever the file held.
Bool LoadElementTable(ElementTable& table, const Filename& resourceFolder);
