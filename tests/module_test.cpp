// The module's entry, registration and resources, through the module file.
#include "modulefixture.h"

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <set>

using namespace cinema;
using testutil::ModuleCopy;

namespace
{
// Puts the message id into the pointer argument that C4DPL_MESSAGE passes to the entry. It is
// widened to intptr_t first, so Message(1) is a pointer whose value is 1.
void* Message(Int32 id)
{
    return reinterpret_cast<void*>(intptr_t(id));
}

// Names of the dynamic symbols a shared object defines, read from its ELF file.
std::set<std::string> ExportedSymbols(const std::string& path)
{
    // The whole file is held in this string, and every header, section and symbol below is read by
    // casting offsets into it, so it must outlive all of those pointers.
    const std::string bytes = testutil::ReadFile(path);
    std::set<std::string> names;
    // A file shorter than a 64-bit ELF header gives an empty set, so the export test fails on the
    // comparison instead of reading past the buffer.
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    // The section header table starts e_shoff bytes into the file and holds e_shnum entries, which
    // the loop walks by index.
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i)
    {
        // Only the dynamic symbol table is read, because it holds the names the loader resolves at
        // run time. The static symbol table is skipped.
        if (sh[i].sh_type != SHT_DYNSYM)
            continue;
        // The sh_link of a dynamic symbol section names its string table section. Each st_name
        // below is a byte offset into that table.
        const char* strtab = bytes.data() + sh[sh[i].sh_link].sh_offset;
        const auto* syms = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sh[i].sh_offset);
        // The entry count is the section size over the entry size: 144 bytes hold 6 symbols of 24
        // bytes. Undefined entries (imports), local ones and nameless ones such as the leading
        // null symbol are dropped, leaving only what the object defines for others.
        for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k)
            if (syms[k].st_shndx != SHN_UNDEF && ELF64_ST_BIND(syms[k].st_info) != STB_LOCAL && syms[k].st_name != 0)
                names.insert(strtab + syms[k].st_name);
    }
    return names;
}
} // namespace

// The set is compared for equality, so an extra exported symbol fails the test just as a missing
// one does.
TEST(ModuleFile, ExportsExactlyTheEntrySymbols)
{
    EXPECT_EQ(ExportedSymbols(TESSARY_MODULE_PATH),
              (std::set<std::string>{"c4d_main", "g_maxon", "g_CpuYieldDelegate"}));
}

TEST(ModuleFile, DeclaresItselfToTheComponentSystem)
{
    host::Module module;
    ASSERT_TRUE(module.Load(TESSARY_MODULE_PATH)) << module.Error();
    // Symbol answers the address of the exported object itself, so the record's fields are read in
    // place inside the loaded module.
    const auto* record = static_cast<const ModuleRecord*>(module.Symbol("g_maxon"));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->moduleId, "net.velmora.tessary");
    // The module must carry the same API_VERSION this test was compiled against.
    EXPECT_EQ(record->apiVersion, API_VERSION);
}

// Before each test the log is cleared, the module is loaded and the host table claims the current
// API version. Each test then starts the module through InitSys.
class EntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is cleared before loading, so every console line a test checks comes from that
        // test alone.
        host::HostLog::Clear();
        ASSERT_TRUE(module.Load(TESSARY_MODULE_PATH)) << module.Error();
        // The version is set again for each test. RefusesAnOlderHostOrAMissingLocation lowers it
        // after SetUp to provoke the refusal.
        table.apiVersion = API_VERSION;
    }
    // The module's own path goes in as the third argument, the location the entry is given. It is
    // const_cast because the entry takes a char*.
    Int32 InitSys() { return module.Call(C4DPL_INIT_SYS, &table, nullptr, const_cast<char*>(TESSARY_MODULE_PATH)); }

    host::Module module;
    C4D_HostTable table;
};

// The steps run in the host's order: INIT_SYS, then message 1, then INIT. Only after INIT does the
// success line appear and the molecule plugin exist.
TEST_F(EntryTest, StartsRegistersAndWritesTheConsoleLine)
{
    ASSERT_EQ(InitSys(), 1);
    EXPECT_EQ(module.Call(C4DPL_MESSAGE, Message(1)), 1);
    EXPECT_EQ(module.Call(C4DPL_INIT), 1);
    EXPECT_EQ(host::HostLog::Console(), std::vector<std::string>{"Velmora Software : Tessary successfully loaded."});
    const host::ObjectPlugin* plugin = host::Registry::FindObjectPlugin(testutil::kMoleculeId);
    ASSERT_NE(plugin, nullptr);
    // The registration flags word is compared as a plain number against what the module passes.
    EXPECT_EQ(plugin->record.info, 33796);
    EXPECT_EQ(plugin->record.description, String("oxtessary"));
    EXPECT_EQ(plugin->record.diskLevel, 0);
    EXPECT_EQ(plugin->record.name, String("Molecule"));
    ASSERT_NE(plugin->icon, nullptr);
    // The icon loaded from res is checked as 64 by 64 pixels at scale 1.
    EXPECT_EQ(plugin->icon->GetBw(), 64);
    EXPECT_EQ(plugin->icon->GetBh(), 64);
    EXPECT_EQ(host::BitmapScale(plugin->icon), 1.0);
}

TEST_F(EntryTest, AnswersQueriesMessagesAndUnknownActions)
{
    ASSERT_EQ(InitSys(), 1);
    // INIT_VERSION answers the version constant rather than 1.
    EXPECT_EQ(module.Call(C4DPL_INIT_VERSION), C4DPL_VERSION);
    // Actions the entry does not handle, here 5 and 99, answer -1.
    EXPECT_EQ(module.Call(5), -1);
    EXPECT_EQ(module.Call(99), -1);
    EXPECT_EQ(module.Call(C4DPL_MESSAGE, Message(C4DPL_STARTACTIVITY)), 1);  // answered true, changes nothing
    EXPECT_EQ(module.Call(C4DPL_MESSAGE, Message(42)), -1); // any other message is answered false
    // None of these queries or messages writes anything to the log.
    EXPECT_TRUE(host::HostLog::Entries().empty());
}

// INIT_SYS runs twice, so two ENDs are needed. The first END must leave the module working.
TEST_F(EntryTest, OnlyTheLastEndReleasesTheModule)
{
    ASSERT_EQ(InitSys(), 1);
    ASSERT_EQ(InitSys(), 1);
    ASSERT_EQ(module.Call(C4DPL_MESSAGE, Message(1)), 1);
    ASSERT_EQ(module.Call(C4DPL_INIT), 1);
    EXPECT_EQ(module.Call(C4DPL_END), 1);
    // Still initialised: a molecule can be made, and its resource string is there.
    BaseObject* op = BaseObject::Alloc(testutil::kMoleculeId);
    ASSERT_NE(op, nullptr);
    // Pressing 20035 writes one message. Its non-empty text shows the resource strings are still
    // loaded after the first END.
    host::PressButton(op, 20035);
    ASSERT_EQ(host::HostLog::Messages().size(), 1u);
    EXPECT_FALSE(host::HostLog::Messages()[0].empty());
    EXPECT_EQ(module.Call(C4DPL_END), 1);
    // The last end released the resource: the about text is gone.
    host::HostLog::Clear();
    host::PressButton(op, 20035);
    // After the last END the same button still writes a message, but an empty one, because the
    // string is gone.
    EXPECT_EQ(host::HostLog::Messages(), std::vector<std::string>{""});
    BaseObject::Free(op);
}

TEST_F(EntryTest, RefusesAnOlderHostOrAMissingLocation)
{
    table.apiVersion = API_VERSION - 1;
    // An API version one below the module's makes the first INIT_SYS answer -3.
    EXPECT_EQ(InitSys(), -3);
    // Only the first initialisation checks; a fresh copy of the module shows the location check.
    C4D_HostTable current{API_VERSION, "test"};
    // A separate copy on disk is loaded, so its first INIT_SYS, the one that checks, has not
    // already run as it has in this test's module.
    ModuleCopy copy;
    host::Module fresh;
    ASSERT_TRUE(fresh.Load(copy.modulePath)) << fresh.Error();
    // A null location is refused with the same -3 as an older host.
    EXPECT_EQ(fresh.Call(C4DPL_INIT_SYS, &current, nullptr, nullptr), -3);
}

TEST(ModuleResources, UnreadableStringTableIsReported)
{
    host::HostLog::Clear();
    ModuleCopy copy;
    // The temporary stream overwrites the copied string table and is closed at the end of the
    // statement, before the module loads.
    std::ofstream(copy.res / "strings_en-US" / "c4d_strings.str")
        << "STRINGTABLE\n{\n  IDS_TESSARY \"Molecule\"\n}\n";
    host::Module module;
    ASSERT_TRUE(module.Load(copy.modulePath)) << module.Error();
    // A string table that cannot be read makes Start answer -1. Description faults answer 0 and
    // success answers 1.
    EXPECT_EQ(module.Start(), -1);
    EXPECT_EQ(host::HostLog::Console(), std::vector<std::string>{"Tessary: failed to load resource file."});
    EXPECT_EQ(host::Registry::FindObjectPlugin(testutil::kMoleculeId), nullptr);
}

TEST(ModuleResources, MissingIconStillRegisters)
{
    host::HostLog::Clear();
    ModuleCopy copy;
    std::filesystem::remove(copy.res / "icons8-test-tube.tif");
    host::Module module;
    ASSERT_TRUE(module.Load(copy.modulePath)) << module.Error();
    // With the icon file gone, start-up still succeeds and prints the usual line, but the plugin
    // is registered with no icon.
    EXPECT_EQ(module.Start(), 1);
    EXPECT_EQ(host::HostLog::Console(), std::vector<std::string>{"Velmora Software : Tessary successfully loaded."});
    const host::ObjectPlugin* plugin = host::Registry::FindObjectPlugin(testutil::kMoleculeId);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->icon, nullptr);
}

TEST(ModuleResources, UnreadableDescriptionFailsRegistration)
{
    // Without res/ the resource itself loads (with no strings, as a module without one needs); in each case the
    // object's description is what is missing or unreadable, so the registration is refused.
    struct Case
    {
        // Label that SCOPED_TRACE adds to each failure of this case.
        const char* what;
        // Edits the copied res folder before the module is loaded.
        void (*change)(const std::filesystem::path& res);
        const char* shown; // part of the console line naming the fault, if any
    };
    const Case cases[] = {
        {"layout removed", [](const auto& res) { std::filesystem::remove(res / "description" / "oxtessary.res"); },
         "oxtessary.res: cannot open the file"},
        {"res folder removed", [](const auto& res) { std::filesystem::remove_all(res); }, "oxtessary.h: cannot open"},
        {"a word the host does not read",
         [](const auto& res)
         {
             std::ofstream(res / "description" / "oxtessary.res")
                 << "CONTAINER Oxtessary\n{\n  INCLUDE Obase;\n  FILENAME OXTESSARY_FILE { ANIMATE OFF; }\n}\n";
         },
         "oxtessary.res:4: 'ANIMATE' is not a setting of FILENAME"},
    };
    // Each case gets its own fresh copy and cleared log, so one case's edits never reach the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host::HostLog::Clear();
        ModuleCopy copy;
        c.change(copy.res);
        host::Module module;
        ASSERT_TRUE(module.Load(copy.modulePath)) << module.Error();
        // Start answers 0 when the description fails, unlike the -1 for an unreadable string
        // table.
        EXPECT_EQ(module.Start(), 0);
        const auto console = host::HostLog::Console();
        // Exactly two console lines: first the one naming the fault, then the general failure
        // line.
        ASSERT_EQ(console.size(), 2u);
        // A substring match, so the fault line may carry more text, such as a path, around the
        // expected part.
        EXPECT_NE(console.front().find(c.shown), std::string::npos) << console.front();
        EXPECT_EQ(console.back(), "Velmora Software: Failed to load Tessary");
        EXPECT_EQ(host::Registry::FindObjectPlugin(testutil::kMoleculeId), nullptr);
    }
}
