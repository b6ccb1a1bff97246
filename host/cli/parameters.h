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
    std::map<Int32, BaseContainer> settings; // each parameter's entry settings

    bool Load(const std::string& moduleFile, std::string* error);
    // An OXTESSARY_ name or a numeric id; throws UsageError for other names.
    Int32 Resolve(const std::string& name) const;
    // The parameter's DTYPE_, or 0 when the description does not list it.
    Int32 TypeOf(Int32 id) const;
    // The parameter's entry settings in the static description, or nullptr.
    const BaseContainer* SettingsOf(Int32 id) const;
};

// The text as a value for the parameter of that type (0: unknown, read by its form); throws UsageError when
// the text does not fit.
GeData ParseValue(Int32 id, Int32 dtype, const std::string& text);

// The text as a value for the parameter as the description shows it (settings: its entry's, or nullptr): a
// cycle takes one of its labels or the symbol of one of its values (from symbols) as well as a number; anything
// else as ParseValue reads it. An unknown label lists the known ones.
GeData ParseEntryValue(Int32 id, Int32 dtype, const BaseContainer* settings,
                       const std::map<std::string, Int32>& symbols, const std::string& name, const std::string& text);

// A number kept within the description's DESC_MIN and DESC_MAX, as the attribute manager keeps what a user
// enters; *clamped tells whether it had to be moved.
GeData ClampToRange(const GeData& value, const BaseContainer* settings, bool* clamped);

// The label a cycle shows for value, or empty text when it is no cycle or shows no such value.
std::string CycleLabel(const BaseContainer* settings, const GeData& value);
} // namespace cli
