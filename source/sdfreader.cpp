#include "sdfreader.h"

#include "atomnumbers.h"
#include "ctabv3000.h"
#include "notify.h"
#include "symbolcache.h"
#include "textfile.h"
#include "textnumbers.h"

using namespace cinema;

namespace
{
// The counts line names the connection table's version at its end: "V2000" or "V3000".
Bool IsV3000(std::string_view counts)
{
    while (!counts.empty() && (counts.back() == ' ' || counts.back() == '\t'))
        counts.remove_suffix(1);
    return counts.size() >= 5 && counts.substr(counts.size() - 5) == "V3000";
}

// V2000: the counts line gives the number of atom lines in columns 0-2 and of bond lines in 3-5; bonds name
// atoms by their line's position.
void ReadV2000Table(LineReader& line, const ElementTable& elements, AtomList& atoms, BondList& bonds,
                    AtomTally& tally)
{
    const Int32 atomCount = line.Int32Field(0, 3);
    const Int32 bondCount = line.Int32Field(3, 3);
    AtomNumbers numbers;
    SymbolCache symbols;
    for (Int32 i = 1; i <= atomCount; ++i)
    {
        line.Next();
        const Int32 index = symbols.Find(line.Field(30, 3), elements);
        tally.Count(line.Field(30, 3), index >= 0);
        if (!numbers.Add(i) || index < 0)
            continue; // no room to name it, or not an element of the table: the atom is left out
        iferr (atoms.Append(AtomRecord{index, line.FloatField(0, 10), line.FloatField(10, 10),
                                       line.FloatField(20, 10)}))
            continue; // no room: the atom is left out, as are the bonds to it
        numbers.HoldLast(Int32(atoms.GetCount()));
    }
    // A bond naming a left-out atom, or no atom of the block, is left out.
    for (Int32 i = 0; i < bondCount; ++i)
    {
        line.Next();
        const Int32 a = line.Int32Field(0, 3);
        const Int32 b = line.Int32Field(3, 3);
        const Int32 order = line.Int32Field(6, 3);
        const Int32 heldA = numbers.Held(a);
        const Int32 heldB = numbers.Held(b);
        if (heldA > 0 && heldB > 0)
            bonds.Append(BondRecord{heldA, heldB, order}) iferr_ignore("a bond that does not fit is left out");
    }
}
} // namespace

void AtomTally::Count(std::string_view symbol, Bool known)
{
    ++records;
    if (known)
        return;
    ++unknown;
    const std::string_view trimmed = textnumbers::Trimmed(symbol);
    const String shown = trimmed.empty() ? String("(blank)") : textnumbers::StringOf(trimmed);
    for (const String& seen : symbols)
        if (seen == shown)
            return;
    symbols.Append(shown) iferr_ignore("a symbol that does not fit is not named");
}

Bool SdfReader::ReadSdf(BaseList2D* node, Filename fileName, const ElementTable& elements, AtomList& atoms,
                        BondList& bonds, AtomTally* tally)
{
    AtomTally unused;
    AtomTally& counted = tally != nullptr ? *tally : unused;
    // Emptied before any check, so a failed read leaves no molecule behind.
    atoms.Flush();
    bonds.Flush();

    if (!GeFExist(fileName))
    {
        ShowMessage(String("The .sdf file specified does not exist."));
        return false;
    }
    std::ifstream in;
    if (!OpenTextFile(fileName, in))
    {
        ShowMessage(String("Failed to open the .sdf file."));
        return false;
    }

    LineReader line(in);
    // Header block: name, program line, comment line.
    line.Next();
    if (line.Length() > 0 && node != nullptr)
        node->SetName(line.Line(), true);
    line.Next();
    line.Next();

    // Counts line: aaabbb... (atoms in columns 0-2, bonds in 3-5), the version at its end.
    line.Next();
    const std::string_view counts = line.Field(0, line.Length());
    if (IsV3000(counts))
        ReadV3000Table(line, elements, atoms, bonds, counted);
    else if (textnumbers::Trimmed(counts).size() >= 6)
        ReadV2000Table(line, elements, atoms, bonds, counted);
    // Nothing after the bond block is read: properties, data items and further records of an SD file.
    in.close();
    return true;
}

Bool Mol2Reader::ReadMol2(Filename)
{
    return false;
}
