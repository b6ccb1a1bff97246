// The shipped resource folder as the runtime reads it, and the reader's answers to resources it must refuse.
#include "resource.h"

// Relative to this file, so the compiler's view of the ids is checked against the reader's.
#include "../res/c4d_symbols.h"
#include "../res/description/oxtessary.h"
#include "obase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef TESSARY_SOURCE_DIR
#error "TESSARY_SOURCE_DIR must name the source tree"
#endif

using namespace cinema;

namespace
{
// The shipped resource folder, built from the source-tree macro at compile time; every
// ShippedDescription and ShippedStrings test reads from here.
const Filename kShippedRes(TESSARY_SOURCE_DIR "/res");

// One load's result: whether the reader accepted the resource, its message when it did not, the
// entries in the order the reader produced them, and the header's symbol-to-value map.
struct LoadedDescription
{
    bool ok = false;
    std::string error;
    std::vector<host::DescriptionEntry> entries;
    std::map<std::string, Int32> symbols;

    // Linear search on the first level's id only; returns the first entry with that id, or nullptr
    // when none has it.
    const host::DescriptionEntry* Find(Int32 id) const
    {
        for (const auto& e : entries)
            if (e.id[0].id == id)
                return &e;
        return nullptr;
    }
};

LoadedDescription Load(const Filename& res, const std::string& name)
{
    LoadedDescription d;
    // The symbol map and error string go by pointer so both get filled; the entries list starts
    // empty.
    d.ok = host::LoadDescriptionResource(res, name, d.entries, &d.symbols, &d.error);
    return d;
}

// Loaded on the first call and shared by every later caller, so the shipped files are parsed once
// per test run; the function-local static is initialized once even under threads.
const LoadedDescription& Shipped()
{
    static const LoadedDescription d = Load(kShippedRes, "oxtessary");
    return d;
}

// Goes through host::TextOf so labels compare with std::string equality and find.
std::string Text(const BaseContainer& bc, Int32 id)
{
    return std::string(host::TextOf(bc.GetString(id)));
}

std::string Text(const String& s)
{
    return std::string(host::TextOf(s));
}

// One row of the parameter table: the id the test expects, the symbol's spelling, the value the
// compiled header gives it, and the data type the description must declare.
struct Param
{
    Int32 id;
    const char* name;
    Int32 compiled; // the value the C++ compiler gives the symbol
    Int32 dtype;
};
// Stringizes the symbol for the name and also evaluates it for the compiled value, so a header
// that moves a symbol shows up as compiled differing from id.
#define PARAM(sym, id, dtype) Param{id, #sym, sym, dtype}

// Every non-group parameter the shipped description may hold;
// HoldsNothingButTheParametersAndTheirGroups fails on any non-group entry whose id is not listed.
// Ids 20021 and 20028 are not listed.
const Param kParams[] = {
    PARAM(OXTESSARY_FILE, 20000, DTYPE_FILENAME),
    PARAM(OXTESSARY_LOAD, 20001, DTYPE_BUTTON),
    PARAM(OXTESSARY_ATOM_RADIUS_MODE, 20002, DTYPE_LONG),
    PARAM(OXTESSARY_ATOM_RADIUS, 20003, DTYPE_REAL),
    PARAM(OXTESSARY_RADIUS_SCALE, 20004, DTYPE_REAL),
    PARAM(OXTESSARY_XRAY, 20005, DTYPE_BOOL),
    PARAM(OXTESSARY_DISPLAY, 20006, DTYPE_LONG),
    PARAM(OXTESSARY_SCALE, 20007, DTYPE_REAL),
    PARAM(OXTESSARY_BOND_RADIUS, 20008, DTYPE_REAL),
    PARAM(OXTESSARY_SINGLE_BOND_COLOR, 20009, DTYPE_COLOR),
    PARAM(OXTESSARY_DOUBLE_BOND_COLOR, 20010, DTYPE_COLOR),
    PARAM(OXTESSARY_TRIPLE_BOND_COLOR, 20011, DTYPE_COLOR),
    PARAM(OXTESSARY_AROMATIC_BOND_COLOR, 20012, DTYPE_COLOR),
    PARAM(OXTESSARY_COLOR_SOURCE, 20013, DTYPE_LONG),
    PARAM(OXTESSARY_PRESET, 20014, DTYPE_LONG),
    PARAM(OXTESSARY_HYDROGEN_COLOR, 20015, DTYPE_COLOR),
    PARAM(OXTESSARY_CARBON_COLOR, 20016, DTYPE_COLOR),
    PARAM(OXTESSARY_OXYGEN_COLOR, 20017, DTYPE_COLOR),
    PARAM(OXTESSARY_NITROGEN_COLOR, 20018, DTYPE_COLOR),
    PARAM(OXTESSARY_OTHER_COLOR, 20019, DTYPE_COLOR),
    PARAM(OXTESSARY_RESTORE_PRESET, 20020, DTYPE_BUTTON),
    PARAM(OXTESSARY_DOUBLE_BOND_FACTOR, 20022, DTYPE_REAL),
    PARAM(OXTESSARY_BOND_SUBDIVISION, 20023, DTYPE_LONG),
    PARAM(OXTESSARY_ATOM_SEGMENTS, 20024, DTYPE_LONG),
    PARAM(OXTESSARY_BOND_CAPS, 20025, DTYPE_LONG),
    PARAM(OXTESSARY_SHOW_NUCLEUS, 20026, DTYPE_BOOL),
    PARAM(OXTESSARY_NUCLEUS_SCALE, 20027, DTYPE_REAL),
    PARAM(OXTESSARY_NUCLEUS_COLOR, 20029, DTYPE_COLOR),
    PARAM(OXTESSARY_TRIPLE_BOND_FACTOR, 20030, DTYPE_REAL),
    PARAM(OXTESSARY_SHOW_HYDROGEN, 20031, DTYPE_BOOL),
    PARAM(OXTESSARY_MATERIAL_COUNT, 20032, DTYPE_LONG),
    PARAM(OXTESSARY_ADD_MATERIAL, 20033, DTYPE_BUTTON),
    PARAM(OXTESSARY_REMOVE_MATERIAL, 20034, DTYPE_BUTTON),
    PARAM(OXTESSARY_ABOUT, 20035, DTYPE_BUTTON),
    PARAM(OXTESSARY_BUILD_AS, 20100, DTYPE_LONG),
};

// Three views of each id must agree (the compiled header, the header as the reader parses it, the
// description entry), and the entry must be one level deep with the listed type and a real label.
TEST(ShippedDescription, EveryParameterHasItsIdTypeAndLabelAndNoDefault)
{
    const LoadedDescription& d = Shipped();
    ASSERT_TRUE(d.ok) << d.error;
    for (const Param& p : kParams)
    {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.compiled, p.id);
        // Counting first keeps the at() below from throwing on a missing symbol.
        ASSERT_EQ(d.symbols.count(p.name), 1u);
        EXPECT_EQ(d.symbols.at(p.name), p.id);
        const host::DescriptionEntry* e = d.Find(p.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id.GetDepth(), 1);
        EXPECT_EQ(e->id[0].dtype, p.dtype);
        const std::string label = Text(e->settings, DESC_NAME);
        EXPECT_FALSE(label.empty());
        // When the string table has no label the reader puts the symbol in DESC_NAME (T_GROUP in
        // FollowsTheResourceSyntax shows it), so a label equal to the name means it is missing.
        EXPECT_NE(label, p.name) << "no label in the string table";
        EXPECT_EQ(Text(e->settings, DESC_SHORT_NAME), label);
        // Starting values are the object's Init's to write: the grammar has no parameter default.
        EXPECT_EQ(e->settings.GetDataPointer(DESC_DEFAULT), nullptr);
    }
}

TEST(ShippedDescription, BuildsOnTheObjectPageOfObase)
{
    const LoadedDescription& d = Shipped();
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_FALSE(d.entries.empty());
    // Obase's object page (description/obase.h) comes first, and the module's first groups sit on it.
    const host::DescriptionEntry& page = d.entries.front();
    EXPECT_EQ(ID_OBJECTPROPERTIES, 802);
    // Compares whole DescIDs: one level, group type, creator 0.
    EXPECT_TRUE(page.id == DescID::Create(DescLevel(ID_OBJECTPROPERTIES, DTYPE_GROUP, 0)));
    EXPECT_EQ(page.parent.GetDepth(), 0);
    EXPECT_EQ(Text(page.settings, DESC_NAME), "Object");
    // File, atoms and bonds hang on the object page; colors, materials and about sit at the top
    // level, with an empty parent.
    for (Int32 group : {OXTESSARY_GROUP_FILE, OXTESSARY_GROUP_ATOMS, OXTESSARY_GROUP_BONDS})
        EXPECT_TRUE(d.Find(group)->parent == page.id) << group;
    for (Int32 group : {OXTESSARY_GROUP_COLORS, OXTESSARY_GROUP_MATERIALS, OXTESSARY_GROUP_ABOUT})
        EXPECT_EQ(d.Find(group)->parent.GetDepth(), 0) << group;
    // The file name and the slot count are not animated; lengths show in the document's unit.
    for (Int32 id : {OXTESSARY_FILE, OXTESSARY_MATERIAL_COUNT})
        EXPECT_EQ(d.Find(id)->settings.GetInt32(DESC_ANIMATE, -1), DESC_ANIMATE_OFF) << id;
    // The -1 fallback tells an absent setting apart from both ANIM values, so this proves scale is
    // explicitly animated.
    EXPECT_EQ(d.Find(OXTESSARY_SCALE)->settings.GetInt32(DESC_ANIMATE, -1), DESC_ANIMATE_ON);
    for (Int32 id : {OXTESSARY_ATOM_RADIUS, OXTESSARY_BOND_RADIUS})
        EXPECT_EQ(d.Find(id)->settings.GetInt32(DESC_UNIT), DESC_UNIT_METER) << id;
}

// Walks entries in order, collecting groups as it goes: each parent must be a group seen earlier,
// and each non-group must be in kParams.
TEST(ShippedDescription, HoldsNothingButTheParametersAndTheirGroups)
{
    const LoadedDescription& d = Shipped();
    ASSERT_TRUE(d.ok) << d.error;
    std::vector<const host::DescriptionEntry*> groups;
    for (const auto& e : d.entries)
    {
        SCOPED_TRACE(e.id[0].id);
        // A parent is a group that came earlier (the host builds the tree in this order).
        if (e.parent.GetDepth() != 0)
        {
            bool found = false;
            for (const auto* g : groups)
                found = found || g->id == e.parent;
            EXPECT_TRUE(found);
        }
        if (e.id[0].dtype == DTYPE_GROUP)
        {
            groups.push_back(&e);
            EXPECT_FALSE(Text(e.settings, DESC_NAME).empty());
            // Groups skip the table check below; they need only a non-empty name.
            continue;
        }
        bool listed = false;
        for (const Param& p : kParams)
            listed = listed || p.id == e.id[0].id;
        EXPECT_TRUE(listed) << "parameter not in the table";
    }
}

TEST(ShippedDescription, MaterialGroupHoldsTheSlotControlsButNoSlot)
{
    const LoadedDescription& d = Shipped();
    ASSERT_TRUE(d.ok) << d.error;
    // Found by raw value and then tied to the symbol by name, so this does not lean on the
    // compiled OXTESSARY_GROUP_MATERIALS.
    const host::DescriptionEntry* group = d.Find(15000);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->id[0].dtype, DTYPE_GROUP);
    EXPECT_EQ(d.symbols.at("OXTESSARY_GROUP_MATERIALS"), 15000);
    for (Int32 id : {OXTESSARY_MATERIAL_COUNT, OXTESSARY_ADD_MATERIAL, OXTESSARY_REMOVE_MATERIAL})
    {
        const host::DescriptionEntry* e = d.Find(id);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->parent == group->id) << id;
    }
    // The count parameter exists but is hidden; the two buttons are only checked for their parent.
    EXPECT_TRUE(d.Find(OXTESSARY_MATERIAL_COUNT)->settings.GetBool(DESC_HIDE));

    // Slot parameters and projection values exist only in the header; the object makes the slots.
    const std::pair<const char*, Int32> headerOnly[] = {
        {"Oxtessary", 1060013},
        {"OXTESSARY_MATERIAL_GROUP", 15021},
        {"OXTESSARY_MATERIAL_DEFAULTS_SET", 15023},
        {"OXTESSARY_MATERIAL_LINK", 15024},
        {"OXTESSARY_MATERIAL_SYMBOL", 15025},
        {"OXTESSARY_MATERIAL_OFFSET_U", 15026},
        {"OXTESSARY_MATERIAL_OFFSET_V", 15027},
        {"OXTESSARY_MATERIAL_TILES_U", 15028},
        {"OXTESSARY_MATERIAL_TILES_V", 15029},
        {"OXTESSARY_MATERIAL_USE", 15030},
        {"OXTESSARY_MATERIAL_PROJECTION", 15031},
        {"OXTESSARY_MATERIAL_PROJECTION_SPHERICAL", 0},
        {"OXTESSARY_MATERIAL_PROJECTION_FLAT", 2},
        {"OXTESSARY_MATERIAL_PROJECTION_CUBIC", 3},
        {"OXTESSARY_MATERIAL_PROJECTION_UVW", 6},
    };
    for (const auto& [name, id] : headerOnly)
    {
        ASSERT_EQ(d.symbols.count(name), 1u) << name;
        EXPECT_EQ(d.symbols.at(name), id) << name;
        // Only the slot parameters, 15021 and up, must lack an entry; the object id and the
        // projection values are symbol values, not parameter ids, and get no Find check.
        if (id >= 15021)
        {
            EXPECT_EQ(d.Find(id), nullptr) << name;
        }
    }
    // The same values as the compiler sees them, so header and reader cannot drift apart.
    EXPECT_EQ(Oxtessary, 1060013);
    EXPECT_EQ(OXTESSARY_MATERIAL_PROJECTION, 15031);
    EXPECT_EQ(OXTESSARY_MATERIAL_PROJECTION_UVW, 6);
}

// Each cycle must list exactly the named values: the symbol of each equals its position, the
// cycle's key at that position equals it too, and every label is distinct and comes from the
// string table.
TEST(ShippedDescription, CyclesOfferExactlyTheirValues)
{
    const LoadedDescription& d = Shipped();
    ASSERT_TRUE(d.ok) << d.error;
    const std::pair<Int32, std::vector<const char*>> cycles[] = {
        {OXTESSARY_ATOM_RADIUS_MODE,
         {"OXTESSARY_ATOM_RADIUS_MODE_ATOMIC", "OXTESSARY_ATOM_RADIUS_MODE_COVALENT",
          "OXTESSARY_ATOM_RADIUS_MODE_ATOMIC_NUMBER", "OXTESSARY_ATOM_RADIUS_MODE_FIXED",
          "OXTESSARY_ATOM_RADIUS_MODE_VDW"}},
        {OXTESSARY_DISPLAY, {"OXTESSARY_DISPLAY_ALL", "OXTESSARY_DISPLAY_ATOMS", "OXTESSARY_DISPLAY_BONDS"}},
        {OXTESSARY_COLOR_SOURCE, {"OXTESSARY_COLOR_SOURCE_ELEMENTS", "OXTESSARY_COLOR_SOURCE_PRESET"}},
        {OXTESSARY_PRESET,
         {"OXTESSARY_PRESET_WARM", "OXTESSARY_PRESET_MOCHA", "OXTESSARY_PRESET_COOL",
          "OXTESSARY_PRESET_CONTRAST", "OXTESSARY_PRESET_PASTEL", "OXTESSARY_PRESET_DUSK"}},
    };
    for (const auto& [param, values] : cycles)
    {
        SCOPED_TRACE(param);
        const host::DescriptionEntry* e = d.Find(param);
        ASSERT_NE(e, nullptr);
        const BaseContainer* cycle = e->settings.GetContainerInstance(DESC_CYCLE);
        ASSERT_NE(cycle, nullptr);
        ASSERT_EQ(cycle->GetCount(), Int32(values.size()));
        std::vector<std::string> labels;
        for (Int32 i = 0; i < cycle->GetCount(); ++i)
        {
            SCOPED_TRACE(values[size_t(i)]);
            EXPECT_EQ(d.symbols.at(values[size_t(i)]), i);
            // With the symbol also equal to i, the menu order matches the header order and keys
            // run 0, 1, 2 with no gap.
            EXPECT_EQ(cycle->GetIndexId(i), i);
            const std::string label = Text(cycle->GetIndexData(i).GetString());
            EXPECT_FALSE(label.empty());
            EXPECT_NE(label, values[size_t(i)]) << "no label in the string table";
            // Two equal labels would make two choices look alike in the menu.
            for (const auto& other : labels)
                EXPECT_NE(label, other);
            labels.push_back(label);
        }
    }
}

TEST(ShippedStrings, NameAndAboutTextAreThere)
{
    std::map<Int32, String> strings;
    std::string error;
    ASSERT_TRUE(host::LoadStringTable(kShippedRes, strings, &error)) << error;
    EXPECT_EQ(IDS_TESSARY, 50000);
    EXPECT_EQ(IDS_TESSARY_ABOUT, 50002);
    // Counts come first because operator[] below would otherwise insert an empty string and hide
    // the absence.
    ASSERT_EQ(strings.count(IDS_TESSARY), 1u);
    ASSERT_EQ(strings.count(IDS_TESSARY_ABOUT), 1u);
    EXPECT_FALSE(strings[IDS_TESSARY].IsEmpty());
    const std::string about = Text(strings[IDS_TESSARY_ABOUT]);
    EXPECT_NE(about.find(".sdf"), std::string::npos);
    EXPECT_NE(about.find("Velmora Software"), std::string::npos);
    // One line: the shipped strings use no escape the host's grammar is not shown to read.
    EXPECT_EQ(about.find('\n'), std::string::npos);
    // No backslash either, so no escape of any kind reached the shipped text.
    EXPECT_EQ(about.find('\\'), std::string::npos);
}

// ---- resources written for the test

class TempRes
{
public:
    // mkdtemp fills in the XXXXXX in place and creates the directory; when it fails _root stays
    // empty and Ok() is false, which each test asserts before writing.
    TempRes()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-res-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            _root = pattern;
    }
    // The error_code overload keeps the destructor from throwing; nothing is removed when creation
    // failed.
    ~TempRes()
    {
        std::error_code ec;
        if (!_root.empty())
            std::filesystem::remove_all(_root, ec);
    }
    bool Ok() const { return !_root.empty(); }
    Filename Res() const { return Filename(_root.c_str()); }
    // rel is relative to the root; parent folders are made first so nested paths such as
    // strings_en-US/description work, and binary mode writes the text byte for byte.
    void Write(const std::string& rel, const std::string& text) const
    {
        const std::filesystem::path p = _root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Lets a broken case delete one of the three files to test a missing one.
    void Remove(const std::string& rel) const { std::filesystem::remove(_root / rel); }

private:
    std::filesystem::path _root;
};

// The three files a description named t needs: header, layout, and English strings.
const char* const kHeaderPath = "description/t.h";
const char* const kResPath = "description/t.res";
const char* const kStrPath = "strings_en-US/description/t.str";

// Exercises enum counting: T_A follows T_GROUP = 10 and is 11; T_C follows T_B = -3 and is -2;
// seven symbols in all.
const char* const kHeader = R"(#ifndef T_H_
#define T_H_
enum
{
    Ot = 1000,
    T_GROUP = 10,
    T_A, // follows T_GROUP
    T_B = -3,
    T_C,
    T_CYCLE_X = 0,
    T_CYCLE_Y = 5,
};
#endif
)";

// Covers an include, nesting, group settings, a cycle, an unnamed separator, a block comment, an
// exponent, a number with a leading dot and a three-part vector.
const char* const kRes = R"(CONTAINER T
{
  NAME T;
  INCLUDE Obase;
  GROUP ID_OBJECTPROPERTIES
  {
    GROUP T_GROUP
    {
      COLUMNS 2; DEFAULT 1;
      LONG T_A
      {
        MIN -10; MAX 10; CYCLE { T_CYCLE_X; T_CYCLE_Y; } ANIM OFF;
        SCALE_H;
      }
      SEPARATOR { LINE; }
      /* a block comment
         over two lines */
      REAL T_B { MIN -1.5e1; STEP 0.25; HIDDEN; }
      VECTOR T_C { MAX 1, -0.5, .25; }
    }
  }
}
)";

const char* const kStr = R"(STRINGTABLE T
{
  T_A "Say \"hi\"\nback\\slash";
  T_CYCLE_Y "Why";
  ID_OBJECTPROPERTIES "Props";
}
)";

// All three files; the broken cases overwrite or remove one afterwards.
void WriteValidResource(const TempRes& dir)
{
    dir.Write(kHeaderPath, kHeader);
    dir.Write(kResPath, kRes);
    dir.Write(kStrPath, kStr);
}

TEST(ResourceReader, FollowsTheResourceSyntax)
{
    TempRes dir;
    ASSERT_TRUE(dir.Ok());
    WriteValidResource(dir);
    const LoadedDescription d = Load(dir.Res(), "t");
    ASSERT_TRUE(d.ok) << d.error;

    // Exactly the seven enumerators of t.h, so the map holds this description's header only.
    EXPECT_EQ(d.symbols.size(), 7u);
    EXPECT_EQ(d.symbols.at("T_A"), 11);
    EXPECT_EQ(d.symbols.at("T_C"), -2);
    ASSERT_EQ(d.entries.size(), 5u); // the unnamed separator is left out
    // Text order, not value order: -3 comes after 11 because T_B follows T_A in t.res.
    const Int32 order[] = {802, 10, 11, -3, -2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(d.entries[i].id[0].id, order[i]);

    const auto& props = d.entries[0];
    EXPECT_EQ(props.parent.GetDepth(), 0);
    EXPECT_EQ(Text(props.settings, DESC_NAME), "Props");
    const auto& group = d.entries[1];
    EXPECT_TRUE(group.parent == DescID::Create(DescLevel(802, DTYPE_GROUP, 0)));
    // On a group DEFAULT is kept as a setting, unlike the parameters of the shipped description.
    EXPECT_EQ(group.settings.GetInt32(DESC_DEFAULT), 1);
    EXPECT_EQ(group.settings.GetInt32(DESC_COLUMNS), 2);
    EXPECT_EQ(Text(group.settings, DESC_NAME), "T_GROUP"); // no label: the symbol stands in

    const auto& a = d.entries[2];
    EXPECT_TRUE(a.parent == group.id);
    EXPECT_EQ(a.id[0].dtype, DTYPE_LONG);
    EXPECT_EQ(Text(a.settings, DESC_NAME), "Say \"hi\"\nback\\slash");
    EXPECT_TRUE(a.settings.GetData(DESC_MIN) == GeData(Int32(-10)));
    EXPECT_TRUE(a.settings.GetData(DESC_MAX) == GeData(Int32(10)));
    EXPECT_EQ(a.settings.GetInt32(DESC_ANIMATE, -1), DESC_ANIMATE_OFF);
    EXPECT_TRUE(a.settings.GetBool(DESC_SCALEH));
    const BaseContainer* cycle = a.settings.GetContainerInstance(DESC_CYCLE);
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->GetCount(), 2);
    EXPECT_EQ(Text(*cycle, 0), "T_CYCLE_X");
    // Cycle keys are the symbol values 0 and 5, so they need not be dense here; 0 has no label and
    // shows its symbol, 5 shows "Why".
    EXPECT_EQ(Text(*cycle, 5), "Why");

    const auto& b = d.entries[3];
    EXPECT_EQ(b.id[0].dtype, DTYPE_REAL);
    // -1.5e1 reads as -15.0 and is stored as a Float, while LONG T_A kept MIN and MAX as Int32.
    EXPECT_TRUE(b.settings.GetData(DESC_MIN) == GeData(-15.0));
    EXPECT_TRUE(b.settings.GetData(DESC_STEP) == GeData(0.25));
    EXPECT_TRUE(b.settings.GetBool(DESC_HIDE));

    const auto& c = d.entries[4];
    EXPECT_EQ(c.id[0].dtype, DTYPE_VECTOR);
    // .25 is read without a leading zero.
    EXPECT_TRUE(c.settings.GetData(DESC_MAX) == GeData(Vector(1, -0.5, 0.25)));
}

// One way to break an otherwise valid resource.
struct BrokenCase
{
    const char* what;
    const char* file; // replaced by `text`, or removed when text is nullptr
    const char* text;
    const char* expected; // part of the message, naming file and line
};

const BrokenCase kBroken[] = {
    {"unknown symbol in .res", kResPath, "CONTAINER T\n{\n  LONG T_A { }\n  LONG T_NOPE { }\n}\n", "t.res:4"},
    {"unclosed brace in .res", kResPath, "CONTAINER T\n{\n  GROUP T_GROUP\n  {\n    LONG T_A { }\n",
     "t.res:6"},
    {"missing .str", kStrPath, nullptr, "t.str"},
    {"missing header", kHeaderPath, nullptr, "t.h"},
    {"unknown symbol in .str", kStrPath, "STRINGTABLE T\n{\n  T_ZZZ \"x\";\n}\n", "t.str:3"},
    {"unclosed string in .str", kStrPath, "STRINGTABLE T\n{\n  T_A \"x;\n}\n", "t.str:3"},
    {"bad value in header", kHeaderPath, "enum\n{\n  Ot = 1000,\n  T_A = 1.5,\n};\n", "t.h:4"},
    {"parameter twice", kResPath, "CONTAINER T\n{\n  LONG T_A { }\n  REAL T_A { }\n}\n", "t.res:4"},
    {"text where a number belongs", kResPath, "CONTAINER T\n{\n  REAL T_B\n  {\n    MIN \"0\";\n  }\n}\n",
     "t.res:5"},
};

TEST(ResourceReader, RefusesBrokenResourcesNamingFileAndLine)
{
    for (const BrokenCase& bc : kBroken)
    {
        SCOPED_TRACE(bc.what);
        // A fresh directory per case, so one case's damage cannot carry into the next.
        TempRes dir;
        ASSERT_TRUE(dir.Ok());
        WriteValidResource(dir);
        if (bc.text != nullptr)
            dir.Write(bc.file, bc.text);
        else
            dir.Remove(bc.file);
        // Seeded with one entry to prove that a failed load leaves the caller's list as it was.
        std::vector<host::DescriptionEntry> entries(1);
        std::string error;
        // No symbol map is passed; the reader must accept nullptr there.
        EXPECT_FALSE(host::LoadDescriptionResource(dir.Res(), "t", entries, nullptr, &error));
        EXPECT_NE(error.find(bc.expected), std::string::npos) << error;
        EXPECT_EQ(entries.size(), 1u); // a failed load leaves the caller's list alone
    }
}

TEST(ResourceReader, RefusesGroupsNestedWithoutLimit)
{
    TempRes dir;
    ASSERT_TRUE(dir.Ok());
    WriteValidResource(dir);
    // Well formed, but deeper than any layout needs: refused rather than followed.
    std::string res = "CONTAINER T\n{\n";
    // A thousand GROUP openings, then a thousand closings; only the refusal and a location in
    // t.res are checked, not the depth at which it stops.
    for (int i = 0; i < 1000; ++i)
        res += "GROUP {\n";
    res += std::string(1000, '}') + "\n}\n";
    dir.Write(kResPath, res);
    std::vector<host::DescriptionEntry> entries;
    std::string error;
    EXPECT_FALSE(host::LoadDescriptionResource(dir.Res(), "t", entries, nullptr, &error));
    EXPECT_NE(error.find("t.res:"), std::string::npos) << error;
}
} // namespace
