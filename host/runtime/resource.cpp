// Reading a module's resource folder: the global string table, and descriptions from their header, layout
// and string table, with the descriptions they include.
#include "resource.h"

#include "resourcedescription.h"
#include "resourcetables.h"

#include <filesystem>
#include <utility>

namespace host
{
using namespace resource;

namespace
{
const char* const kLanguageFolder = "strings_en-US";
// Descriptions including descriptions: deeper than this is a loop the names did not show.
constexpr size_t kMaxIncludeDepth = 16;

std::string PathOf(const Filename& fn)
{
    return std::string(host::TextOf(fn.GetString()));
}

// The file of that name in folder, found as the host finds resource files: without regard to case (the vendor
// registers "Oatom" for oatom.res). An exact match wins; two that differ only in case are refused. When none
// matches, the path as named, so the failure to open it names it.
Filename FindFile(const Filename& folder, const std::string& name)
{
    const std::filesystem::path dir(PathOf(folder));
    std::error_code ec;
    if (std::filesystem::exists(dir / name, ec))
        return folder + Filename(host::MakeString(std::string_view(name)));
    std::string found;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string candidate = it->path().filename().string();
        if (!SameName(candidate, name))
            continue;
        if (!found.empty())
            throw ResourceError((dir / name).string() + ": both " + found + " and " + candidate + " match");
        found = candidate;
    }
    return folder + Filename(host::MakeString(std::string_view(found.empty() ? name : found)));
}

bool IsDescriptionName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// An entry of a stack for as long as it is in scope, also when a failure leaves it.
class Open
{
public:
    Open(std::vector<std::string>& stack, const std::string& entry) : _stack(stack)
    {
        _stack.push_back(entry);
    }
    ~Open() { _stack.pop_back(); }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;

private:
    std::vector<std::string>& _stack;
};

class DescriptionLoader
{
public:
    explicit DescriptionLoader(const Filename& resFolder) : _res(resFolder) {}

    // The description `name` of the module's folder, with what it includes; header receives its own symbols.
    Layout Load(const std::string& name, SymbolMap* header)
    {
        if (!IsDescriptionName(name))
            throw ResourceError("'" + name + "' is not a description name");
        const Filename descFolder = _res + Filename("description");
        SymbolMap own = ReadHeader(FindFile(descFolder, name + ".h"));

        Cursor strCursor = OpenFile(
            FindFile(_res + Filename(kLanguageFolder) + Filename("description"), name + ".str"), false);
        const StringTable labels = ReadStringTable(strCursor, 2);

        Cursor resCursor = OpenFile(FindFile(descFolder, name + ".res"), false);
        Layout layout;
        const LayoutSource source{own, labels,
                                  [this](const std::string& n, const Token& at) { return Include(n, at); }};
        const Open open(_stack, name);
        const Open file(_files, resCursor.Path());
        const ContainerName container = ReadDescriptionLayout(resCursor, source, layout);

        if (!SameName(container.name, name))
            throw ResourceError(resCursor.Path() + ":" + std::to_string(container.line) +
                                ": the container '" + container.name + "' is not the description '" + name +
                                "'");
        if (!labels.name.empty() && !SameName(labels.name, container.name))
            throw ResourceError(strCursor.Path() + ":" + std::to_string(labels.nameLine) + ": the table '" +
                                labels.name + "' does not belong to the description '" + container.name +
                                "'");
        // The table labels the description itself (by its container's name) and any symbol it knows.
        CheckStringSymbols(strCursor.Path(), labels,
                           [&](const std::string& s)
                           { return SameName(s, container.name) || layout.symbols.count(s) != 0; });
        if (header != nullptr)
            *header = std::move(own);
        return layout;
    }

private:
    // `INCLUDE name`: one of the host's descriptions, else another description of the module's folder.
    Layout Include(const std::string& name, const Token& at)
    {
        for (const std::string& open : _stack)
            if (SameName(open, name))
                throw ResourceError(Where(at) + "'" + name + "' includes itself");
        if (_stack.size() >= kMaxIncludeDepth)
            throw ResourceError(Where(at) + "descriptions are included too deeply");
        if (const HostDescription* base = FindHostDescription(name))
        {
            const Open open(_stack, name);
            return HostLayout(*base, at,
                              [this](const std::string& n, const Token& t) { return Include(n, t); });
        }
        std::error_code ec;
        if (!IsDescriptionName(name) ||
            !std::filesystem::exists(PathOf(FindFile(_res + Filename("description"), name + ".res")), ec))
            throw ResourceError(Where(at) + "INCLUDE of an unknown description '" + name + "'");
        try
        {
            return Load(name, nullptr);
        }
        catch (const ResourceError& e)
        {
            throw ResourceError(Where(at) + "in the description '" + name + "' it includes: " + e.what());
        }
    }

    // The including file and line: the innermost of the module's descriptions being read.
    std::string Where(const Token& at) const
    {
        return (_files.empty() ? std::string() : _files.back()) + ":" + std::to_string(at.line) + ": ";
    }

    Filename _res;
    std::vector<std::string> _stack; // descriptions being read (the host's included), outermost first
    std::vector<std::string> _files; // the files of the module's among them
};
} // namespace

bool LoadStringTable(const Filename& resFolder, std::map<Int32, String>& strings, std::string* error)
{
    return CatchResourceErrors(
        error, "reading the string table failed",
        [&]
        {
            std::map<Int32, String> result;
            const Filename strFile = resFolder + Filename(kLanguageFolder) + Filename("c4d_strings.str");
            std::error_code ec;
            // A module may have no strings of its own (a res folder with descriptions only, or none at all).
            if (std::filesystem::exists(PathOf(strFile), ec))
            {
                const SymbolMap symbols = ReadHeader(resFolder + Filename("c4d_symbols.h"));
                Cursor c = OpenFile(strFile, false);
                const StringTable table = ReadStringTable(c, 1);
                CheckStringSymbols(c.Path(), table,
                                   [&](const std::string& s) { return symbols.count(s) != 0; });
                for (const auto& [symbol, entry] : table.texts)
                    if (!result.emplace(symbols.at(symbol), host::MakeString(std::string_view(entry.text)))
                             .second)
                        throw ResourceError(c.Path() + ":" + std::to_string(entry.line) +
                                            ": two strings share the id of '" + symbol + "'");
            }
            strings = std::move(result);
        });
}

bool LoadDescriptionResource(const Filename& resFolder, const std::string& name,
                             std::vector<host::DescriptionEntry>& entries,
                             std::map<std::string, Int32>* symbols, std::string* error)
{
    return CatchResourceErrors(error, "reading the description failed",
                               [&]
                               {
                                   SymbolMap header;
                                   Layout layout = DescriptionLoader(resFolder).Load(name, &header);
                                   entries = std::move(layout.entries);
                                   if (symbols != nullptr)
                                       *symbols = std::move(header);
                               });
}
} // namespace host
