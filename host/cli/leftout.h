// What the command line can tell about the atoms of a molfile that the molecule object leaves out. The host
// does not see into the module, so it reads the file's connection table itself, as the module reads it (a
// .mol file or the first record of an .sdf file, V2000 or V3000), looks the symbols up in the element table of
// the module's resource folder and places the coordinates at the object's scale.
#pragma once

#include "c4d.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli
{
using namespace cinema;

struct LeftOutAtoms
{
    Int64 atoms = 0;                  // atom records read from the table
    Int64 unknown = 0;                // no element of the table by that symbol (V3000 queries and lists too)
    std::vector<std::string> symbols; // those symbols, each once, in the order of the file
    Int64 unplaceable = 0;            // coordinates that are not finite numbers, or are not once scaled
};

// The element symbols of ptable.csv in the module's resource folder, in upper case; empty when it cannot be read.
std::set<std::string> ElementSymbols(const std::string& moduleFile);

// The atoms of the file, counted; nullopt when the file is none the object reads as a molfile, or cannot be
// opened. A table that ends early or turns malformed counts the atoms read up to there, as the module reads it.
std::optional<LeftOutAtoms> CountLeftOutAtoms(const std::string& file, const std::set<std::string>& symbols,
                                              Float scale);

// One line saying how many atoms were left out and why, after "NAME: "; empty when none was.
std::string LeftOutText(const LeftOutAtoms& atoms, Float scale);
} // namespace cli
