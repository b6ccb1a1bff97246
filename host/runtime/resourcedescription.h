// Description layouts (.res): `CONTAINER Name { ... }` with what it includes, its groups, parameters and their
// settings, read into the entries the attribute manager shows.
#pragma once

#include "resourcebases.h"
#include "resourcetables.h"

#include <functional>
#include <string>
#include <vector>

namespace host::resource
{
// A description once read: its entries (those of what it includes where it includes them), and every symbol
// it knows, its header's and those of the descriptions it includes.
struct Layout
{
    std::vector<host::DescriptionEntry> entries;
    SymbolMap symbols;
};

// `INCLUDE name`: the named description's layout, or a failure naming the line of `at`.
using IncludeLoader = std::function<Layout(const std::string& name, const Token& at)>;

struct LayoutSource
{
    const SymbolMap& header;   // the description's own header
    const StringTable& labels; // its string table
    IncludeLoader include;
};

struct ContainerName
{
    std::string name;
    int line = 0;
};

// Reads the layout at c into out, and answers the container's name.
ContainerName ReadDescriptionLayout(Cursor& c, const LayoutSource& source, Layout& out);

// A host description as the stand-in knows it: the groups it opens to includers and its symbols, after what it
// includes itself (loaded through include, failures naming the line of at).
Layout HostLayout(const HostDescription& description, const Token& at, const IncludeLoader& include);
} // namespace host::resource
