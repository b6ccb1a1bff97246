// The cache build through the module file: hierarchy, geometry, colours, material slots and failures.
#include "modulefixture.h"
#include "spheres.h"
#include "tessobj.h"

#include "oxtessary.h"

#include <cmath>
#include <fstream>

using namespace cinema;
using testutil::Color;
using testutil::Data;
using testutil::TagTypes;

namespace
{
// Three small molfiles shared by the tests below. Each test reads the cache's order and positions
// from them, so changing an atom or a bond in these files shifts indices such as spheres[4] and
// sweeps[2].
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");   // C, O, H, N; C=O, C-H, C#N
const std::string kOrders = testutil::SourcePath("tests/data/cache/orders.mol"); // five C in a row
const std::string kSingle = testutil::SourcePath("tests/data/cache/single.mol"); // one S

// The direct children of op, in hierarchy order; a null op gives an empty list. Grandchildren are
// left out, so called on a sweep it yields that sweep's own profile and path.
std::vector<BaseObject*> Children(const BaseObject* op)
{
    std::vector<BaseObject*> out;
    for (BaseObject* c = op != nullptr ? op->GetDown() : nullptr; c != nullptr; c = c->GetNext())
        out.push_back(c);
    return out;
}

// The names of the root's children in order. Bond sweeps carry no name, which is why expected
// lists end in empty strings, one per tube.
std::vector<std::string> Names(const BaseObject* root)
{
    std::vector<std::string> out;
    for (BaseObject* c : Children(root))
        out.emplace_back(host::TextOf(c->GetName()));
    return out;
}

// The direct children of the given type, in their original order. Tests index into this list
// (spheres[0] is the first polygon child), so nuclei placed before atoms shift the atom indices.
std::vector<BaseObject*> OfType(const BaseObject* root, Int32 type)
{
    std::vector<BaseObject*> out;
    for (BaseObject* c : Children(root))
        if (c->GetType() == type)
            out.push_back(c);
    return out;
}

// Absolute tolerance per component, tight enough that a wrong centre or scale factor cannot pass.
void ExpectVector(const Vector& a, const Vector& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

// The grey a carbon sphere shows under the default colour source and the shipped table.
const Vector kCarbon(144 / 255.0, 144 / 255.0, 144 / 255.0);
} // namespace

class CacheTest : public testutil::ModuleTest
{
protected:
    // Marks the object's data dirty before building. A clean object returns its old cache
    // unchanged (see CleanCacheIsReturnedUnchanged), so this is needed wherever a change bypasses
    // Set: a raw SetInt32 on the container, or a freed material.
    BaseObject* Rebuild(BaseObject* op)
    {
        op->SetDirty(DIRTYFLAGS::DATA);
        return Build(op);
    }
};

// An object with no file still builds a cache: a bare null root with no children, no tags and an
// empty name.
TEST_F(CacheTest, NoMoleculeBuildsAnEmptyRoot)
{
    BaseObject* root = Build(NewMolecule());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetType(), Onull);
    EXPECT_TRUE(Children(root).empty());
    EXPECT_EQ(root->GetTagCount(), 0);
    EXPECT_EQ(root->GetName(), String());
}

// Positions are centred on the bounding box and then scaled. Carbon at (0, 0, 0) minus the centre
// (1, 0.5, -0.5) gives (-1, -0.5, 0.5), and times 50 that is (-50, -25, 25). The four atoms come
// first, followed by three unnamed sweeps.
TEST_F(CacheTest, AtomsAreCentredScaledNamedAndColoured)
{
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_SCALE, GeData(50.0));
    BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"C", "O", "H", "N", "", "", ""}));
    const auto spheres = OfType(root, Opolygon);
    ASSERT_EQ(spheres.size(), 4u);
    // Centre of the bounding box (0..2, 0..1, -1..0) is (1, 0.5, -0.5).
    ExpectVector(spheres[0]->GetRelPos(), Vector(-50, -25, 25));
    ExpectVector(spheres[1]->GetRelPos(), Vector(50, -25, 25));
    ExpectVector(spheres[2]->GetRelPos(), Vector(-50, 25, 25));
    ExpectVector(spheres[3]->GetRelPos(), Vector(-50, -25, -25));
    for (BaseObject* s : spheres)
    {
        EXPECT_TRUE(testutil::IsSphere(s, 25.0, 24)); // radii do not scale with positions
        EXPECT_EQ(TagTypes(s), (std::vector<Int32>{Tphong, Tuvw}));
        EXPECT_EQ(Color(s).usecolor, 1);
        EXPECT_FALSE(Color(s).xray);
    }
    ExpectVector(Color(spheres[0]).color, kCarbon);
    ExpectVector(Color(spheres[1]).color, Vector(1.0, 13 / 255.0, 13 / 255.0));
}

TEST_F(CacheTest, SingleAtomSitsAtTheOrigin)
{
    BaseObject* root = Build(LoadMolecule(kSingle));
    ASSERT_EQ(Children(root).size(), 1u);
    ExpectVector(Children(root)[0]->GetRelPos(), Vector(0, 0, 0));
    EXPECT_EQ(Children(root)[0]->GetName(), String("S"));
}

// With radius scale 0.5, modes 0 and 1 give carbon 70 × 0.5 = 35 and 76 × 0.5 = 38. Mode 3 takes
// the atom radius parameter of 10 as it is. Each nucleus is 0.35 of its atom. Carbon sits at
// polygon index 4 because the four nuclei come first, with carbon's nucleus last of them.
TEST_F(CacheTest, RadiusModes)
{
    BaseObject* op = LoadMolecule(kSmall); // carbon first: radii 70, 76, 170 in the shipped table
    Set(op, OXTESSARY_RADIUS_SCALE, GeData(0.5));
    Set(op, OXTESSARY_ATOM_RADIUS, GeData(10.0));
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    struct Case
    {
        Int32 mode;
        Float atom; // outside the modes: the host's default sphere radius, 100
        Float nucleus;
    };
    for (const Case& c :
         {Case{0, 35.0, 35.0 * 0.35}, Case{1, 38.0, 38.0 * 0.35}, Case{2, 60.0, 60.0 * 0.35},
          Case{3, 10.0, 10.0 * 0.35}, Case{4, 85.0, 85.0 * 0.35}, Case{7, 100.0, 1.0}, Case{-1, 100.0, 1.0}})
    {
        Set(op, OXTESSARY_ATOM_RADIUS_MODE, GeData(c.mode));
        BaseObject* root = Build(op);
        const auto spheres = OfType(root, Opolygon);
        ASSERT_EQ(spheres.size(), 8u);
        BaseObject* carbon = spheres[4];
        BaseObject* carbonNucleus = spheres[3];
        ASSERT_EQ(carbon->GetName(), String("C"));
        ASSERT_EQ(carbonNucleus->GetName(), String("C nucleus"));
        EXPECT_TRUE(testutil::IsSphere(carbon, c.atom, 24)) << c.mode;
        EXPECT_TRUE(testutil::IsSphere(carbonNucleus, c.nucleus, 24)) << c.mode;
    }
}

// The nuclei precede every atom and run in reverse atom order (N, H, O, C). Each nucleus sits at
// its own atom's position, shown here by comparing the C nucleus (index 3) with C (index 4).
TEST_F(CacheTest, NucleiComeFirstInReverseOrder)
{
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    BaseObject* root = Build(op);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"N nucleus", "H nucleus", "O nucleus", "C nucleus", "C", "O",
                                                     "H", "N", "", "", ""}));
    BaseObject* nucleus = Children(root)[3];
    EXPECT_EQ(TagTypes(nucleus), (std::vector<Int32>{Tphong, Tuvw}));
    ExpectVector(Color(nucleus).color, Vector(0, 0, 0.5));
    EXPECT_FALSE(Color(nucleus).xray);
    ExpectVector(nucleus->GetRelPos(), Children(root)[4]->GetRelPos());
}

// Caps value 2 reaches both sweep cap parameters, and subdivision 5 reaches the profile. The
// profile is a closed four-point Bezier circle whose tangents are 0.415 × r long. Every bond here
// starts at carbon, so each path runs from spheres[0] to the other atom.
TEST_F(CacheTest, BondTubes)
{
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_BOND_CAPS, GeData(Int32(2)));
    Set(op, OXTESSARY_BOND_SUBDIVISION, GeData(Int32(5)));
    BaseObject* root = Build(op);
    const auto sweeps = OfType(root, Osweep);
    ASSERT_EQ(sweeps.size(), 3u);
    const auto spheres = OfType(root, Opolygon);
    struct Case
    {
        Float radius;
        Vector color;
        BaseObject* end;
    };
    const Case cases[] = {{6.0, Vector(0.5, 0.5, 1), spheres[1]}, // double: 3 x 2
                          {3.0, Vector(1, 1, 1), spheres[2]},
                          {9.0, Vector(1, 0.5, 0.5), spheres[3]}}; // triple: 3 x 3
    for (size_t i = 0; i < 3; ++i)
    {
        BaseObject* sweep = sweeps[i];
        EXPECT_EQ(TagTypes(sweep), std::vector<Int32>{Tphong});
        EXPECT_EQ(sweep->GetDataInstance()->GetInt32(2999), 2);
        EXPECT_EQ(sweep->GetDataInstance()->GetInt32(3000), 2);
        ExpectVector(Color(sweep).color, cases[i].color);
        const auto parts = Children(sweep);
        ASSERT_EQ(parts.size(), 2u);
        auto* profile = static_cast<SplineObject*>(parts[0]);
        auto* path = static_cast<SplineObject*>(parts[1]);
        ASSERT_EQ(profile->GetPointCount(), 4);
        EXPECT_EQ(profile->GetInterpolationType(), SPLINETYPE::BEZIER);
        EXPECT_TRUE(profile->GetDataInstance()->GetBool(SPLINEOBJECT_CLOSED));
        EXPECT_EQ(profile->GetDataInstance()->GetInt32(SPLINEOBJECT_INTERPOLATION), 2);
        EXPECT_EQ(profile->GetDataInstance()->GetInt32(SPLINEOBJECT_SUB), 5);
        const Float r = cases[i].radius;
        const Vector points[4] = {Vector(r, 0, 0), Vector(0, r, 0), Vector(-r, 0, 0), Vector(0, -r, 0)};
        for (int p = 0; p < 4; ++p)
        {
            ExpectVector(profile->GetPointR()[p], points[p]);
            EXPECT_NEAR(profile->GetTangentR()[p].vl.GetLength(), 0.415 * r, 1e-12);
            // The left and right tangents are mirror images, so the circle is smooth at every
            // point.
            ExpectVector(profile->GetTangentR()[p].vr, -profile->GetTangentR()[p].vl);
        }
        ExpectVector(profile->GetTangentR()[0].vr, Vector(0, 0.415 * r, 0));
        ExpectVector(profile->GetTangentR()[1].vr, Vector(-0.415 * r, 0, 0));
        EXPECT_EQ(path->GetInterpolationType(), SPLINETYPE::LINEAR);
        ASSERT_EQ(path->GetPointCount(), 2);
        ExpectVector(path->GetPointR()[0], spheres[0]->GetRelPos());
        ExpectVector(path->GetPointR()[1], cases[i].end->GetRelPos());
        EXPECT_EQ(parts[0]->GetTagCount() + parts[1]->GetTagCount(), 0);
    }
    // The triple bond of radius 9 has tangents of length 3.735.
    EXPECT_NEAR(static_cast<SplineObject*>(Children(sweeps[2])[0])->GetTangentR()[2].vl.GetLength(), 3.735, 1e-12);
}

// orders.mol holds an aromatic bond, a bond of order 7 and a bond from an atom to itself, in sweep
// order 0, 1 and 4.
TEST_F(CacheTest, BondOrdersOutsideTheTableAndSelfBonds)
{
    BaseObject* root = Build(LoadMolecule(kOrders));
    const auto sweeps = OfType(root, Osweep);
    ASSERT_EQ(sweeps.size(), 5u);
    // The profile's first point lies at (r, 0, 0), so its x coordinate reads back the tube radius.
    auto radius = [](BaseObject* sweep) { return static_cast<SplineObject*>(sweep->GetDown())->GetPointR()[0].x; };
    EXPECT_DOUBLE_EQ(radius(sweeps[0]), 6.0); // aromatic takes the double-bond factor
    ExpectVector(Color(sweeps[0]).color, Vector(0.5, 1, 0.5));
    EXPECT_DOUBLE_EQ(radius(sweeps[1]), 3.0); // order 7: the plain radius, black
    ExpectVector(Color(sweeps[1]).color, Vector(0, 0, 0));
    const SplineObject* path = static_cast<SplineObject*>(sweeps[4]->GetDown()->GetNext());
    ExpectVector(path->GetPointR()[0], path->GetPointR()[1]); // a bond of an atom with itself is still built
}

// Hiding hydrogen must not move the other atoms: carbon keeps the position it had with hydrogen
// shown. The C-H tube and the H nucleus drop out with the atom.
TEST_F(CacheTest, HiddenHydrogensLeaveTheRestInPlace)
{
    BaseObject* op = LoadMolecule(kSmall);
    BaseObject* root = Build(op);
    const Vector carbon = Children(root)[0]->GetRelPos();
    Set(op, OXTESSARY_SHOW_HYDROGEN, host::BoolData(false));
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    root = Build(op);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"N nucleus", "O nucleus", "C nucleus", "C", "O", "N", "", ""}));
    ExpectVector(OfType(root, Opolygon)[3]->GetRelPos(), carbon);
    // The C-H tube is gone; C=O and C#N remain.
    const auto sweeps = OfType(root, Osweep);
    ASSERT_EQ(sweeps.size(), 2u);
    ExpectVector(Color(sweeps[0]).color, Vector(0.5, 0.5, 1));
    ExpectVector(Color(sweeps[1]).color, Vector(1, 0.5, 0.5));
}

TEST_F(CacheTest, DisplayModes)
{
    BaseObject* op = LoadMolecule(kSmall);
    struct Case
    {
        Int32 display;
        size_t spheres, sweeps;
    };
    // Display 0 builds spheres and tubes, 1 spheres only and 2 tubes only. The value 5, outside
    // those, builds both, like 0.
    for (const Case& c : {Case{0, 4, 3}, Case{1, 4, 0}, Case{2, 0, 3}, Case{5, 4, 3}})
    {
        Set(op, OXTESSARY_DISPLAY, GeData(c.display));
        BaseObject* root = Build(op);
        EXPECT_EQ(OfType(root, Opolygon).size(), c.spheres) << c.display;
        EXPECT_EQ(OfType(root, Osweep).size(), c.sweeps) << c.display;
    }
}

// Colour source 1 takes its colours from the preset chosen by OXTESSARY_PRESET, here preset 2.
// Source 2 gives carbon black.
TEST_F(CacheTest, ColoursBySourceAndPreset)
{
    BaseObject* op = LoadMolecule(kSmall);
    Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    Set(op, OXTESSARY_PRESET, GeData(Int32(2)));
    auto spheres = OfType(Build(op), Opolygon);
    ExpectVector(Color(spheres[0]).color, Vector(0.09, 0.09, 0.09)); // carbon
    ExpectVector(Color(spheres[1]).color, Vector(0.36, 0.72, 0.89)); // oxygen
    ExpectVector(Color(spheres[2]).color, Vector(0.95, 0.95, 0.95)); // hydrogen
    ExpectVector(Color(spheres[3]).color, Vector(0.53, 0.35, 1.0));  // nitrogen
    // This is written without the dirty mark, so Rebuild is needed to see it.
    op->GetDataInstance()->SetInt32(OXTESSARY_COLOR_SOURCE, 2);
    spheres = OfType(Rebuild(op), Opolygon);
    ExpectVector(Color(spheres[0]).color, Vector(0, 0, 0));
    // Sulphur takes the preset's "other" slot.
    BaseObject* sulphur = LoadMolecule(kSingle);
    Set(sulphur, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
    ExpectVector(Color(Children(Build(sulphur))[0]).color, Vector(0.8, 0.8, 0.8));
}

// Slot symbols match with blanks trimmed and any case: " c ", "bd2" and "NUC" select carbon, the
// double bond and the nucleus. Mapping parameters are read from the slot that applies, so the
// projection written for slot 2 (id + 40 = 2 × stride 20) has no effect on nucleus tags, which get
// none.
TEST_F(CacheTest, MaterialSlotsTextureAtomsBondsAndNuclei)
{
    BaseObject* op = LoadMolecule(kSmall);
    BaseMaterial* carbon = NewMaterial("Carbon");
    BaseMaterial* doubleBond = NewMaterial("Double");
    BaseMaterial* nucleus = NewMaterial("Nucleus");
    AddSlot(op, " c ", carbon);
    AddSlot(op, "bd2", doubleBond);
    AddSlot(op, "NUC", nucleus);
    BaseContainer* bc = op->GetDataInstance();
    bc->SetInt32(OXTESSARY_MATERIAL_PROJECTION, 3);
    bc->SetFloat(OXTESSARY_MATERIAL_OFFSET_U, 0.5);
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_V, 2.0);
    bc->SetInt32(OXTESSARY_MATERIAL_PROJECTION + 40, 0); // never reaches a nucleus tag
    Set(op, OXTESSARY_XRAY, host::BoolData(true));
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    BaseObject* root = Build(op);

    BaseObject* c = OfType(root, Opolygon)[4];
    ASSERT_EQ(c->GetName(), String("C"));
    EXPECT_EQ(TagTypes(c), (std::vector<Int32>{Ttexture, Tphong, Tuvw}));
    EXPECT_FALSE(host::HasColorProperties(c)); // a textured atom shows no display colour and no X-ray
    // On an atom the texture tag comes first. Lengths are one over the tile counts: tiles U 1 and
    // V 2 give 1.0 and 0.5.
    auto* tex = static_cast<TextureTag*>(c->GetFirstTag());
    EXPECT_EQ(host::MaterialOf(tex, doc), carbon);
    const BaseContainer* t = tex->GetDataInstance();
    EXPECT_EQ(t->GetInt32(TEXTURETAG_PROJECTION), 3);
    EXPECT_EQ(t->GetFloat(TEXTURETAG_OFFSETX), 0.5);
    EXPECT_EQ(t->GetFloat(TEXTURETAG_OFFSETY), 0.0);
    EXPECT_EQ(t->GetFloat(TEXTURETAG_LENGTHX), 1.0); // one tile's length: tiles 1 and 2
    EXPECT_EQ(t->GetFloat(TEXTURETAG_LENGTHY), 0.5);
    // Oxygen has no slot, so it keeps its colour tags and shows the object's X-ray setting.
    BaseObject* o = OfType(root, Opolygon)[5];
    EXPECT_EQ(TagTypes(o), (std::vector<Int32>{Tphong, Tuvw}));
    EXPECT_TRUE(Color(o).xray);

    const auto sweeps = OfType(root, Osweep);
    EXPECT_EQ(TagTypes(sweeps[0]), (std::vector<Int32>{Ttexture, Tphong}));
    EXPECT_EQ(sweeps[0]->GetFirstTag()->GetDataInstance()->GetCount(), 0); // no mapping for bonds
    EXPECT_EQ(host::MaterialOf(static_cast<TextureTag*>(sweeps[0]->GetFirstTag()), doc), doubleBond);
    EXPECT_TRUE(Color(sweeps[0]).xray); // bonds keep their colour and X-ray when textured
    EXPECT_EQ(TagTypes(sweeps[1]), std::vector<Int32>{Tphong});
    EXPECT_EQ(TagTypes(sweeps[2]), std::vector<Int32>{Tphong});

    BaseObject* n = Children(root)[0];
    // On a nucleus the texture tag comes after the shading tag and holds no mapping parameters;
    // the nucleus also never shows X-ray.
    EXPECT_EQ(TagTypes(n), (std::vector<Int32>{Tphong, Ttexture, Tuvw}));
    EXPECT_EQ(n->GetTag(Ttexture)->GetDataInstance()->GetCount(), 0);
    EXPECT_FALSE(Color(n).xray);
}

// Two slots name C; the first, with an empty link, decides, so carbon gets no texture. The O slot
// gives oxygen one.
TEST_F(CacheTest, FirstSlotWinsAndDeletedMaterialsStopApplying)
{
    BaseObject* op = LoadMolecule(kSmall);
    BaseMaterial* first = NewMaterial("First");
    AddSlot(op, "C", nullptr);
    AddSlot(op, "C", first);
    AddSlot(op, "O", first);
    BaseObject* root = Build(op);
    EXPECT_EQ(TagTypes(OfType(root, Opolygon)[0]),
              (std::vector<Int32>{Tphong, Tuvw})); // first slot, empty link
    EXPECT_EQ(TagTypes(OfType(root, Opolygon)[1]), (std::vector<Int32>{Ttexture, Tphong, Tuvw}));
    // A slot switched off applies to nothing.
    Set(op, OXTESSARY_MATERIAL_USE + 40, host::BoolData(false));
    EXPECT_EQ(TagTypes(OfType(Build(op), Opolygon)[1]), (std::vector<Int32>{Tphong, Tuvw}));
    Set(op, OXTESSARY_MATERIAL_USE + 40, host::BoolData(true));
    // Once its material is freed, the slot applies to nothing, and oxygen's colour properties
    // return after the rebuild.
    BaseMaterial::Free(first);
    root = Rebuild(op);
    EXPECT_EQ(TagTypes(OfType(root, Opolygon)[1]), (std::vector<Int32>{Tphong, Tuvw}));
    EXPECT_TRUE(host::HasColorProperties(OfType(root, Opolygon)[1]));
}

TEST_F(CacheTest, CleanCacheIsReturnedUnchanged)
{
    BaseObject* op = LoadMolecule(kSmall);
    BaseObject* first = Build(op);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Build(op), first);
    // Even the preset write-back waits for a rebuild: a value stored without the dirty mark asks for none.
    op->GetDataInstance()->SetDataNoDirty(OXTESSARY_HYDROGEN_COLOR, GeData(Vector(0, 1, 0)));
    Data(op)->presets[0].hydrogen = Vector(1, 0, 0);
    HierarchyHelp hh(doc, 1.0, nullptr);
    EXPECT_EQ(Data(op)->GetVirtualObjects(op, &hh), first);
    EXPECT_EQ(Data(op)->presets[0].hydrogen, Vector(1, 0, 0));
    // A user edit, or an update message, asks for a new one.
    Set(op, OXTESSARY_ATOM_RADIUS, GeData(30.0));
    BaseObject* second = Build(op);
    EXPECT_NE(second, first);
    // MSG_UPDATE also forces a new cache, without any parameter change.
    op->Message(MSG_UPDATE);
    EXPECT_NE(Build(op), second);
}

// The whole serialised cache of the single sulphur atom is compared as one string, so any change
// to tags, colour mode, mesh counts or the order of keys breaks this test.
TEST_F(CacheTest, DumpShowsTheHierarchy)
{
    BaseObject* root = Build(LoadMolecule(kSingle));
    const std::string dump = host::DumpObject(root, doc, 0);
    EXPECT_EQ(dump,
              "{\"type\": 5140,\"name\": \"\",\"position\": [0.0, 0.0, 0.0],\"params\": {},\"tags\": [],"
              "\"children\": [{\"type\": 5100,\"name\": \"S\",\"position\": [0.0, 0.0, 0.0],"
              "\"color\": {\"rgb\": [1.0, 1.0, 0.18823529411764706], \"mode\": 1, \"xray\": false},"
              "\"params\": {},\"tags\": [{\"type\": 5612}, {\"type\": 5671}],"
              "\"mesh\": {\"points\": 266, \"polygons\": 288, \"min\": [-25.0, -25.0, -25.0], "
              "\"max\": [25.0, 25.0, 25.0]},\"children\": []}]}");
}

// The fixture works on a copy of the module, whose resource folder (copy.res) the test may
// rewrite.
class ShortTableTest : public testutil::ModuleCopyTest
{
};

TEST_F(ShortTableTest, AtomsBeyondAShorterTableAreLeftOutButTheirBondsStay)
{
    BaseObject* op = LoadMolecule(kSmall);
    ASSERT_NE(op, nullptr);
    // This table knows hydrogen only. Setting a parameter through the user path makes the object
    // build against it.
    std::ofstream(copy.res / "ptable.csv") << "symbol,color,r1,r2,r3\n-,RRGGBB,pm,pm,pm\nH,FFFFFF,25,31,120\n";
    host::SetUserParameter(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(0)));
    BaseObject* root = Build(op);
    // C, O and N are unknown to the table and get no sphere, yet all three unnamed bond sweeps
    // still appear.
    EXPECT_EQ(Names(root), (std::vector<std::string>{"H", "", "", ""}));
}

// Counts the allocations of a full rebuild, then fails each one in turn exactly once. A refused
// root is skipped. Any other cache may lack at most one atom with its nucleus, or one other child.
// No sweep may be left with only half of its parts.
TEST_F(CacheTest, EveryAllocationFailingInTurnLeavesASoundCache)
{
    BaseObject* op = LoadMolecule(kSmall);
    BaseMaterial* mat = NewMaterial("M");
    AddSlot(op, "C", mat);
    AddSlot(op, "BD3", mat);
    AddSlot(op, "NUC", mat);
    Set(op, OXTESSARY_SHOW_NUCLEUS, host::BoolData(true));
    BaseObject* full = Build(op);
    const size_t complete = Children(full).size();
    host::Faults::Clear();
    Rebuild(op);
    const Int64 allocations = host::Faults::Requested();
    ASSERT_GT(allocations, 20);
    for (Int64 k = 0; k < allocations; ++k)
    {
        host::Faults::Clear();
        host::Faults::FailAfter(host::AllocKind::Any, k, 1);
        BaseObject* root = Rebuild(op);
        host::Faults::Clear();
        if (root == nullptr)
            continue; // the root itself was refused
        EXPECT_LE(Children(root).size(), complete) << k;
        // At most one atom (with its nucleus) or one other piece is missing.
        EXPECT_GE(Children(root).size() + 2, complete) << k;
        for (BaseObject* sweep : OfType(root, Osweep))
            EXPECT_EQ(Children(sweep).size(), 2u) << k;
    }
    // With faults cleared, the next rebuild is complete again, so no failure leaves lasting state
    // behind.
    EXPECT_EQ(Children(Rebuild(op)).size(), complete);
}
