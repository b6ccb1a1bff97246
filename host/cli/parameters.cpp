// Parameter edits named on the command line.
#include "parameters.h"

#include "options.h"
#include "resource.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

namespace cli
{
bool ParameterTable::Load(const std::string& moduleFile, std::string* error)
{
    std::vector<host::DescriptionEntry> entries;
    // The resource folder sits beside the module file: a module at /a/b/mod.so reads /a/b/res, and
    // the name table goes straight into ids.
    const std::string res = (std::filesystem::path(moduleFile).parent_path() / "res").string();
    if (!host::LoadDescriptionResource(Filename(res.c_str()), "oxtessary", entries, &ids, error))
        return false;
    for (const auto& e : entries)
    {
        // Only the first level of each entry's id is kept; a later entry with the same first id
        // overwrites an earlier one's type and settings.
        types[e.id[0].id] = e.id[0].dtype;
        settings[e.id[0].id] = e.settings;
    }
    return true;
}

Int32 ParameterTable::Resolve(const std::string& name) const
{
    // Text starting with a digit is tried as a numeric id first; if the conversion reports an
    // error, it falls through to the name lookup and fails there unless it is a known name.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
    {
        Bool error = true;
        const Int32 id = host::CStringToInt32(name.data(), Int(name.size()), &error);
        if (!error)
            return id;
    }
    auto it = ids.find(name);
    // rfind at position 0 tests for the prefix, so names of the table without OXTESSARY_ are
    // refused as well as unknown ones.
    if (it == ids.end() || it->first.rfind("OXTESSARY_", 0) != 0)
        throw UsageError{"unknown parameter " + name};
    return it->second;
}

const BaseContainer* ParameterTable::SettingsOf(Int32 id) const
{
    const auto it = settings.find(id);
    return it != settings.end() ? &it->second : nullptr;
}

Int32 ParameterTable::TypeOf(Int32 id) const
{
    const auto it = types.find(id);
    return it != types.end() ? it->second : 0;
}

GeData ParseValue(Int32 id, Int32 dtype, const std::string& text)
{
    const std::string what = "value '" + text + "' for parameter " + std::to_string(id);
    // The checks run in a fixed order: true/false, then any text with a comma as a colour, then
    // strings and filenames, then numbers.
    if (text == "true" || text == "false")
    {
        if (dtype != 0 && dtype != DTYPE_BOOL)
            throw UsageError{what + " is not a boolean parameter"};
        return host::BoolData(text == "true");
    }
    if (text.find(',') != std::string::npos)
    {
        auto color = ParseColor(text);
        if (!color)
            throw UsageError{what + ": not a colour r,g,b"};
        return GeData(*color);
    }
    if (dtype == DTYPE_FILENAME || dtype == DTYPE_STRING)
        return dtype == DTYPE_FILENAME ? GeData(Filename(text.c_str())) : GeData(String(text.c_str()));
    auto number = ParseNumber(text);
    if (!number)
        throw UsageError{what + ": not a number, true/false or r,g,b"};
    if (dtype == DTYPE_REAL)
        return GeData(*number);
    // The integer reading settles the kind: "2" gives true for a boolean and 2 for a long or
    // unknown type, while "2.5" fails for a long or boolean but stays a float for an unknown type.
    Bool error = true;
    const Int32 i = host::CStringToInt32(text.data(), Int(text.size()), &error);
    if (!error)
        return dtype == DTYPE_BOOL ? host::BoolData(i != 0) : GeData(i);
    if (dtype == DTYPE_LONG || dtype == DTYPE_BOOL)
        throw UsageError{what + ": an integer is needed"};
    return GeData(*number);
}
namespace
{
std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::string CycleLabel(const BaseContainer* settings, const GeData& value)
{
    const BaseContainer* cycle = settings != nullptr ? settings->GetContainerInstance(DESC_CYCLE) : nullptr;
    // Only an integer value can name a cycle entry; anything else gets empty text, as does a value
    // the cycle lacks.
    if (cycle == nullptr || value.GetType() != DA_LONG)
        return {};
    const GeData* label = cycle->GetDataPointer(value.GetInt32());
    return label != nullptr ? std::string(host::TextOf(label->GetString())) : std::string();
}

GeData ParseEntryValue(Int32 id, Int32 dtype, const BaseContainer* settings,
                       const std::map<std::string, Int32>& symbols, const std::string& name, const std::string& text)
{
    const BaseContainer* cycle = settings != nullptr ? settings->GetContainerInstance(DESC_CYCLE) : nullptr;
    // Text that reads as a number skips the labels, so a number is taken as the value id and not
    // as a label.
    if (cycle == nullptr || ParseNumber(text))
        return ParseValue(id, dtype, text);
    std::string known;
    for (Int32 i = 0; i < cycle->GetCount(); ++i)
    {
        const Int32 value = cycle->GetIndexId(i);
        const std::string label(host::TextOf(cycle->GetIndexData(i).GetString()));
        // Labels match without regard to case, so "linear" picks "Linear".
        if (Lower(label) == Lower(text))
            return GeData(value);
        known += (known.empty() ? "" : ", ") + label;
    }
    // The value's symbol, as the description's header names it: NAME_ and more, with a value of the cycle.
    const auto symbol = symbols.find(text);
    // A symbol counts only with the parameter's name and an underscore as its prefix and a value
    // the cycle holds.
    if (symbol != symbols.end() && text.rfind(name + "_", 0) == 0 && cycle->GetDataPointer(symbol->second))
        return GeData(symbol->second);
    throw UsageError{"'" + text + "' is none of the choices of " + name + ": " + known};
}

GeData ClampToRange(const GeData& value, const BaseContainer* settings, bool* clamped)
{
    *clamped = false;
    if (settings == nullptr || (value.GetType() != DA_LONG && value.GetType() != DA_REAL))
        return value;
    const bool isLong = value.GetType() == DA_LONG;
    // Both kinds are compared as Float against the limits; a clamped long is cut back to Int32, so
    // a maximum of 10.7 gives 10.
    Float v = isLong ? Float(value.GetInt32()) : value.GetFloat();
    if (std::isnan(v))
        return value;
    if (const GeData* min = settings->GetDataPointer(DESC_MIN); min != nullptr && v < min->GetFloat())
        v = min->GetFloat(), *clamped = true;
    if (const GeData* max = settings->GetDataPointer(DESC_MAX); max != nullptr && v > max->GetFloat())
        v = max->GetFloat(), *clamped = true;
    // An unmoved value is returned as given, so a long keeps its exact integer.
    if (!*clamped)
        return value;
    return isLong ? GeData(Int32(v)) : GeData(v);
}
} // namespace cli
