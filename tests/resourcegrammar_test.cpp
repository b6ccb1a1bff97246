// The description grammar word by word: what each word sets, the constructs of the vendor's descriptions the
// reader once refused, how host descriptions are merged, and what it refuses, each naming file and line.
#include "resource.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace cinema;

namespace
{
// The header of the description `t`; the container's own name (T) is not in it, as in the vendor's files.
const char* const kHeader = "enum\n{\n  T_A = 1000,\n  T_B,\n  T_G = 1100,\n  T_X = 0,\n  T_Y,\n};\n";
const char* const kStr = "STRINGTABLE T\n{\n  T \"Test\";\n  T_A \"Alpha\";\n  T_Y \"Why\";\n}\n";

// `CONTAINER T` around body, on the object page of Obase.
std::string OnObjectPage(const std::string& body)
{
    return "CONTAINER T\n{\n  NAME T;\n  INCLUDE Obase;\n  GROUP ID_OBJECTPROPERTIES\n  {\n" + body +
           "\n  }\n}\n";
}

struct Loaded
{
    bool ok = false;
    std::string error;
    std::vector<host::DescriptionEntry> entries;

    const host::DescriptionEntry* Find(Int32 id) const
    {
        for (const auto& e : entries)
            if (e.id[0].id == id)
                return &e;
        return nullptr;
    }
    size_t Count(Int32 id) const
    {
        size_t n = 0;
        for (const auto& e : entries)
            n += e.id[0].id == id;
        return n;
    }
};

// A res folder with the description `t` (and any further files), loaded by name.
struct Folder
{
    testutil::TempDir dir;

    explicit Folder(const std::string& res, const std::string& str = kStr,
                    const std::string& header = kHeader)
    {
        Write("t", header, res, str);
    }
    void Write(const std::string& name, const std::string& header, const std::string& res,
               const std::string& str)
    {
        dir.Write("description/" + name + ".h", header);
        dir.Write("description/" + name + ".res", res);
        dir.Write("strings_en-US/description/" + name + ".str", str);
    }
    Loaded Load(const std::string& name = "t") const
    {
        Loaded l;
        l.ok = host::LoadDescriptionResource(Filename(dir.Path().string().c_str()), name, l.entries, nullptr,
                                             &l.error);
        return l;
    }
};

std::string Text(const BaseContainer& bc, Int32 id)
{
    return std::string(host::TextOf(bc.GetString(id)));
}

// ---- each word and what it sets

struct SettingCase
{
    const char* element; // placed on the object page; its symbol is T_A
    Int32 dtype;
    Int32 key;
    GeData expected;
};

const Float kPi = std::numbers::pi;

const SettingCase kSettingCases[] = {
    {"BOOL T_A { ANIM OFF; }", DTYPE_BOOL, DESC_ANIMATE, GeData(Int32(DESC_ANIMATE_OFF))},
    {"REAL T_A { ANIM MIX; }", DTYPE_REAL, DESC_ANIMATE, GeData(Int32(DESC_ANIMATE_MIX))},
    {"LONG T_A { HIDDEN; }", DTYPE_LONG, DESC_HIDE, host::BoolData(true)},
    {"COLOR T_A { OPEN; }", DTYPE_COLOR, DESC_GUIOPEN, host::BoolData(true)},
    {"FILENAME T_A { SCALE_H; }", DTYPE_FILENAME, DESC_SCALEH, host::BoolData(true)},
    {"FILENAME T_A { FIT_H; }", DTYPE_FILENAME, DESC_FITH, host::BoolData(true)},
    {"LONG T_A { PARENTID T_B; }", DTYPE_LONG, DESC_PARENTID, GeData(Int32(1001))},
    {"BOOL T_A { HIDDEN; PAGE; PARENTMSG ID_OBJECTPROPERTIES; }", DTYPE_BOOL, DESC_PARENTMSG,
     GeData(Int32(802))},
    {"REAL T_A { CUSTOMGUI REALSLIDER; }", DTYPE_REAL, DESC_CUSTOMGUI, GeData(Int32(CUSTOMGUI_REALSLIDER))},
    {"STRING T_A { CUSTOMGUI MULTISTRING; }", DTYPE_STRING, DESC_CUSTOMGUI,
     GeData(Int32(CUSTOMGUI_STRINGMULTI))},
    {"REAL T_A { MINSLIDER 0.5; }", DTYPE_REAL, DESC_MINSLIDER, GeData(0.5)},
    {"REAL T_A { MAXSLIDER 2.5; }", DTYPE_REAL, DESC_MAXSLIDER, GeData(2.5)},
    {"LONG T_A { MAXSLIDER 7; }", DTYPE_LONG, DESC_MAXSLIDER, GeData(Int32(7))},
    {"LONG T_A { STEP 2; }", DTYPE_LONG, DESC_STEP, GeData(Int32(2))},
    {"REAL T_A { MINEX; MIN 0; }", DTYPE_REAL, DESC_MINEX, host::BoolData(true)},
    {"REAL T_A { MAXEX; }", DTYPE_REAL, DESC_MAXEX, host::BoolData(true)},
    {"REAL T_A { UNIT DEGREE; }", DTYPE_REAL, DESC_UNIT, GeData(Int32(DESC_UNIT_DEGREE))},
    {"REAL T_A { UNIT TIME; }", DTYPE_REAL, DESC_UNIT, GeData(Int32(DESC_UNIT_TIME))},
    {"REAL T_A { UNIT REAL; }", DTYPE_REAL, DESC_UNIT, GeData(Int32(DESC_UNIT_FLOAT))},
    {"VECTOR T_A { UNIT METER; }", DTYPE_VECTOR, DESC_UNIT, GeData(Int32(DESC_UNIT_METER))},
    // Limits are written in the unit shown and kept as the value: degrees become radians, percent a fraction.
    {"REAL T_A { MIN 0; MAX 90; UNIT DEGREE; }", DTYPE_REAL, DESC_MAX, GeData(kPi / 2)},
    {"REAL T_A { UNIT PERCENT; MIN -50; MAXSLIDER 100.0; }", DTYPE_REAL, DESC_MIN, GeData(-0.5)},
    {"REAL T_A { UNIT PERCENT; MIN -50; MAXSLIDER 100.0; }", DTYPE_REAL, DESC_MAXSLIDER, GeData(1.0)},
    {"REAL T_A { UNIT METER; MAX 100; }", DTYPE_REAL, DESC_MAX, GeData(100.0)},
    {"VECTOR T_A { MIN -1; MAX 1; }", DTYPE_VECTOR, DESC_MIN, GeData(Vector(-1))},
    {"SEPARATOR T_A { LINE; }", DTYPE_SEPARATOR, DESC_SEPARATORLINE, host::BoolData(true)},
    {"GROUP T_A { COLUMNS 3; }", DTYPE_GROUP, DESC_COLUMNS, GeData(Int32(3))},
    {"GROUP T_A { LAYOUTGROUP; COLUMNS 2; }", DTYPE_GROUP, DESC_LAYOUTGROUP, host::BoolData(true)},
    {"GROUP T_A { DEFAULT 1; SCALE_H; }", DTYPE_GROUP, DESC_DEFAULT, GeData(Int32(1))},
    {"GROUP T_A { HIDDEN; }", DTYPE_GROUP, DESC_HIDE, host::BoolData(true)},
    // The custom types the vendor's descriptions use, with their interfaces' settings.
    {"SPLINE T_A { SHOWGRID_H; EDIT_V; }", 1009060, 10000, host::BoolData(true)},
    {"SPLINE T_A { X_MIN 0; X_MAX 2; }", 1009060, 10007, GeData(2.0)},
    {"SPLINE T_A { MINSIZE_V 90; }", 1009060, 10017, GeData(Int32(90))},
    {"MATPREVIEW T_A { OPEN; MIN_WIDTH 100; }", 1011153, 1000, GeData(Int32(100))},
    {"MATPREVIEW T_A { NO_SIZE_POPUP; }", 1011153, 1002, host::BoolData(true)},
    {"SHADERLINK T_A { }", DTYPE_BASELISTLINK, DESC_SHADERLINKFLAG, host::BoolData(true)},
    {"SHADERLINK T_A { }", DTYPE_BASELISTLINK, DESC_CUSTOMGUI, GeData(Int32(1001066))},
    {"GRADIENT T_A { COLOR; ICC_BASEDOCUMENT; }", 1000481, DESC_ANIMATE, GeData(Int32(DESC_ANIMATE_ON))},
    {"UNITSCALE T_A { }", 200000275, DESC_ANIMATE, GeData(Int32(DESC_ANIMATE_ON))},
    {"LENSGLOW T_A { }", 1000997, DESC_ANIMATE, GeData(Int32(DESC_ANIMATE_ON))},
};

TEST(ResourceGrammar, EachWordSetsItsDescriptionSetting)
{
    for (const SettingCase& sc : kSettingCases)
    {
        SCOPED_TRACE(sc.element);
        const Loaded d = Folder(OnObjectPage(sc.element)).Load();
        ASSERT_TRUE(d.ok) << d.error;
        const host::DescriptionEntry* e = d.Find(1000);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id[0].dtype, sc.dtype);
        EXPECT_TRUE(e->parent == DescID::Create(DescLevel(802, DTYPE_GROUP, 0)));
        const GeData* v = e->settings.GetDataPointer(sc.key);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->GetType(), sc.expected.GetType());
        if (v->GetType() == DA_REAL)
            EXPECT_NEAR(v->GetFloat(), sc.expected.GetFloat(), 1e-12);
        else
            EXPECT_TRUE(*v == sc.expected);
        EXPECT_EQ(Text(e->settings, DESC_NAME), "Alpha");
    }
}

TEST(ResourceGrammar, ListsKeepTheirEntries)
{
    // ACCEPT and REFUSE hold node types by id with their names; a cycle its values, their labels and icons.
    const Loaded d =
        Folder(OnObjectPage("LINK T_A { ACCEPT { Obase; 5682; } REFUSE { Osky; Oforeground; } }\n"
                            "LONG T_B { CYCLE { T_X; -1; T_Y~200000135; } }"))
            .Load();
    ASSERT_TRUE(d.ok) << d.error;
    const BaseContainer* accept = d.Find(1000)->settings.GetContainerInstance(DESC_ACCEPT);
    ASSERT_NE(accept, nullptr);
    ASSERT_EQ(accept->GetCount(), 2);
    EXPECT_EQ(Text(*accept, 5155), "Obase");
    EXPECT_EQ(Text(*accept, 5682), "5682");
    const BaseContainer* refuse = d.Find(1000)->settings.GetContainerInstance(DESC_REFUSE);
    ASSERT_NE(refuse, nullptr);
    EXPECT_EQ(Text(*refuse, 5105), "Osky");
    EXPECT_EQ(Text(*refuse, 5121), "Oforeground");

    const BaseContainer& b = d.Find(1001)->settings;
    const BaseContainer* cycle = b.GetContainerInstance(DESC_CYCLE);
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->GetCount(), 2); // the separator (-1) holds no value
    EXPECT_EQ(Text(*cycle, 0), "T_X");
    EXPECT_EQ(Text(*cycle, 1), "Why");
    const BaseContainer* icons = b.GetContainerInstance(DESC_CYCLEICONS);
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->GetCount(), 1);
    EXPECT_EQ(icons->GetInt32(1), 200000135);
}

// ---- what the vendor's descriptions write and the reader once refused

TEST(ResourceGrammar, ReadsTheVendorsConstructs)
{
    // `;` after a block; HIDE of a symbol inside a group; an empty cycle; the container's own name labelled in
    // the string table but declared nowhere; a string table named in another case; a name and a short name.
    const Folder f(
        OnObjectPage("    GROUP T_G\n    {\n      HIDE T_B;\n      LONG T_A { MIN 0; CYCLE { }; };\n"
                     "      REAL T_B { };\n    };"),
        "STRINGTABLE t\n{\n  T \"Test\";\n  T_A \"Alpha\" \"A\";\n}\n");
    for (const char* name : {"t", "T"}) // registered in another case than the files are named
    {
        SCOPED_TRACE(name);
        const Loaded d = f.Load(name);
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.entries.size(), 4u);
        const host::DescriptionEntry* a = d.Find(1000);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->parent == DescID::Create(DescLevel(1100, DTYPE_GROUP, 0)));
        EXPECT_TRUE(a->settings.GetData(DESC_MIN) == GeData(Int32(0)));
        ASSERT_NE(a->settings.GetContainerInstance(DESC_CYCLE), nullptr);
        EXPECT_EQ(Text(a->settings, DESC_NAME), "Alpha");
        EXPECT_EQ(Text(a->settings, DESC_SHORT_NAME), "A");
        EXPECT_TRUE(d.Find(1001)->settings.GetBool(DESC_HIDE));
        EXPECT_FALSE(d.Find(1100)->settings.GetBool(DESC_HIDE));
    }
}

TEST(ResourceGrammar, FilesAreFoundWithoutRegardToCase)
{
    testutil::TempDir dir;
    dir.Write("description/Oatom.h", kHeader);
    dir.Write("description/OATOM.res", "CONTAINER Oatom\n{\n  NAME Oatom;\n  LONG T_A { }\n}\n");
    dir.Write("strings_en-US/description/oatom.str", "STRINGTABLE Oatom\n{\n  Oatom \"Atom\";\n}\n");
    std::vector<host::DescriptionEntry> entries;
    std::string error;
    EXPECT_TRUE(host::LoadDescriptionResource(Filename(dir.Path().string().c_str()), "Oatom", entries,
                                              nullptr, &error))
        << error;
    EXPECT_EQ(entries.size(), 1u);
    // Two files that differ only in case leave the host no way to choose.
    dir.Write("description/oAtom.res", "CONTAINER Oatom\n{\n}\n");
    EXPECT_FALSE(host::LoadDescriptionResource(Filename(dir.Path().string().c_str()), "oatom", entries,
                                               nullptr, &error));
    EXPECT_NE(error.find("match"), std::string::npos) << error;
}

TEST(ResourceGrammar, ResourceWithoutResFolderStillInitialises)
{
    // The vendor's hello-world example has no res folder and stops when Init fails.
    testutil::TempDir dir;
    GeResource resource;
    EXPECT_TRUE(resource.Init(Filename(dir.Path().string().c_str())));
    EXPECT_TRUE(resource.LoadString(50000).IsEmpty());
    resource.Free();
    // A res folder with a broken string table still fails, as the host shows an error for it.
    dir.Write("res/c4d_symbols.h", "enum { IDS_A = 1 };\n");
    dir.Write("res/strings_en-US/c4d_strings.str", "STRINGTABLE { IDS_A \"a\" }\n");
    GeResource broken;
    EXPECT_FALSE(broken.Init(Filename(dir.Path().string().c_str())));
    broken.Free();
}

TEST(ResourceGrammar, StringTableIsOptionalButNeedsItsSymbols)
{
    testutil::TempDir dir;
    const Filename res(dir.Path().string().c_str());
    std::map<Int32, String> strings{{1, String("stale")}};
    std::string error;
    // No table at all (a module whose res folder holds descriptions only): no strings, and no failure.
    ASSERT_TRUE(host::LoadStringTable(res, strings, &error)) << error;
    EXPECT_TRUE(strings.empty());

    // A table needs the header that gives its symbols their ids.
    dir.Write("strings_en-US/c4d_strings.str", "STRINGTABLE\n{\n  IDS_B \"b\";\n}\n");
    EXPECT_FALSE(host::LoadStringTable(res, strings, &error));
    EXPECT_NE(error.find("c4d_symbols.h"), std::string::npos) << error;

    dir.Write("c4d_symbols.h", "enum { IDS_A = 7, IDS_B };\n");
    dir.Write("strings_en-US/c4d_strings.str", "STRINGTABLE\n{\n  IDS_B \"b\";\n  IDS_C \"c\";\n}\n");
    EXPECT_FALSE(host::LoadStringTable(res, strings, &error));
    EXPECT_NE(error.find("c4d_strings.str:4: unknown symbol 'IDS_C'"), std::string::npos) << error;

    // One text a symbol: a second string is a description table's short name, which this table has not.
    dir.Write("strings_en-US/c4d_strings.str", "STRINGTABLE\n{\n  IDS_B \"b\" \"c\";\n}\n");
    EXPECT_FALSE(host::LoadStringTable(res, strings, &error));
    EXPECT_NE(error.find("c4d_strings.str:3"), std::string::npos) << error;

    dir.Write("strings_en-US/c4d_strings.str", "STRINGTABLE\n{\n  IDS_B \"b\";\n}\n");
    ASSERT_TRUE(host::LoadStringTable(res, strings, &error)) << error;
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(std::string(host::TextOf(strings[8])), "b");
}

// ---- host descriptions and the module's own, included

TEST(ResourceGrammar, IncludedDescriptionsAreMerged)
{
    // A host base through another (Texpression builds on Tbase): its group takes the elements added to it.
    {
        const Loaded d = Folder("CONTAINER T\n{\n  INCLUDE Texpression;\n  GROUP ID_TAGPROPERTIES\n  {\n    "
                                "BOOL T_A { }\n  }\n}\n")
                             .Load();
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.entries.size(), 2u);
        EXPECT_EQ(d.entries[0].id[0].id, 803);
        EXPECT_EQ(d.Count(803), 1u);
        EXPECT_TRUE(d.Find(1000)->parent == d.entries[0].id);
    }
    // Groups inside groups of the base, and HIDE of a base's group.
    {
        const Loaded d =
            Folder("CONTAINER T\n{\n  INCLUDE Ofalloff_standard;\n  INCLUDE toolsculptbrushbase;\n"
                   "  HIDE MDATA_SCULPTBRUSH_STAMP_GROUP;\n  HIDE FALLOFF_SIZE;\n"
                   "  GROUP FALLOFF_GROUPFALLOFF { GROUP FALLOFF_SETTINGS { LONG T_A { } } }\n}\n")
                .Load();
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_TRUE(d.Find(5109)->parent == DescID::Create(DescLevel(5100, DTYPE_GROUP, 0)));
        EXPECT_TRUE(d.Find(1000)->parent == DescID::Create(DescLevel(5109, DTYPE_GROUP, 0)));
        EXPECT_TRUE(d.Find(10400)->settings.GetBool(DESC_HIDE));
        EXPECT_FALSE(d.Find(10200)->settings.GetBool(DESC_HIDE));
    }
    // Another description of the module's folder: its elements, labels and symbols; an element it has that
    // the includer writes again is the includer's, in the includer's place.
    {
        Folder f("CONTAINER T\n{\n  INCLUDE Ubase;\n  HIDE U_ONLY;\n  REAL T_A { }\n}\n");
        f.Write("ubase", "enum { U_ONLY = 2000, T_A = 1000 };\n",
                "CONTAINER Ubase\n{\n  NAME Ubase;\n  INCLUDE Obase;\n  GROUP ID_OBJECTPROPERTIES\n  {\n"
                "    LONG T_A { }\n    BOOL U_ONLY { }\n  }\n}\n",
                "STRINGTABLE Ubase\n{\n  U_ONLY \"Only U\";\n}\n");
        const Loaded d = f.Load();
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.entries.size(), 3u);
        EXPECT_EQ(d.entries[0].id[0].id, 802);
        EXPECT_EQ(d.entries[1].id[0].id, 2000);
        EXPECT_EQ(Text(d.entries[1].settings, DESC_NAME), "Only U");
        EXPECT_TRUE(d.entries[1].settings.GetBool(DESC_HIDE));
        EXPECT_EQ(d.entries[2].id[0].id, 1000);
        EXPECT_EQ(d.entries[2].id[0].dtype, DTYPE_REAL);
        EXPECT_EQ(d.entries[2].parent.GetDepth(), 0);
    }
}

// ---- what the host would refuse

struct Refusal
{
    const char* what;
    std::string res; // the layout of `t`
    const char* expected;
    std::string str = kStr;
};

const Refusal kRefusals[] = {
    {"unknown word in a parameter", OnObjectPage("LONG T_A { FROB 1 2 \"x\"; }"),
     "t.res:7: 'FROB' is not a setting of LONG"},
    {"misspelt type", OnObjectPage("REEL T_A { }"),
     "t.res:7: 'REEL' is neither an element type nor a word of GROUP"},
    {"unknown word in the container", "CONTAINER T\n{\n  DESCRIPTION T;\n}\n",
     "t.res:3: 'DESCRIPTION' is neither"},
    {"unit the host does not know", OnObjectPage("REAL T_A { UNIT FURLONG; }"),
     "t.res:7: unknown unit 'FURLONG'"},
    {"unit on a whole number", OnObjectPage("LONG T_A { UNIT METER; }"),
     "t.res:7: 'UNIT' is not a setting of LONG"},
    {"base the host does not know", "CONTAINER T\n{\n  INCLUDE Nobase;\n}\n",
     "t.res:3: INCLUDE of an unknown description 'Nobase'"},
    {"ANIMATE for ANIM", OnObjectPage("FILENAME T_A { ANIMATE OFF; }"),
     "t.res:7: 'ANIMATE' is not a setting of FILENAME (the host's word is ANIM)"},
    {"bare HIDE in a parameter", OnObjectPage("LONG T_A { HIDE; }"),
     "t.res:7: 'HIDE' is not a setting of LONG (a parameter is hidden with HIDDEN"},
    {"parameter DEFAULT", OnObjectPage("REAL T_A { DEFAULT 1.0; }"),
     "t.res:7: 'DEFAULT' is not a setting of REAL"},
    {"colour DEFAULT", OnObjectPage("COLOR T_A { DEFAULT 0.0 0.0 0.5; }"),
     "t.res:7: 'DEFAULT' is not a setting of COLOR"},
    {"limit on a BOOL", OnObjectPage("BOOL T_A { MIN 0; }"), "t.res:7: 'MIN' is not a setting of BOOL"},
    {"interface the host does not know", OnObjectPage("REAL T_A { CUSTOMGUI FANCY; }"),
     "t.res:7: unknown interface 'FANCY'"},
    {"ACCEPT of an unknown type", OnObjectPage("LINK T_A { ACCEPT { Onothing; } }"),
     "t.res:7: expected a node type"},
    {"ANIM with another word", OnObjectPage("BOOL T_A { ANIM SOMETIMES; }"),
     "t.res:7: expected OFF, ON or MIX"},
    {"HIDE of an unknown symbol", OnObjectPage("HIDE T_NOPE;"), "t.res:7: unknown symbol 'T_NOPE'"},
    {"NAME of an unknown symbol", "CONTAINER T\n{\n  NAME T_NOPE;\n}\n", "t.res:3: NAME 'T_NOPE' is neither"},
    {"container of another name", "CONTAINER U\n{\n}\n",
     "t.res:1: the container 'U' is not the description 't'"},
    {"string table of another description", "CONTAINER T\n{\n}\n", "t.str:1: the table 'U'",
     "STRINGTABLE U\n{\n}\n"},
    {"symbol of a base not included", "CONTAINER T\n{\n  INCLUDE Obase;\n  GROUP ID_TAGPROPERTIES { }\n}\n",
     "t.res:4: unknown symbol 'ID_TAGPROPERTIES'"},
    {"element inside an element", OnObjectPage("LONG T_A { BOOL T_B { } }"),
     "t.res:7: an element cannot be placed inside LONG"},
    {"cycle entry that is a number", OnObjectPage("LONG T_A { CYCLE { 5; } }"),
     "t.res:7: expected a cycle value"},
    {"group written twice", OnObjectPage("GROUP T_G { }\nGROUP T_G { }"), "t.res:8: 'T_G' appears twice"},
    {"three texts for a symbol", "CONTAINER T\n{\n}\n",
     "t.str:3: 'T_A' has more than a name and a short name",
     "STRINGTABLE T\n{\n  T_A \"a\" \"b\" \"c\";\n}\n"},
    {"unknown symbol in the string table", "CONTAINER T\n{\n}\n",
     "t.str:4: unknown symbol 'ID_TAGPROPERTIES'",
     "STRINGTABLE T\n{\n  T_A \"a\";\n  ID_TAGPROPERTIES \"Tag\";\n}\n"},
};

TEST(ResourceGrammar, RefusesWhatTheHostWouldRefuseNamingFileAndLine)
{
    for (const Refusal& r : kRefusals)
    {
        SCOPED_TRACE(r.what);
        const Loaded d = Folder(r.res, r.str).Load();
        EXPECT_FALSE(d.ok);
        EXPECT_NE(d.error.find(r.expected), std::string::npos) << d.error;
    }
}

TEST(ResourceGrammar, RefusesADescriptionIncludingItself)
{
    Folder f("CONTAINER T\n{\n  INCLUDE U;\n}\n");
    f.Write("u", "enum { U_A = 1 };\n", "CONTAINER U\n{\n  INCLUDE T;\n}\n", "STRINGTABLE U\n{\n}\n");
    const Loaded d = f.Load();
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("t.res:3: in the description 'U' it includes: "), std::string::npos) << d.error;
    EXPECT_NE(d.error.find("u.res:3: 'T' includes itself"), std::string::npos) << d.error;
}
} // namespace
