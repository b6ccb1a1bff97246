#include "sdfreader.h"

#include "textfile.h"

namespace
{
constexpr Int32 kMaxAtoms = 999; // the counts line gives the atom count in three columns

// The element index of each symbol field seen in this file: molecules repeat a handful of elements, and the
// lookup depends on nothing but the field's text and the table, which stays the same during a read.
class SymbolCache
{
public:
    Int32 Find(std::string_view field, const ElementTable& elements)
    {
        for (Int i = 0; i < _count; ++i)
            if (std::string_view(_entries[i].text, size_t(_entries[i].length)) == field)
                return _entries[i].index;
        String symbol;
        symbol.SetCString(field.data(), Int(field.size()));
        const Int32 index = FindElementIndex(symbol, elements);
        Entry& slot = _entries[_count < kSize ? _count++ : (_next++ % kSize)];
        slot.length = Int(field.size() < sizeof slot.text ? field.size() : sizeof slot.text);
        field.copy(slot.text, size_t(slot.length));
        slot.index = index;
        return index;
    }

private:
    static constexpr Int kSize = 8;
    struct Entry
    {
        Char text[3] = {}; // the symbol field is three columns wide
        Int length = 0;
        Int32 index = -1;
    };
    Entry _entries[kSize];
    Int _count = 0;
    Int _next = 0;
};
} // namespace

Bool SdfReader::ReadSdf(BaseList2D* node, Filename fileName, const ElementTable& elements, AtomArray& atoms,
                        BondArray& bonds)
{
    // Emptied before any check, so a failed read leaves no molecule behind.
    atoms.Flush();
    bonds.Flush();

    if (!GeFExist(fileName))
    {
        MessageDialog(String("The .sdf file specified does not exist."));
        return false;
    }
    std::ifstream in;
    if (!OpenTextFile(fileName, in))
    {
        MessageDialog(String("Failed to open the .sdf file."));
        return false;
    }

    LineReader line(in);
    // Header block: name, program line, comment line.
    line.Next();
    if (line.Length() > 0 && node != nullptr)
        node->SetName(line.Line(), true);
    line.Next();
    line.Next();

    // Counts line: aaabbb... (atoms in columns 0-2, bonds in 3-5).
    line.Next();
    const std::string_view counts = line.Field(0, line.Length());
    size_t first = counts.find_first_not_of(" \t\r\n\v\f");
    size_t last = counts.find_last_not_of(" \t\r\n\v\f");
    const size_t trimmed = first == std::string_view::npos ? 0 : last - first + 1;
    if (trimmed >= 6)
    {
        const Int32 atomCount = line.Int32Field(0, 3);
        const Int32 bondCount = line.Int32Field(3, 3);

        // The held number (1-based position in atoms) of each file atom; 0 where the atom was left out.
        Int32 heldNumber[kMaxAtoms + 1] = {};
        SymbolCache symbols;
        for (Int32 i = 1; i <= atomCount; ++i)
        {
            line.Next();
            const Int32 index = symbols.Find(line.Field(30, 3), elements);
            if (index < 0)
                continue; // not an element of the table: the atom is left out
            const AtomRecord atom{index, line.FloatField(0, 10), line.FloatField(10, 10), line.FloatField(20, 10)};
            iferr (atoms.Append(atom))
                continue; // no room: the atom is left out, as are the bonds to it
            if (i <= kMaxAtoms)
                heldNumber[i] = Int32(atoms.GetCount());
        }

        // Bonds connect the atoms the file meant; a bond naming a left-out atom, or no atom of the block,
        // is left out.
        for (Int32 i = 0; i < bondCount; ++i)
        {
            line.Next();
            const Int32 a = line.Int32Field(0, 3);
            const Int32 b = line.Int32Field(3, 3);
            const Int32 order = line.Int32Field(6, 3);
            if (a < 1 || b < 1 || a > atomCount || b > atomCount || a > kMaxAtoms || b > kMaxAtoms ||
                heldNumber[a] == 0 || heldNumber[b] == 0)
                continue;
            // A bond that does not fit is left out.
            bonds.Append(BondRecord{heldNumber[a], heldNumber[b], order}) iferr_ignore("bond left out");
        }
    }
    // Nothing after the bond block is read: properties, data items and further records of an SD file.
    in.close();
    return true;
}

Bool Mol2Reader::ReadMol2(Filename)
{
    return false;
}
