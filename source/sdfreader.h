// Readers of molecule definition files.
#pragma once

#include "elementtable.h"

// One atom that was read and resolved against the element table.
struct AtomRecord
{
    maxon::Int32 elementIndex;
    maxon::Float x;
    maxon::Float y;
    maxon::Float z;
};

// One bond; the atom numbers are 1-based positions in the atom array.
struct BondRecord
{
    maxon::Int32 firstAtom;
    maxon::Int32 secondAtom;
    maxon::Int32 order; // 1 single, 2 double, 3 triple, 4 aromatic; others as the file gives them
};

using AtomList = maxon::BaseArray<AtomRecord>;
using BondList = maxon::BaseArray<BondRecord>;

// What a read met in the file's atom records: how many, and those of no element of the table (V3000 queries
// too), with their symbols, each once, in the order of the file.
struct AtomTally
{
    maxon::Int records = 0;
    maxon::Int unknown = 0;
    maxon::BaseArray<cinema::String> symbols;

    // Counts one record; symbol is its text, or empty text for a record of an element of the table.
    void Count(std::string_view symbol, maxon::Bool known);
};

// MDL molfile, V2000 connection table: a .mol file or the first record of an .sdf file.
class SdfReader
{
public:
    virtual ~SdfReader() = default;
    // Empties atoms and bonds, then fills them from the file. False (with a message box) when the file does
    // not exist or cannot be opened; true otherwise, whatever the file held. node receives the name of line 1.
    // tally, when given, counts the atom records read.
    maxon::Bool ReadSdf(cinema::BaseList2D* node, cinema::Filename fileName, const ElementTable& elements,
                        AtomList& atoms, BondList& bonds, AtomTally* tally = nullptr);
};

// Tripos mol2: recognised, not read.
class Mol2Reader
{
public:
    virtual ~Mol2Reader() = default;
    maxon::Bool ReadMol2(cinema::Filename fileName);
};
