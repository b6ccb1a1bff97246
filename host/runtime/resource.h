// Reading a module's resource folder in the host's resource syntax.
#pragma once

#include "host.h"

#include <map>
#include <string>
#include <vector>

namespace host
{
using namespace cinema;

// The global string table: ids from res/c4d_symbols.h (an enum of NAME = number), texts from
// res/strings_en-US/c4d_strings.str (STRINGTABLE { NAME "text"; ... }). A folder without that table has no
// strings.
bool LoadStringTable(const Filename& resFolder, std::map<Int32, String>& strings, std::string* error);

// The description `name` (files found without regard to case): ids from res/description/<name>.h, layout
// from res/description/<name>.res, labels from res/strings_en-US/description/<name>.str, with the descriptions
// it INCLUDEs (the host's, or others of the folder) merged in. Each entry carries the id DescLevel(id, dtype),
// its settings (DESC_NAME, DESC_SHORT_NAME, DESC_CYCLE, DESC_MIN, DESC_ANIMATE, ...), and its parent group.
// symbols, when given, receives every name of the description's own header with its id.
bool LoadDescriptionResource(const Filename& resFolder, const std::string& name,
                             std::vector<host::DescriptionEntry>& entries, std::map<std::string, Int32>* symbols,
                             std::string* error);
} // namespace host
