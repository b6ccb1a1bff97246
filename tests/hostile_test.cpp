// Hostile numbers and states, through the module file: coordinates and parameters beyond any sensible range, a
// preset switched behind the object's back, and a stored slot count out of range. Nothing the host receives
// may be other than a finite number, and what is sound must stay as it was.
#include "modulefixture.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace cinema;
using testutil::Data;

namespace
{
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");     // C, O, H, N
const std::string kCaffeine = testutil::SourcePath("examples/caffeine.mol");

struct Atom
{
    const char* x;
    const char* y;
    const char* z;
    const char* symbol;
};

// A molfile of the atoms (coordinate fields as written, right-aligned in their ten columns) and bonds.
std::string Molfile(const std::vector<Atom>& atoms, const std::vector<std::array<int, 3>>& bonds)
{
    char line[128];
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(), bonds.size());
    std::string text = std::string("Hostile\n\n\n") + line;
    for (const Atom& a : atoms)
    {
        std::snprintf(line, sizeof line, "%10s%10s%10s %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", a.x, a.y, a.z,
                      a.symbol);
        text += line;
    }
    for (const auto& b : bonds)
    {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0\n", b[0], b[1], b[2]);
        text += line;
    }
    return text + "M  END\n";
}

bool Finite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every number the host was handed in the hierarchy: positions, sphere points, spline points and tangents.
void ExpectAllFinite(const BaseObject* op)
{
    for (; op != nullptr; op = op->GetNext())
    {
        const std::string name(host::TextOf(op->GetName()));
        EXPECT_TRUE(Finite(op->GetRelPos())) << name;
        if (op->GetType() == Ospline || op->GetType() == Opolygon)
        {
            const auto* points = static_cast<const PointObject*>(op);
            for (Int32 i = 0; i < points->GetPointCount(); ++i)
                EXPECT_TRUE(Finite(points->GetPointR()[i])) << name;
        }
        if (op->GetType() == Ospline)
        {
            const auto* spline = static_cast<const SplineObject*>(op);
            for (Int32 i = 0; i < spline->GetPointCount() && spline->GetTangentR() != nullptr; ++i)
                EXPECT_TRUE(Finite(spline->GetTangentR()[i].vl) && Finite(spline->GetTangentR()[i].vr));
        }
        ExpectAllFinite(op->GetDown());
    }
}

std::vector<std::string> Names(const BaseObject* root)
{
    std::vector<std::string> out;
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
        out.emplace_back(c->GetType() == Osweep ? "bond" : std::string(host::TextOf(c->GetName())));
    return out;
}

const BaseObject* Child(const BaseObject* root, const char* name)
{
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
        if (c->GetName() == String(name))
            return c;
    return nullptr;
}

std::vector<Vector> ShownColors(const BaseObject* op)
{
    std::vector<Vector> out;
    for (Int32 id = OXTESSARY_HYDROGEN_COLOR; id <= OXTESSARY_OTHER_COLOR; ++id)
        out.push_back(op->GetDataInstance()->GetVector(id));
    return out;
}

std::vector<Vector> Colors(const ColorPreset& p)
{
    return {p.hydrogen, p.carbon, p.oxygen, p.nitrogen, p.other};
}
} // namespace

class HostileTest : public testutil::ModuleTest
{
protected:
    BaseObject* Load(const std::string& text)
    {
        return LoadMolecule(dir.Write("hostile.mol", text));
    }

    testutil::TempDir dir;
};

TEST_F(HostileTest, NonFiniteCoordinatesLeaveTheirAtomsOut)
{
    // Atoms with a coordinate that is no finite number are not built, take no part in the centre, and take
    // their bonds with them; the rest stands where it would without them.
    BaseObject* op = Load(Molfile({{"0.0", "0.0", "0.0", "C"},
                                   {"inf", "0.0", "0.0", "O"},
                                   {"0.0", "nan", "0.0", "N"},
                                   {"1.0", "1.0", "1.0", "H"},
                                   {"0.0", "0.0", "-inf", "S"},
                                   {"1e309", "0.0", "0.0", "P"}},
                                  {{1, 2, 2}, {1, 3, 3}, {1, 4, 1}, {4, 5, 1}, {6, 4, 1}}));
    ASSERT_NE(op, nullptr);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    const BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"H nucleus", "C nucleus", "C", "H", "bond"}));
    EXPECT_EQ(Child(root, "C")->GetRelPos(), Vector(-50, -50, -50));
    EXPECT_EQ(Child(root, "H")->GetRelPos(), Vector(50, 50, 50));
    ExpectAllFinite(root);
    EXPECT_EQ(host::DumpObject(root, doc).find("null"), std::string::npos);
    // The load said so, once, on the console.
    EXPECT_TRUE(host::HostLog::Messages().empty());
    const std::vector<std::string> console = host::HostLog::Console();
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find(": 4 of 6 atoms of the file left out, with their bonds: 4 whose coordinates cannot be "
                              "placed (not finite numbers, or not once scaled by 100)"),
              std::string::npos)
        << console[0];
}

TEST_F(HostileTest, ExtremeCoordinatesAndParameters)
{
    // The largest doubles: the centre of their box is found without overflow; an atom, nucleus or tube whose
    // position, radius or tangent would overflow is left out like an atom the table does not know.
    const std::string extreme = Molfile(
        {{"1.0e308", "0.0", "0.0", "C"}, {"-1.0e308", "0.0", "0.0", "O"}, {"0.0", "1.0e308", "-1.0e308", "H"}},
        {{1, 2, 1}, {1, 3, 1}});
    const std::string small = testutil::ReadFile(kSmall);
    struct Case
    {
        const char* what;
        std::string file;
        std::vector<std::pair<Int32, GeData>> parameters;
        std::vector<std::string> built;
    };
    const Case cases[] = {
        {"scaled down, all fits", extreme, {{OXTESSARY_SCALE, GeData(1e-10)}}, {"C", "O", "H", "bond", "bond"}},
        {"the default scale overflows every position", extreme, {}, {}},
        {"an infinite scale", small, {{OXTESSARY_SCALE, GeData(HUGE_VAL)}}, {}},
        {"a scale that is no number", small, {{OXTESSARY_SCALE, GeData(std::nan(""))}}, {}},
        {"radii beyond the largest double: carbon's sphere, and nuclei twice the radius",
         small,
         {{OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(0))},
          {OXTESSARY_RADIUS_SCALE, GeData(2.6e306)},
          {OXTESSARY_SHOW_NUCLEUS, GeData(true)},
          {OXTESSARY_NUCLEUS_SCALE, GeData(2.0)}},
         {"H nucleus", "O", "H", "N", "bond", "bond", "bond"}},
        {"a fixed radius of infinity", small,
         {{OXTESSARY_ATOM_RADIUS, GeData(HUGE_VAL)}, {OXTESSARY_DISPLAY, GeData(Int32(1))}}, {}},
        {"tubes thicker than the largest double: only the single bond",
         small,
         {{OXTESSARY_BOND_RADIUS, GeData(1e308)}, {OXTESSARY_DISPLAY, GeData(Int32(2))}},
         {"bond"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BaseObject* op = Load(c.file);
        ASSERT_NE(op, nullptr);
        for (const auto& [id, value] : c.parameters)
            Set(op, id, value);
        const BaseObject* root = Build(op);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Names(root), c.built);
        ExpectAllFinite(root);
        EXPECT_EQ(host::DumpObject(root, doc).find("null"), std::string::npos);
    }
    // Scaled down, the positions are exact: the centre is (0, 5e307, -5e307).
    BaseObject* op = Load(extreme);
    Set(op, OXTESSARY_SCALE, GeData(1e-10));
    const BaseObject* root = Build(op);
    ASSERT_NE(Child(root, "C"), nullptr);
    EXPECT_EQ(Child(root, "C")->GetRelPos(), Vector(1e308 * 1e-10, -5e307 * 1e-10, 5e307 * 1e-10));
    EXPECT_EQ(Child(root, "O")->GetRelPos(), Vector(-1e308 * 1e-10, -5e307 * 1e-10, 5e307 * 1e-10));
    EXPECT_EQ(Child(root, "H")->GetRelPos(), Vector(0.0, 5e307 * 1e-10, -5e307 * 1e-10));
}

TEST_F(HostileTest, AnAtomWhoseScaledPositionOverflowsLeavesTheOthersWhereTheyBelong)
{
    // x = 1e308 is a finite number but has no scaled position, nor has x = 2e306 at the default scale of 100:
    // such an atom is left out with its bonds and does not count for the centre, as one whose coordinates are
    // not finite, so the others stand where they stand in the file without it.
    const std::vector<Atom> sound = {
        {"0.0", "0.0", "0.0", "C"}, {"1.0", "1.0", "1.0", "H"}, {"2.0", "0.0", "0.0", "N"}};
    BaseObject* reference = Load(Molfile(sound, {{1, 2, 1}, {1, 3, 3}}));
    const BaseObject* expected = Build(reference);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(Names(expected), (std::vector<std::string>{"C", "H", "N", "bond", "bond"}));
    EXPECT_EQ(Child(expected, "C")->GetRelPos(), Vector(-100, -50, -50));
    const std::string want = host::DumpObject(expected, doc);
    for (const char* x : {"1.0e308", "2.0e306", "-1.0e308"})
    {
        SCOPED_TRACE(x);
        std::vector<Atom> atoms = sound;
        atoms.insert(atoms.begin() + 1, Atom{x, "0.0", "0.0", "O"});
        BaseObject* op = Load(Molfile(atoms, {{1, 2, 2}, {1, 3, 1}, {2, 3, 1}, {1, 4, 3}, {4, 2, 1}}));
        ASSERT_NE(op, nullptr);
        const BaseObject* root = Build(op);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(host::DumpObject(root, doc), want);
        ExpectAllFinite(root);
    }
}

TEST_F(HostileTest, FiniteMoleculesKeepTheirExactPositions)
{
    // The centre of an ordinary file is still (max - min) * 0.5 + min on each axis, to the last bit.
    BaseObject* op = LoadMolecule(kCaffeine);
    const BaseObject* root = Build(op);
    const MoleculeObject* mol = Data(op);
    Vector lo(1.7976931348623157e308), hi(-1.7976931348623157e308);
    for (const AtomRecord& a : mol->atoms)
    {
        lo = Vector(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Vector(std::max(hi.x, a.x), std::max(hi.y, a.y), std::max(hi.z, a.z));
    }
    const Vector centre((hi.x - lo.x) * 0.5 + lo.x, (hi.y - lo.y) * 0.5 + lo.y, (hi.z - lo.z) * 0.5 + lo.z);
    Int i = 0;
    for (const BaseObject* c = root->GetDown(); c != nullptr && c->GetType() == Opolygon;
         c = c->GetNext(), ++i)
    {
        const AtomRecord& a = mol->atoms[i];
        EXPECT_EQ(c->GetRelPos(), Vector((a.x - centre.x) * 100.0, (a.y - centre.y) * 100.0,
                                         (a.z - centre.z) * 100.0))
            << i;
    }
    EXPECT_EQ(i, mol->atoms.GetCount());
}

TEST_F(HostileTest, PresetSwitchedWithoutItsMessageIsShownAtTheNextSnapshot)
{
    // An animation track or a script sets the preset without the message the attribute manager sends. The next
    // snapshot shows the new preset as that message does and takes nothing from the colours shown before: the
    // parameters, the atoms and the next edits all belong to the current preset, and no preset takes another's
    // colours, before or after a save.
    BaseObject* op = Load(testutil::ReadFile(kSmall));
    ASSERT_NE(op, nullptr);
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    Set(op, OXTESSARY_CARBON_COLOR, GeData(Vector(0.3, 0.2, 0.1)));
    Build(op);
    ColorPreset preset0 = Data(op)->presets[0];
    ASSERT_EQ(preset0.carbon, Vector(0.3, 0.2, 0.1));
    ColorPreset preset2 = Data(op)->presets[2];

    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    const BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ShownColors(op), Colors(preset2));
    EXPECT_EQ(Colors(Data(op)->presets[2]), Colors(preset2));
    EXPECT_EQ(Colors(Data(op)->presets[0]), Colors(preset0));
    EXPECT_EQ(testutil::Color(Child(root, "C")).color, preset2.carbon);

    // The same as a switch the attribute manager makes.
    BaseObject* other = Load(testutil::ReadFile(kSmall));
    Set(other, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    Set(other, OXTESSARY_PRESET, GeData(Int32(2)));
    EXPECT_EQ(ShownColors(other), ShownColors(op));
    other->Remove();
    BaseObject::Free(other);

    // The user's next edit lands in the preset shown, and the atoms show it.
    Set(op, OXTESSARY_OXYGEN_COLOR, GeData(Vector(0, 1, 0)));
    root = Build(op);
    preset2.oxygen = Vector(0, 1, 0);
    EXPECT_EQ(Colors(Data(op)->presets[2]), Colors(preset2));
    EXPECT_EQ(Colors(Data(op)->presets[0]), Colors(preset0));
    EXPECT_EQ(testutil::Color(Child(root, "O")).color, Vector(0, 1, 0));

    // Switched back and saved before any snapshot: the stored colours are preset 2's, the stored preset is 0
    // (as the object stored them when the colours stayed with the old preset).
    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(0)));
    const std::string scene = (dir.Path() / "preset.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    BaseObject* copy = opened->GetFirstObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ShownColors(copy), Colors(preset0));
    // An edit after opening goes into preset 0, and preset 2 keeps its own colours.
    copy->GetDataInstance()->SetVector(OXTESSARY_NITROGEN_COLOR, Vector(1, 0, 1));
    opened->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    preset0.nitrogen = Vector(1, 0, 1);
    EXPECT_EQ(Colors(Data(copy)->presets[0]), Colors(preset0));
    EXPECT_EQ(Colors(Data(copy)->presets[2]), Colors(preset2));
    host::CloseDocument(opened);
}

TEST_F(HostileTest, StoredSlotCountOutOfRange)
{
    // A damaged or foreign scene may store any count; the object holds what the ids allow, in its member and
    // in its container alike.
    struct Case
    {
        Int32 stored, held;
    };
    for (const Case c : {Case{300, 249}, Case{-4, 0}, Case{249, 249}, Case{2, 2}})
    {
        SCOPED_TRACE(c.stored);
        BaseObject* op = NewMolecule();
        op->GetDataInstance()->SetInt32(OXTESSARY_MATERIAL_COUNT, c.stored);
        DocumentInfoData info;
        info.type = MSG_DOCUMENTINFO_TYPE_LOAD;
        info.doc = doc;
        op->Message(MSG_DOCUMENTINFO, &info);
        EXPECT_EQ(Data(op)->materialSlotCount, c.held);
        EXPECT_EQ(op->GetDataInstance()->GetInt32(OXTESSARY_MATERIAL_COUNT), c.held);
        Description description;
        DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
        ASSERT_TRUE(host::BuildDescription(op, description, flags));
        Build(op);
        EXPECT_EQ(Data(op)->elementSettings.GetCount(), c.held);
    }
}
