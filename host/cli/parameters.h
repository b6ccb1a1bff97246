// Parameter edits named on the command line: names resolved against the module's description, texts read as
// the value the parameter takes.
#pragma once

#include "c4d.h"

#include <map>
#include <string>

namespace cli
{
using namespace cinema;

// The description's parameters by name and id, read from the module's resource folder as the host reads it.
struct ParameterTable
{
    std::map<std::string, Int32> ids;
    std::map<Int32, Int32> types;

    bool Load(const std::string& moduleFile, std::string* error);
    // An OXTESSARY_ name or a numeric id; throws UsageError for other names.
    Int32 Resolve(const std::string& name) const;
    // The parameter's DTYPE_, or 0 when the description does not list it.
    Int32 TypeOf(Int32 id) const;
};

// The text as a value for the parameter of that type (0: unknown, read by its form); throws UsageError when
// the text does not fit.
GeData ParseValue(Int32 id, Int32 dtype, const std::string& text);
} // namespace cli
