// What the command line prints about a scene: the generated hierarchy as a tree, the parameters as the
// attribute manager shows them, the --json document, and the counts of the summary line.
#pragma once

#include "c4d.h"

#include <ostream>
#include <string>

namespace cli
{
using namespace cinema;

// One line per object, indented by depth: its kind and its name.
void PrintTree(std::ostream& out, const BaseObject* op, int depth = 0);

// A parameter's value as --describe prints it: numbers in their shortest form, colours r,g,b, links by name.
std::string FormatValue(const GeData& d, const BaseDocument* doc);

// Groups in brackets, then each parameter as label (id) = value (a cycle's label with its number beside it),
// marked when disabled.
void Describe(std::ostream& out, BaseObject* op, const BaseDocument* doc);

// {"name": ..., "messages": [...], "console": [...], "cache": <the dump of cache, or null>}
std::string JsonDocument(const BaseObject* op, const BaseObject* cache, const BaseDocument* doc);

struct BuildCounts
{
    Int64 atoms = 0, bonds = 0, objects = 0;
};
// Atoms (spheres that are not nuclei) and bonds (sweeps) directly below the cache root, a multi-instance object
// counting as its reference times its instances, and every object.
BuildCounts CountBuilt(const BaseObject* cache);
} // namespace cli
