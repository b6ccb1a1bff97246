// The table of chemical elements read from ptable.csv.
#pragma once

#include "c4d.h"

#include <string_view>

// One data line of ptable.csv. The row index + 1 is the atomic number.
struct ElementRecord
{
    cinema::String symbol;
    maxon::Vector color;
    maxon::Float radius1 = 1.0;
    maxon::Float radius2 = 1.0;
    maxon::Float radius3 = 1.0;
};

using ElementTable = maxon::BaseArray<ElementRecord>;

// Overwrites in record the fields the line supplies; the text after the last comma always sets radius3.
maxon::Bool ParseElementLine(const cinema::String& line, ElementRecord& record);
maxon::Bool ParseElementLine(std::string_view line, ElementRecord& record);

// Row of the first element whose symbol matches, ignoring case and blanks around the searched text; -1.
maxon::Int32 FindElementIndex(const cinema::String& symbol, const ElementTable& table);

// Reads ptable.csv from the resource folder into table. False when the file cannot be opened (the table is
// then empty); true otherwise, whatever the file held.
maxon::Bool LoadElementTable(ElementTable& table, const cinema::Filename& resourceFolder);
