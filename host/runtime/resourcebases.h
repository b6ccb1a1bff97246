// What the host knows before any module's resource is read: its own descriptions that a module's description
// may INCLUDE, the node types ACCEPT and REFUSE may name, and the custom interfaces CUSTOMGUI may name.
#pragma once

#include "host.h"

#include <optional>
#include <span>
#include <string_view>

namespace host::resource
{
using namespace cinema;

// A symbol a host description makes known to the descriptions that include it. A group that includers add to
// carries the label the stand-in shows, and its parent group when it sits inside another of the same base.
struct BaseSymbol
{
    const char* name;
    Int32 id;
    const char* groupLabel = nullptr; // set for the groups the description opens to includers
    const char* parent = nullptr;     // that group's parent, a group of this description or one it includes
};

struct HostDescription
{
    const char* name;
    std::span<const char* const> includes;
    std::span<const BaseSymbol> symbols;
};

// The host description of that name (compared without regard to case, as the host looks names up), or nullptr.
const HostDescription* FindHostDescription(std::string_view name);

// The id of a node type by its symbol (Obase, Osky, ...), as ACCEPT and REFUSE name them.
std::optional<Int32> FindNodeType(std::string_view name);

// The id of a custom interface by its resource word (REALSLIDER, ...), as CUSTOMGUI names it.
std::optional<Int32> FindCustomGui(std::string_view name);

// Names of descriptions and their files compare without regard to case (ASCII).
bool SameName(std::string_view a, std::string_view b);
} // namespace host::resource
