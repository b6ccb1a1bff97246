// Description layouts (.res): `CONTAINER Name { ... }` with its groups, parameters and their settings, read
// into the entries the attribute manager shows.
#pragma once

#include "resourcetables.h"

#include <map>
#include <string>
#include <vector>

namespace host::resource
{
// Reads the layout at c into out: ids from symbols (or the host's own), labels from labels (or the host's,
// or the symbol itself). Answers the container's symbol.
std::string ReadDescriptionLayout(Cursor& c, const SymbolMap& symbols,
                                  const std::map<std::string, std::string>& labels,
                                  std::vector<host::DescriptionEntry>& out);

// Whether the host defines the symbol itself, so a description may name it without declaring it.
bool IsHostSymbol(const std::string& name);
} // namespace host::resource
