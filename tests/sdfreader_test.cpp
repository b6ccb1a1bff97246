// The molfile reader, through files on disk, resolved against the shipped element table.
#include <gtest/gtest.h>

#include "bigmolecule.h"
#include "host.h"
#include "sdfreader.h"
#include "testutil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace cinema;

namespace
{
struct Atom
{
    std::string symbol;
    Float x, y, z;
};
using Bond = std::array<Int32, 3>;

const std::vector<Atom> kBenzene = {
    {"C", 0.0, 1.4, -0.7},  {"C", 1.2124, 0.7, -0.7},   {"C", 1.2124, -0.7, -0.7},
    {"C", 0.0, -1.4, -0.7}, {"C", -1.2124, -0.7, -0.7}, {"C", -1.2124, 0.7, -0.7},
};
const std::vector<Bond> kBenzeneBonds = {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}};

std::string AtomLine(Float x, Float y, Float z, const char* symbol)
{
    char line[128];
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0", x, y, z,
                  symbol);
    return line;
}

std::string BondLine(Int32 a, Int32 b, Int32 order)
{
    char line[64];
    std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0", a, b, order);
    return line;
}

std::string CountsLine(Int32 atoms, Int32 bonds)
{
    char line[64];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", atoms, bonds);
    return line;
}

std::string Header(const std::string& name)
{
    return name + "\n  Tessary         3D\n\n";
}

class SdfRead : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadElementTable(_table, Filename(testutil::SourcePath("res").c_str())));
    }

    void SetUp() override
    {
        host::HostLog::Clear();
        host::Faults::Clear();
        _node = BaseObject::Alloc(Onull);
        ASSERT_NE(_node, nullptr);
        _node->SetName(String("Before"));
    }

    void TearDown() override
    {
        host::Faults::Clear();
        BaseObject::Free(_node);
    }

    // The path's bytes as they stand, a NUL among them too.
    Bool Read(const std::string& path)
    {
        String name;
        name.SetCString(path.data(), Int(path.size()));
        return SdfReader().ReadSdf(_node, Filename(name), _table, _atoms, _bonds);
    }

    std::string NodeName() const { return std::string(host::TextOf(_node->GetName())); }

    void ExpectMolecule(const std::vector<Atom>& atoms, const std::vector<Bond>& bonds) const
    {
        ASSERT_EQ(_atoms.GetCount(), Int(atoms.size()));
        for (Int i = 0; i < _atoms.GetCount(); ++i)
        {
            SCOPED_TRACE("atom " + std::to_string(i + 1));
            const AtomRecord& a = _atoms[i];
            ASSERT_GE(a.elementIndex, 0);
            ASSERT_LT(a.elementIndex, _table.GetCount());
            EXPECT_EQ(host::TextOf(_table[a.elementIndex].symbol), atoms[size_t(i)].symbol);
            EXPECT_DOUBLE_EQ(a.x, atoms[size_t(i)].x);
            EXPECT_DOUBLE_EQ(a.y, atoms[size_t(i)].y);
            EXPECT_DOUBLE_EQ(a.z, atoms[size_t(i)].z);
        }
        ExpectBonds(bonds);
    }

    void ExpectBonds(const std::vector<Bond>& bonds) const
    {
        std::vector<Bond> read;
        for (const BondRecord& b : _bonds)
            read.push_back({b.firstAtom, b.secondAtom, b.order});
        EXPECT_EQ(read, bonds);
    }

    void FillArrays()
    {
        ASSERT_TRUE(_atoms.Append(AtomRecord{0, 1.0, 2.0, 3.0}) == maxon::OK);
        ASSERT_TRUE(_bonds.Append(BondRecord{1, 1, 1}) == maxon::OK);
    }

    static ElementTable _table;
    BaseObject* _node = nullptr;
    AtomList _atoms;
    BondList _bonds;
    testutil::TempDir _dir;
};
ElementTable SdfRead::_table;

TEST_F(SdfRead, Fixtures)
{
    struct Case
    {
        const char* file;
        const char* name;
        std::vector<Atom> atoms;
        std::vector<Bond> bonds;
    };
    const Case cases[] = {
        {"benzene.mol", "Benzene", kBenzene, kBenzeneBonds},
        {"benzene-crlf.mol", "Benzene", kBenzene, kBenzeneBonds},
        {"two-records.sdf", "Benzene", kBenzene, kBenzeneBonds}, // the second record is not read
        {"empty-name.mol", "Before", {{"H", 0.0, 0.0, 0.0}, {"Cl", 1.2746, 0.0, 0.0}}, {{1, 2, 1}}},
        // Atom 2 is "Xx": it and its bonds are left out, the rest renumbered; bonds naming atom 0 or 5 of 4
        // are left out too.
        {"bad/unknown-element.mol",
         "Unknown element",
         {{"C", 0.0, 1.4, -0.7}, {"Cl", -1.75, 0.25, 1.0}, {"O", 0.0, 0.0, 12.3456}},
         {{1, 2, 2}, {2, 3, 3}}},
        {"bad/short-counts.mol", "Short counts", {}, {}},
    };
    // The arrays keep the previous case's molecule: every read must replace it.
    FillArrays();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        _node->SetName(String("Before"));
        EXPECT_TRUE(Read(testutil::SourcePath(std::string("tests/data/sdf/") + c.file)));
        EXPECT_EQ(NodeName(), c.name);
        ExpectMolecule(c.atoms, c.bonds);
    }
    EXPECT_TRUE(host::HostLog::Messages().empty());
}

// A V3000 table is read up to where it turns malformed; the blocks, not the counts, say what it holds, and
// bonds name atoms by their index fields.
TEST_F(SdfRead, V3000TablesYieldWhatWasReadUpToTheFault)
{
    const Atom c1{"C", 0.0, 0.0, 0.0}, c2{"C", 1.5, 0.0, 0.0}, o3{"O", 2.2, 1.2, 0.0},
        cl4{"Cl", -0.8, -1.3, 0.5};
    const std::vector<Atom> all = {c1, c2, o3, cl4};
    const std::vector<Bond> allBonds = {{1, 2, 1}, {2, 3, 2}, {1, 4, 1}};
    struct Case
    {
        const char* file;
        std::vector<Atom> atoms;
        std::vector<Bond> bonds;
    };
    const Case cases[] = {
        {"small.mol", all, allBonds},
        // Lines continued inside a field, blanks after lines and after their "-", a quoted property, and an
        // S-group block passed over.
        {"continued.mol", all, allBonds},
        {"bad/counts-above-the-blocks.mol", all, allBonds},
        {"bad/counts-below-the-blocks.mol", all, allBonds},
        {"bad/counts-absurd.mol", all, allBonds}, // 2^31 atoms announced: nothing is allocated for them
        {"bad/counts-missing.mol", all, allBonds},
        {"bad/begin-ctab-missing.mol", {}, {}},
        {"bad/end-atom-missing.mol", all, {}}, // BEGIN BOND is no atom line
        {"bad/end-bond-missing.mol", all, allBonds},
        {"bad/end-ctab-missing.mol", all, allBonds},
        {"bad/coordinate-not-a-number.mol", {c1, c2}, {}},
        {"bad/atom-line-short.mol", {c1, c2}, {}},
        {"bad/bond-line-short.mol", all, {{1, 2, 1}}},
        {"bad/index-too-large.mol", {c1, c2}, {}}, // 2^31 does not fit an index
        {"bad/foreign-line-inside.mol", {c1, c2}, {}},
        {"bad/truncated-in-atoms.mol", {c1, c2}, {}},
        {"bad/truncated-in-continued-line.mol", {c1, c2}, {}},
        {"bad/truncated-in-bond-line.mol", all, {{1, 2, 1}, {2, 3, 2}}},
        // Indices 40, 7, 2^31 - 1 and 7 again: the first 7 counts; a bond naming -5 names no atom.
        {"bad/indices-out-of-order.mol", all, {{1, 2, 1}, {2, 3, 2}}},
        // Atoms 2 (NOT [N,O]), 4 ([C,N]), 5 (R#) and 6 (Xx) are no elements: they and their bonds are left
        // out, as is the bond naming atom 8, which was never given.
        {"bad/atoms-left-out.mol", {c1, o3, cl4}, {{1, 2, 2}, {3, 1, 1}}},
    };
    FillArrays();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        _node->SetName(String("Before"));
        EXPECT_TRUE(Read(testutil::SourcePath(std::string("tests/data/sdf/v3000/") + c.file)));
        EXPECT_NE(NodeName(), "Before"); // line 1 names the object as ever
        ExpectMolecule(c.atoms, c.bonds);
    }
    EXPECT_TRUE(host::HostLog::Messages().empty());
}

TEST_F(SdfRead, V3000HoldsAnyNumberOfAtoms)
{
    // Past anything three columns could count, one line of atoms continued every 60 characters.
    const bigmolecule::Molecule m = bigmolecule::Make(12345);
    for (const size_t wrap : {size_t(0), size_t(60)})
    {
        SCOPED_TRACE(wrap);
        EXPECT_TRUE(Read(_dir.Write("big.mol", bigmolecule::MolfileText(m, "Big", true, wrap))));
        std::vector<Bond> bonds;
        for (const bigmolecule::Bond& b : m.bonds)
            bonds.push_back({b.first, b.second, b.order});
        ASSERT_EQ(_atoms.GetCount(), Int(m.atoms.size()));
        for (Int i = 0; i < _atoms.GetCount(); ++i)
        {
            const bigmolecule::Atom& a = m.atoms[size_t(i)];
            ASSERT_EQ(host::TextOf(_table[_atoms[i].elementIndex].symbol), a.symbol) << i;
            // Written with four decimals.
            ASSERT_NEAR(_atoms[i].x, a.x, 5.1e-5) << i;
            ASSERT_NEAR(_atoms[i].y, a.y, 5.1e-5) << i;
            ASSERT_NEAR(_atoms[i].z, a.z, 5.1e-5) << i;
        }
        ExpectBonds(bonds);
    }
}

TEST_F(SdfRead, CountsLineFixesTheBlocks)
{
    const char* symbols[] = {"C", "N", "O", "H", "Cl"};
    struct Case
    {
        Int32 atoms, bonds;
    };
    // 70105 and 999999: the two counts meet without a blank between them.
    for (const Case c : {Case{5, 4}, Case{70, 105}, Case{999, 999}})
    {
        SCOPED_TRACE(CountsLine(c.atoms, c.bonds));
        std::vector<Atom> atoms;
        std::vector<Bond> bonds;
        std::string text = Header("Generated") + CountsLine(c.atoms, c.bonds) + "\n";
        for (Int32 i = 1; i <= c.atoms; ++i)
        {
            atoms.push_back({symbols[i % 5], i * 0.25, -Float(i), i / 16.0});
            text += AtomLine(atoms.back().x, atoms.back().y, atoms.back().z, symbols[i % 5]) + "\n";
        }
        for (Int32 k = 0; k < c.bonds; ++k)
        {
            bonds.push_back({k % c.atoms + 1, (k + 1 + k / c.atoms) % c.atoms + 1, k % 4 + 1});
            text += BondLine(bonds.back()[0], bonds.back()[1], bonds.back()[2]) + "\n";
        }
        // Lines past the blocks are no part of the molecule, even when they look like atoms or bonds.
        text += AtomLine(9.0, 9.0, 9.0, "C") + "\n" + BondLine(1, 2, 1) + "\nM  END\n";

        EXPECT_TRUE(Read(_dir.Write("generated.mol", text)));
        ExpectMolecule(atoms, bonds);
    }
    EXPECT_TRUE(host::HostLog::Messages().empty());
}

TEST_F(SdfRead, AnyNameOpens)
{
    // A path longer than a thousand bytes, and folder and file names beyond ASCII.
    std::string deep;
    for (char c : {'a', 'b', 'c', 'd', 'e'})
        deep += std::string(200, c) + "/";
    const std::string molecule = testutil::ReadFile(testutil::SourcePath("tests/data/sdf/benzene.mol"));
    ASSERT_TRUE(Read(testutil::SourcePath("tests/data/sdf/benzene.mol")));
    const Int atoms = _atoms.GetCount(), bonds = _bonds.GetCount();
    ASSERT_GT(atoms, 0);
    for (const std::string& name : {deep + "benzene.mol", std::string("Mol\u00e9k\u00fcle \u0394/\u82ef \U0001F9EA.mol")})
    {
        const std::string path = _dir.Write(name, molecule);
        SCOPED_TRACE(path.substr(0, 80));
        FillArrays();
        EXPECT_TRUE(Read(path));
        EXPECT_EQ(_atoms.GetCount(), atoms);
        EXPECT_EQ(_bonds.GetCount(), bonds);
    }
}

TEST_F(SdfRead, FileThatCannotBeReadLeavesNoMolecule)
{
    const std::string path = _dir.Write("benzene.mol", testutil::ReadFile(testutil::SourcePath("tests/data/sdf/benzene.mol")));
    const std::pair<std::string, const char*> cases[] = {
        {(_dir.Path() / "missing.mol").string(), "The .sdf file specified does not exist."},
        {_dir.Path().string(), "The .sdf file specified does not exist."}, // a folder
        // The file system would take the name only up to its NUL, which names another file.
        {path + std::string("\0.bak", 5), "Failed to open the .sdf file."},
    };
    for (const auto& [path, message] : cases)
    {
        SCOPED_TRACE(path.substr(0, 80));
        host::HostLog::Clear();
        FillArrays();
        EXPECT_FALSE(Read(path));
        EXPECT_TRUE(_atoms.IsEmpty());
        EXPECT_TRUE(_bonds.IsEmpty());
        EXPECT_EQ(host::HostLog::Messages(), std::vector<std::string>{message});
        EXPECT_EQ(NodeName(), "Before");
    }
}

TEST_F(SdfRead, OverLongLineEndsTheMolecule)
{
    const std::string text = Header("Long") + CountsLine(4, 1) + "\n" + AtomLine(1.0, 2.0, 3.0, "C") + "\n" +
                             AtomLine(4.0, 5.0, 6.0, "O") + "\n" + std::string(10000, 'x') + "\n" +
                             AtomLine(7.0, 8.0, 9.0, "N") + "\n" + BondLine(1, 2, 1) + "\nM  END\n";
    EXPECT_TRUE(Read(_dir.Write("long.mol", text)));
    EXPECT_EQ(NodeName(), "Long");
    ExpectMolecule({{"C", 1.0, 2.0, 3.0}, {"O", 4.0, 5.0, 6.0}}, {});
    EXPECT_TRUE(host::HostLog::Messages().empty());
}

TEST_F(SdfRead, RefusedGrowthDropsOneAtomAndItsBonds)
{
    // The atom array grows at atoms 1 (to 4) and 5 (to 8), each time followed by the growth of the reader's
    // table of atom numbers: letting two growths pass refuses atom 5's.
    host::Faults::FailAfter(host::AllocKind::Memory, 2, 1);
    EXPECT_TRUE(Read(testutil::SourcePath("tests/data/sdf/benzene.mol")));
    EXPECT_EQ(host::Faults::Refused(), 1);
    ExpectMolecule({kBenzene[0], kBenzene[1], kBenzene[2], kBenzene[3], kBenzene[5]},
                   {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {5, 1, 1}});
}

TEST_F(SdfRead, Mol2IsNotRead)
{
    const std::string path = _dir.Write("x.mol2", "@<TRIPOS>MOLECULE\nX\n 1 0 0 0 0\nSMALL\n\n"
                                                  "@<TRIPOS>ATOM\n 1 C 0.0 0.0 0.0 C.3 1 X 0.0\n");
    EXPECT_FALSE(Mol2Reader().ReadMol2(Filename(path.c_str())));
}

// What RDKit read from each file of tests/data/rdkit, in X.expected beside X.mol.
TEST_F(SdfRead, AgreesWithRdkit)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("tests/data/rdkit")))
        if (entry.path().extension() == ".mol") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    for (const std::filesystem::path& mol : files)
    {
        SCOPED_TRACE(mol.filename().string());
        std::filesystem::path expectedPath = mol;
        expectedPath.replace_extension(".expected");
        std::istringstream expected(testutil::ReadFile(expectedPath.string()));
        std::string word;
        size_t atomCount = 0, bondCount = 0;
        ASSERT_TRUE(expected >> word >> atomCount && word == "atoms");
        std::vector<Atom> atoms(atomCount);
        for (Atom& a : atoms)
            ASSERT_TRUE(expected >> a.symbol >> a.x >> a.y >> a.z);
        ASSERT_TRUE(expected >> word >> bondCount && word == "bonds");
        std::vector<Bond> bonds(bondCount);
        for (Bond& b : bonds)
            ASSERT_TRUE(expected >> b[0] >> b[1] >> b[2]);

        EXPECT_TRUE(Read(mol.string()));
        ASSERT_EQ(_atoms.GetCount(), Int(atomCount));
        for (size_t i = 0; i < atomCount; ++i)
        {
            const AtomRecord& a = _atoms[Int(i)];
            ASSERT_GE(a.elementIndex, 0);
            EXPECT_EQ(host::TextOf(_table[a.elementIndex].symbol), atoms[i].symbol) << "atom " << i + 1;
            EXPECT_NEAR(a.x, atoms[i].x, 1e-9) << "atom " << i + 1;
            EXPECT_NEAR(a.y, atoms[i].y, 1e-9) << "atom " << i + 1;
            EXPECT_NEAR(a.z, atoms[i].z, 1e-9) << "atom " << i + 1;
        }
        ExpectBonds(bonds);
    }
    EXPECT_TRUE(host::HostLog::Messages().empty());
}
} // namespace
