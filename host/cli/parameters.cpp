// Parameter edits named on the command line.
#include "parameters.h"

#include "options.h"
#include "resource.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace cli
{
bool ParameterTable::Load(const std::string& moduleFile, std::string* error)
{
    std::vector<host::DescriptionEntry> entries;
    const std::string res = (std::filesystem::path(moduleFile).parent_path() / "res").string();
    if (!host::LoadDescriptionResource(Filename(res.c_str()), "oxtessary", entries, &ids, error))
        return false;
    for (const auto& e : entries)
        types[e.id[0].id] = e.id[0].dtype;
    return true;
}

Int32 ParameterTable::Resolve(const std::string& name) const
{
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
    {
        Bool error = true;
        const Int32 id = host::CStringToInt32(name.data(), Int(name.size()), &error);
        if (!error)
            return id;
    }
    auto it = ids.find(name);
    if (it == ids.end() || it->first.rfind("OXTESSARY_", 0) != 0)
        throw UsageError{"unknown parameter " + name};
    return it->second;
}

Int32 ParameterTable::TypeOf(Int32 id) const
{
    const auto it = types.find(id);
    return it != types.end() ? it->second : 0;
}

GeData ParseValue(Int32 id, Int32 dtype, const std::string& text)
{
    const std::string what = "value '" + text + "' for parameter " + std::to_string(id);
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
    Bool error = true;
    const Int32 i = host::CStringToInt32(text.data(), Int(text.size()), &error);
    if (!error)
        return dtype == DTYPE_BOOL ? host::BoolData(i != 0) : GeData(i);
    if (dtype == DTYPE_LONG || dtype == DTYPE_BOOL)
        throw UsageError{what + ": an integer is needed"};
    return GeData(*number);
}
} // namespace cli
