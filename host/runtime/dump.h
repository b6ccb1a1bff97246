// The scene dump as JSON values, for callers that put it into a larger document (the command line's --json).
// host.h's DumpObject is the same dump written out.
#pragma once

#include "c4d.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{
using namespace cinema;

// Keys stay in the order they were added, which is the order the dump documents.
using Json = nlohmann::ordered_json;

// One object and everything below it (see the README's dump format); null for nullptr.
Json ObjectJson(const BaseObject* op, const BaseDocument* doc);

// Writes a value in the dump's layout: objects of the hierarchy (those with "children") one key per line,
// indented by `indent` spaces a level (0: all on one line), everything else on one line with ", " and ": ".
// Floats come out in the shortest form that reads back to the same double, always with a fraction or an
// exponent; text that is not UTF-8 gets U+FFFD in place of the broken bytes.
std::string WriteJson(const Json& value, int indent = 2);
} // namespace host
