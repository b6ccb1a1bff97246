// Material slots turned into settings records and texture tags, through the module file.
#include "modulefixture.h"
#include "tessobj.h"

#include "oxtessary.h"

using namespace cinema;
using testutil::TagTypes;

namespace
{
const std::string kSmall = testutil::SourcePath("tests/data/cache/small.mol");   // C, O, H, N
const std::string kSingle = testutil::SourcePath("tests/data/cache/single.mol"); // one S

BaseObject* Sphere(const BaseObject* root, const char* name)
{
    for (BaseObject* c = root != nullptr ? root->GetDown() : nullptr; c != nullptr; c = c->GetNext())
        if (c->GetType() == Opolygon && c->GetName() == String(name))
            return c;
    return nullptr;
}
} // namespace

class SlotsTest : public testutil::ModuleTest
{
protected:
    std::vector<Int32> Codes(BaseObject* op)
    {
        std::vector<Int32> out;
        for (const ElementSettings& s : testutil::Data(op)->elementSettings)
            out.push_back(s.code);
        return out;
    }
};

TEST_F(SlotsTest, SymbolTextsAndTheirCodes)
{
    struct Case
    {
        const char* text;
        Int32 code;
    };
    // Elements first (the lookup folds case and trims), then the special texts, trimmed and folded.
    const Case cases[] = {
        {"C", 5},       {" c ", 5},      {"CL", 16},     {"n", 6},        {"Nu", -1},      {"BD1", 1001},
        {"bd2", 1002},  {" Bd3\t", 1003}, {"bD4", 1004}, {"BD5", -1},     {"BD0", -1},     {"BD", -1},
        {"B D1", -1},   {"BD11", -1},    {"xBD1", -1},   {"NUC", 2000},   {" nuc ", 2000}, {"NUCLEUS", -1},
        {"N U C", -1},  {"", -1},        {"  ", -1},     {"Xx", -1},
    };
    BaseObject* op = NewMolecule();
    for (const Case& c : cases)
        AddSlot(op, c.text, nullptr);
    // A slot that is switched off applies to nothing, whatever it names.
    AddSlot(op, "C", nullptr);
    Set(op, OXTESSARY_MATERIAL_USE + 20 * Int32(std::size(cases)), GeData(false));
    Build(op);
    std::vector<Int32> expected;
    for (const Case& c : cases)
        expected.push_back(c.code);
    expected.push_back(-1);
    const std::vector<Int32> codes = Codes(op);
    ASSERT_EQ(codes.size(), expected.size());
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], expected[i]) << '"' << (i < std::size(cases) ? cases[i].text : "off") << '"';
}

TEST_F(SlotsTest, EveryMappingValueReachesTheAtomsTag)
{
    struct Case
    {
        const char* element;
        Int32 projection;
        Float offsetU, offsetV, tilesU, tilesV;
    };
    const Case cases[] = {{"C", 0, 0.1, 0.2, 3.0, 4.0},
                          {"O", 2, 0.5, 0.75, 0.01, 5.0},
                          {"H", 3, 0.0, 1.0, 2.5, 0.5},
                          {"N", 6, 0.9, 0.0, 1.0, 1.25}};
    BaseObject* op = LoadMolecule(kSmall);
    BaseContainer* bc = op->GetDataInstance();
    std::vector<BaseMaterial*> materials;
    for (const Case& c : cases)
    {
        materials.push_back(NewMaterial(c.element));
        AddSlot(op, c.element, materials.back());
        const Int32 base = 20 * (bc->GetInt32(OXTESSARY_MATERIAL_COUNT) - 1);
        bc->SetInt32(OXTESSARY_MATERIAL_PROJECTION + base, c.projection);
        bc->SetFloat(OXTESSARY_MATERIAL_OFFSET_U + base, c.offsetU);
        bc->SetFloat(OXTESSARY_MATERIAL_OFFSET_V + base, c.offsetV);
        bc->SetFloat(OXTESSARY_MATERIAL_TILES_U + base, c.tilesU);
        bc->SetFloat(OXTESSARY_MATERIAL_TILES_V + base, c.tilesV);
    }
    BaseObject* root = Build(op);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.element);
        BaseObject* sphere = Sphere(root, c.element);
        ASSERT_NE(sphere, nullptr);
        ASSERT_EQ(TagTypes(sphere), (std::vector<Int32>{Ttexture, Tphong, Tuvw}));
        auto* tag = static_cast<TextureTag*>(sphere->GetFirstTag());
        EXPECT_EQ(host::MaterialOf(tag, doc), materials[i]);
        const BaseContainer* t = tag->GetDataInstance();
        // Exactly the five mapping values, with their types: the projection an integer, the rest floats. The
        // tag keeps tiles as the length of one tile, and gives them back as tiles.
        EXPECT_EQ(t->GetCount(), 5);
        const std::pair<Int32, GeData> values[] = {{TEXTURETAG_PROJECTION, GeData(c.projection)},
                                                   {TEXTURETAG_OFFSETX, GeData(c.offsetU)},
                                                   {TEXTURETAG_OFFSETY, GeData(c.offsetV)},
                                                   {TEXTURETAG_LENGTHX, GeData(1.0 / c.tilesU)},
                                                   {TEXTURETAG_LENGTHY, GeData(1.0 / c.tilesV)}};
        for (const auto& [id, value] : values)
        {
            const GeData* got = t->GetDataPointer(id);
            ASSERT_NE(got, nullptr) << id;
            EXPECT_TRUE(*got == value) << id;
        }
        for (const auto& [id, tiles] : {std::pair{TEXTURETAG_TILESX, c.tilesU}, std::pair{TEXTURETAG_TILESY, c.tilesV}})
        {
            GeData got;
            ASSERT_TRUE(tag->GetParameter(ConstDescID(DescLevel(id)), got, DESCFLAGS_GET::NONE));
            EXPECT_DOUBLE_EQ(got.GetFloat(), tiles) << id;
        }
    }
}

TEST_F(SlotsTest, AnAtomWhoseTextureTagIsRefusedGetsNothing)
{
    // The sphere's Phong tag is the build's first tag, its texture tag the second (its UVW tag came with it).
    BaseObject* op = LoadMolecule(kSingle);
    AddSlot(op, "S", NewMaterial("Sulphur"));
    Set(op, OXTESSARY_XRAY, GeData(true));
    host::Faults::FailAfter(host::AllocKind::Tag, 1, 1);
    BaseObject* root = Build(op);
    EXPECT_EQ(host::Faults::Refused(), 1);
    host::Faults::Clear();
    BaseObject* sphere = Sphere(root, "S");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(TagTypes(sphere), (std::vector<Int32>{Tphong, Tuvw}));
    EXPECT_FALSE(host::HasColorProperties(sphere));

    // Nuclei and bonds keep the display colour they already had.
    BaseObject* small = LoadMolecule(kSmall);
    AddSlot(small, "NUC", NewMaterial("Nucleus"));
    AddSlot(small, "BD2", NewMaterial("Double"));
    Set(small, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    root = Build(small);
    ASSERT_NE(root, nullptr);
    host::Faults::FailNext(host::AllocKind::Tag, 1000);
    small->SetDirty(DIRTYFLAGS::DATA);
    root = Build(small);
    host::Faults::Clear();
    ASSERT_NE(root, nullptr);
    int nuclei = 0;
    for (BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        // Only the spheres' UVW tags, which came with them.
        const bool sphere = c->GetType() == Opolygon;
        nuclei += sphere && std::string(host::TextOf(c->GetName())).find(" nucleus") != std::string::npos;
        EXPECT_EQ(TagTypes(c), sphere ? std::vector<Int32>{Tuvw} : std::vector<Int32>{})
            << host::TextOf(c->GetName());
        EXPECT_TRUE(host::HasColorProperties(c)) << host::TextOf(c->GetName());
    }
    EXPECT_EQ(nuclei, 4);
}

TEST_F(SlotsTest, SlotsMadeByAScriptGetTheirStartingValuesAndKeepTheUsers)
{
    // A script sets the count without the add button: the execution pass that follows writes what the new slots
    // lack and marks them written; a value already there (one the script set) stays.
    BaseObject* op = LoadMolecule(kSmall);
    ASSERT_NE(op, nullptr);
    BaseContainer* bc = op->GetDataInstance();
    host::SetScriptParameter(op, OXTESSARY_MATERIAL_COUNT, GeData(Int32(2)));
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_U + 20, 3.0);
    doc->ExecutePasses(nullptr, true, true, false, BUILDFLAGS::NONE);
    for (Int32 base : {0, 20})
    {
        SCOPED_TRACE(base);
        EXPECT_TRUE(bc->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET + base));
        EXPECT_EQ(bc->GetInt32(OXTESSARY_MATERIAL_PROJECTION + base, -1), 6);
        EXPECT_TRUE(bc->GetBool(OXTESSARY_MATERIAL_USE + base, false));
        EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_OFFSET_U + base, -1.0), 0.0);
        EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_OFFSET_V + base, -1.0), 0.0);
        EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_TILES_U + base, -1.0), base == 0 ? 1.0 : 3.0);
        EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_TILES_V + base, -1.0), 1.0);
        // The symbol and the link are the user's from the start: nothing is written for them.
        EXPECT_EQ(bc->GetDataPointer(OXTESSARY_MATERIAL_SYMBOL + base), nullptr);
        EXPECT_EQ(bc->GetDataPointer(OXTESSARY_MATERIAL_LINK + base), nullptr);
    }
    EXPECT_EQ(bc->GetDataPointer(OXTESSARY_MATERIAL_DEFAULTS_SET + 40), nullptr); // beyond the count

    // What the user enters from then on survives a save and an open.
    Set(op, OXTESSARY_MATERIAL_OFFSET_V, GeData(0.25));
    Set(op, OXTESSARY_MATERIAL_PROJECTION + 20, GeData(Int32(2)));
    Set(op, OXTESSARY_MATERIAL_USE + 20, GeData(false));
    testutil::TempDir dir;
    const std::string scene = (dir.Path() / "slots.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    opened->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseContainer* read = opened->GetFirstObject()->GetDataInstance();
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_OFFSET_V), 0.25);
    EXPECT_EQ(read->GetInt32(OXTESSARY_MATERIAL_PROJECTION + 20), 2);
    EXPECT_FALSE(read->GetBool(OXTESSARY_MATERIAL_USE + 20, true));
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_TILES_U + 20), 3.0);
    host::CloseDocument(opened);
}

TEST_F(SlotsTest, AStoredSlotWithoutItsFlagGetsOnlyWhatItLacks)
{
    // A scene stored a slot whose values were never marked written, with some of them entered: opening it
    // writes the missing ones and keeps those entered.
    BaseObject* op = NewMolecule();
    BaseContainer* bc = op->GetDataInstance();
    bc->SetInt32(OXTESSARY_MATERIAL_COUNT, 1);
    bc->SetInt32(OXTESSARY_MATERIAL_PROJECTION, 3);
    bc->SetBool(OXTESSARY_MATERIAL_USE, false);
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_V, 2.5);
    testutil::TempDir dir;
    const std::string scene = (dir.Path() / "slot.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    const BaseContainer* read = opened->GetFirstObject()->GetDataInstance();
    EXPECT_TRUE(read->GetBool(OXTESSARY_MATERIAL_DEFAULTS_SET));
    EXPECT_EQ(read->GetInt32(OXTESSARY_MATERIAL_PROJECTION), 3);
    EXPECT_FALSE(read->GetBool(OXTESSARY_MATERIAL_USE, true));
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_OFFSET_U, -1.0), 0.0);
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_OFFSET_V, -1.0), 0.0);
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_TILES_U, -1.0), 1.0);
    EXPECT_EQ(read->GetFloat(OXTESSARY_MATERIAL_TILES_V), 2.5);
    host::CloseDocument(opened);
}
