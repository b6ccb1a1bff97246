// The V3000 connection table of an MDL molfile.
#pragma once

#include "sdfreader.h"
#include "textfile.h"

// Reads the table that follows a counts line marked V3000: "M  V30" lines from BEGIN CTAB to END CTAB, with
// the ATOM block (index, type, x, y, z) and the BOND block (index, type, first atom, second atom). Appends
// the atoms whose type is an element of the table, and the bonds between atoms it appended; bonds name atoms
// by their index fields. A malformed table ends the reading where it turns malformed: what was read up to
// there is kept.
void ReadV3000Table(LineReader& line, const ElementTable& elements, AtomList& atoms, BondList& bonds,
                    AtomTally& tally);
