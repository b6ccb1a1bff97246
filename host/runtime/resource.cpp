// Reading a module's resource folder: the global string table, and descriptions from their header, layout
// and string table.
#include "resource.h"

#include "resourcedescription.h"
#include "resourcetables.h"

#include <utility>

namespace host
{
using namespace resource;

namespace
{
const char* const kLanguageFolder = "strings_en-US";
} // namespace

bool LoadStringTable(const Filename& resFolder, std::map<Int32, String>& strings, std::string* error)
{
    return CatchResourceErrors(
        error, "reading the string table failed",
        [&]
        {
            const SymbolMap symbols = ReadHeader(resFolder + Filename("c4d_symbols.h"));
            Cursor c = OpenFile(resFolder + Filename(kLanguageFolder) + Filename("c4d_strings.str"), false);
            const StringTable table =
                ReadStringTable(c, [&](const std::string& s) { return symbols.find(s) != symbols.end(); });
            std::map<Int32, String> result;
            for (const auto& [symbol, text] : table.texts)
                if (!result.emplace(symbols.at(symbol), host::MakeString(std::string_view(text))).second)
                    throw ResourceError(c.Path() + ": two strings share the id of '" + symbol + "'");
            strings = std::move(result);
        });
}

bool LoadDescriptionResource(const Filename& resFolder, const std::string& name,
                             std::vector<host::DescriptionEntry>& entries, std::map<std::string, Int32>* symbols,
                             std::string* error)
{
    return CatchResourceErrors(
        error, "reading the description failed",
        [&]
        {
            if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                name == "." || name == "..")
                throw ResourceError("'" + name + "' is not a description name");
            const Filename descFolder = resFolder + Filename("description");
            const SymbolMap header = ReadHeader(descFolder + Filename(host::MakeString(std::string_view(name + ".h"))));

            Cursor strCursor = OpenFile(resFolder + Filename(kLanguageFolder) + Filename("description") +
                                            Filename(host::MakeString(std::string_view(name + ".str"))),
                                        false);
            const auto known = [&](const std::string& s)
            { return header.find(s) != header.end() || IsHostSymbol(s); };
            const StringTable labels = ReadStringTable(strCursor, known);

            Cursor resCursor =
                OpenFile(descFolder + Filename(host::MakeString(std::string_view(name + ".res"))), false);
            std::vector<host::DescriptionEntry> result;
            const std::string container = ReadDescriptionLayout(resCursor, header, labels.texts, result);
            if (!labels.name.empty() && labels.name != container)
                throw ResourceError(strCursor.Path() + ":" + std::to_string(labels.nameLine) +
                                    ": the table '" + labels.name + "' does not belong to the description '" +
                                    container + "'");

            entries = std::move(result);
            if (symbols != nullptr)
                *symbols = header;
        });
}
} // namespace host
