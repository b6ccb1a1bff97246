// Build As: the molecule as one object per atom and bond, or as multi-instance objects, through the module file.
// Both builds must show the same atoms and bonds with the same looks; Automatic switches by the molecule's size.
#include "bigmolecule.h"
#include "modulefixture.h"
#include "moleculeparts.h"

#include <filesystem>
#include <functional>
#include <cctype>

using namespace cinema;
using testutil::Data;
using testutil::Parts;
using testutil::PartsOf;

namespace
{
// Only the direct children of root are looked at, and one instance object among them is enough. A
// null root, as from a failed build, counts as an objects build.
bool BuiltAsInstances(const BaseObject* root)
{
    for (const BaseObject* c = root != nullptr ? root->GetDown() : nullptr; c != nullptr; c = c->GetNext())
        if (c->GetType() == Oinstance)
            return true;
    return false;
}

// Counts direct children only, and answers 0 for a null object.
Int ChildCount(const BaseObject* op)
{
    Int n = 0;
    for (const BaseObject* c = op != nullptr ? op->GetDown() : nullptr; c != nullptr; c = c->GetNext())
        ++n;
    return n;
}

// Takes every entry of the examples folder, whatever its extension. The list is sorted because
// directory_iterator gives no fixed order, so the traced file order stays the same from run to
// run.
std::vector<std::string> BundledExamples()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples")))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

class InstancesTest : public testutil::ModuleTest
{
protected:
    // The cache of op built as mode asks.
    BaseObject* BuildAs(BaseObject* op, Int32 mode)
    {
        // Build As is written before the build, so every call rebuilds with the mode given and
        // returns the new cache root.
        Set(op, OXTESSARY_BUILD_AS, GeData(mode));
        return Build(op);
    }

    // A generated molecule of n atoms, loaded.
    BaseObject* LoadGenerated(int n)
    {
        // Each size gets its own file name, so the molecules at and above the threshold do not
        // overwrite each other.
        const std::string path =
            files.Write("generated-" + std::to_string(n) + ".mol",
                        bigmolecule::MolfileText(bigmolecule::Make(n), "Generated", true));
        return LoadMolecule(path);
    }

    testutil::TempDir files;
};

TEST_F(InstancesTest, BothBuildsShowTheSameAtomsAndBondsForEveryBundledExample)
{
    struct Setting
    {
        const char* name;
        std::function<void(BaseObject*)> apply;
    };
    // Builds a row's action from a parameter id and value. Both are captured by value, so the
    // action still holds them after set returns.
    const auto set = [this](Int32 id, GeData value)
    { return [this, id, value](BaseObject* op) { Set(op, id, value); }; };
    // Each row changes one group of parameters before both builds. Some rows use values the cycles
    // do not offer, such as colour source 7 or radius mode 9 written through
    // host::SetScriptParameter. Those rows check that the two builds agree even there.
    const Setting settings[] = {
        {"defaults", [](BaseObject*) {}},
        {"nuclei", set(OXTESSARY_SHOW_NUCLEUS, GeData(true))},
        {"no hydrogen", set(OXTESSARY_SHOW_HYDROGEN, GeData(false))},
        {"atoms only", set(OXTESSARY_DISPLAY, GeData(Int32(OXTESSARY_DISPLAY_ATOMS)))},
        {"bonds only", set(OXTESSARY_DISPLAY, GeData(Int32(OXTESSARY_DISPLAY_BONDS)))},
        {"preset colours",
         [this](BaseObject* op)
         {
             Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(OXTESSARY_COLOR_SOURCE_PRESET)));
             Set(op, OXTESSARY_PRESET, GeData(Int32(2)));
         }},
        {"no colour source", set(OXTESSARY_COLOR_SOURCE, GeData(Int32(7)))},
        {"covalent radii",
         set(OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(OXTESSARY_ATOM_RADIUS_MODE_COVALENT)))},
        {"atomic number radii",
         set(OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(OXTESSARY_ATOM_RADIUS_MODE_ATOMIC_NUMBER)))},
        {"van der Waals radii, half",
         [this](BaseObject* op)
         {
             Set(op, OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(OXTESSARY_ATOM_RADIUS_MODE_VDW)));
             Set(op, OXTESSARY_RADIUS_SCALE, GeData(0.5));
             Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
         }},
        {"radius mode a script wrote",
         [](BaseObject* op) { host::SetScriptParameter(op, OXTESSARY_ATOM_RADIUS_MODE, GeData(Int32(9))); }},
        {"scale and X-ray",
         [this](BaseObject* op)
         {
             Set(op, OXTESSARY_SCALE, GeData(60.0));
             Set(op, OXTESSARY_XRAY, GeData(true));
         }},
        {"bond shape",
         [this](BaseObject* op)
         {
             Set(op, OXTESSARY_BOND_CAPS, GeData(Int32(1)));
             Set(op, OXTESSARY_BOND_SUBDIVISION, GeData(Int32(0)));
             Set(op, OXTESSARY_BOND_RADIUS, GeData(5.0));
             Set(op, OXTESSARY_ATOM_SEGMENTS, GeData(Int32(8)));
         }},
        {"material slots",
         [this](BaseObject* op)
         {
             Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
             // Slots are named for an element, a bond kind and the nucleus. Both builds must hand
             // each slot's material to the same parts.
             AddSlot(op, "C", NewMaterial("carbon", Vector(0.2)));
             AddSlot(op, "BD2", NewMaterial("double", Vector(1, 0.8, 0)));
             AddSlot(op, "BD1", NewMaterial("single", Vector(0.9)));
             AddSlot(op, "NUC", NewMaterial("nucleus", Vector(0, 0, 1)));
             AddSlot(op, " o ", NewMaterial("oxygen", Vector(1, 0, 0)));
         }},
    };
    // Every file is loaded fresh for every row and built both ways from the same object, so the
    // Build As value is the only difference between the two builds.
    for (const std::string& file : BundledExamples())
        for (const Setting& setting : settings)
        {
            SCOPED_TRACE(file + ", " + setting.name);
            BaseObject* op = LoadMolecule(file);
            ASSERT_NE(op, nullptr);
            setting.apply(op);
            const Parts objects = PartsOf(BuildAs(op, OXTESSARY_BUILD_AS_OBJECTS), doc);
            // The check is made on the cache that was just built, before the next build replaces
            // it.
            ASSERT_FALSE(BuiltAsInstances(op->GetCache()));
            const Parts instances = PartsOf(BuildAs(op, OXTESSARY_BUILD_AS_INSTANCES), doc);
            ASSERT_TRUE(BuiltAsInstances(op->GetCache()));
            // This guards against a pass that compares two empty sets of parts.
            EXPECT_FALSE(objects.atoms.empty() && objects.bonds.empty());
            testutil::ExpectSameParts(objects, instances);
            // Automatic is objects for every bundled example: each holds at most 999 atoms.
            EXPECT_FALSE(BuiltAsInstances(BuildAs(op, OXTESSARY_BUILD_AS_AUTOMATIC)));
            // Each pair of file and row gets an empty document, so objects and materials made by
            // earlier rows cannot pile up.
            host::CloseDocument(doc);
            doc = BaseDocument::Alloc();
        }
}

TEST_F(InstancesTest, InstancesStandInTheObjectsOrderWithTheirReferencesHiddenBelow)
{
    BaseObject* op = LoadMolecule(testutil::SourcePath("examples/caffeine.mol"));
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    const BaseObject* root = BuildAs(op, OXTESSARY_BUILD_AS_INSTANCES);
    ASSERT_NE(root, nullptr);
    std::vector<std::string> names;
    const BaseObject* references = nullptr;
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        names.emplace_back(host::TextOf(c->GetName()));
        // The single null child holds the references, and every other child must be a
        // multi-instance object.
        if (c->GetType() == Onull)
            references = c;
        else
        {
            ASSERT_EQ(c->GetType(), Oinstance);
            const auto* instance = static_cast<const InstanceObject*>(c);
            EXPECT_EQ(c->GetDataInstance()->GetInt32(INSTANCEOBJECT_RENDERINSTANCE_MODE),
                      INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE);
            EXPECT_NE(instance->GetReferenceObject(doc), nullptr);
            EXPECT_EQ(c->GetEditorMode(), MODE_UNDEF); // the instances are shown

            EXPECT_EQ(c->GetRenderMode(), MODE_UNDEF);
        }
    }
    // Caffeine: C8 H10 N4 O2 in the table's order, 21 single and 4 double bonds.
    const std::vector<std::string> expected{
        "H nucleus", "C nucleus", "N nucleus",    "O nucleus",    "H",         "C",
        "N",         "O",         "Single Bonds", "Double Bonds", "References"};
    // Nucleus instances come first, then atom instances in the same element order, then the two
    // bond kinds, with References last.
    EXPECT_EQ(names, expected);
    ASSERT_NE(references, nullptr);
    EXPECT_EQ(references, root->GetDownLast());
    // The references are hidden in the editor and in rendering through their parent alone, while
    // the instances that use them are shown.
    EXPECT_EQ(references->GetEditorMode(), MODE_OFF);
    EXPECT_EQ(references->GetRenderMode(), MODE_OFF);
    // There is one reference per instance object above: 4 nuclei, 4 atoms and 2 bond kinds make
    // 10.
    EXPECT_EQ(ChildCount(references), 10);
    // Every child before References is an instance object, so the cast holds for each of them.
    for (const BaseObject* c = root->GetDown(); c != references; c = c->GetNext())
    {
        const BaseObject* reference = static_cast<const InstanceObject*>(c)->GetReferenceObject(doc);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetUp(), references);
        EXPECT_EQ(reference->GetEditorMode(), MODE_UNDEF); // hidden by its parent only
    }
    // Answers -1 when no child has the name, so a missing object fails the check instead of
    // reading as zero.
    const auto count = [&](const char* name)
    {
        for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
            if (host::TextOf(c->GetName()) == name)
                return Int(static_cast<const InstanceObject*>(c)->GetInstanceCount());
        return Int(-1);
    };
    // For C8 H10 N4 O2 there are 8 + 10 + 4 + 2 = 24 atoms, and each element's count matches its
    // subscript.
    EXPECT_EQ(count("H"), 10);
    EXPECT_EQ(count("C nucleus"), 8);
    EXPECT_EQ(count("N"), 4);
    EXPECT_EQ(count("O"), 2);
    EXPECT_EQ(count("Single Bonds"), 21);
    EXPECT_EQ(count("Double Bonds"), 4);
    // Eleven objects and the references' own, where the objects build makes 24 spheres, 24 nuclei and 75
    // objects for the bonds.
    EXPECT_EQ(ChildCount(root), 11);
}

TEST_F(InstancesTest, AutomaticBuildsInstancesAboveTheThresholdAndForAnyValueAScriptWrites)
{
    ASSERT_GE(AUTOMATIC_INSTANCES_ABOVE, 999); // every molecule a V2000 table holds builds as objects
    // Automatic builds instances only when the count is strictly above the threshold. A molecule
    // of exactly AUTOMATIC_INSTANCES_ABOVE atoms still builds as objects.
    BaseObject* at = LoadGenerated(int(AUTOMATIC_INSTANCES_ABOVE));
    BaseObject* above = LoadGenerated(int(AUTOMATIC_INSTANCES_ABOVE) + 1);
    ASSERT_EQ(Data(above)->atoms.GetCount(), AUTOMATIC_INSTANCES_ABOVE + 1);
    // Nothing has been set on the loaded molecule, so its Build As still holds the starting value.
    ASSERT_EQ(Data(above)->buildAs, OXTESSARY_BUILD_AS_AUTOMATIC); // the starting value
    EXPECT_FALSE(BuiltAsInstances(Build(at)));
    EXPECT_TRUE(BuiltAsInstances(Build(above)));
    // Values outside the cycle count as Automatic.
    for (Int32 value : {-1, 3, 99, 0x7fffffff})
    {
        SCOPED_TRACE(value);
        // Each value is written through host::SetScriptParameter on both molecules. The molecule
        // at the threshold is rebuilt and must stay objects. The molecule above is not rebuilt:
        // its current cache is read.
        host::SetScriptParameter(at, OXTESSARY_BUILD_AS, GeData(value));
        host::SetScriptParameter(above, OXTESSARY_BUILD_AS, GeData(value));
        EXPECT_FALSE(BuiltAsInstances(Build(at)));
        EXPECT_TRUE(BuiltAsInstances(above->GetCache()));
    }
    // The user's choice holds whatever the size.
    EXPECT_TRUE(BuiltAsInstances(BuildAs(at, OXTESSARY_BUILD_AS_INSTANCES)));
    EXPECT_FALSE(BuiltAsInstances(BuildAs(above, OXTESSARY_BUILD_AS_OBJECTS)));
    // The objects build makes one child per atom and one per bond. For example, 1000 atoms and
    // 1200 bonds would give 2200 children.
    EXPECT_EQ(ChildCount(above->GetCache()),
              AUTOMATIC_INSTANCES_ABOVE + 1 + Int(Data(above)->bonds.GetCount()));
}

TEST_F(InstancesTest, TheAutomaticLabelNamesTheThreshold)
{
    const auto* entries = host::Registry::FindDescription(testutil::kMoleculeId);
    ASSERT_NE(entries, nullptr);
    std::string label;
    // The label comes from the entry whose first level is Build As and which carries a cycle. If
    // none is found, label stays empty and the assert below prints it.
    for (const auto& e : *entries)
        if (const BaseContainer* cycle = e.settings.GetContainerInstance(DESC_CYCLE);
            e.id[0].id == OXTESSARY_BUILD_AS && cycle != nullptr)
            label = std::string(host::TextOf(cycle->GetString(OXTESSARY_BUILD_AS_AUTOMATIC)));
    // The first number of the label, its thousands separated by commas.
    const size_t first = label.find_first_of("0123456789");
    ASSERT_NE(first, std::string::npos) << label;
    std::string digits;
    for (size_t i = first;
         i < label.size() && (std::isdigit(static_cast<unsigned char>(label[i])) || label[i] == ','); ++i)
        if (label[i] != ',')
            digits += label[i];
    EXPECT_EQ(std::stoll(digits), AUTOMATIC_INSTANCES_ABOVE) << label;
}

TEST_F(InstancesTest, ABreakOrAFailedAllocationLeavesNothingPartial)
{
    // 999 atoms: a break is looked for every 256 atoms and bonds, in each of the two passes over them, and
    // before each element's reference.
    BaseObject* op = LoadMolecule(testutil::SourcePath("examples/carbon-999.mol"));
    ASSERT_NE(op, nullptr);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    // Nuclei are on, so each of the 999 atoms is counted twice: once as a sphere instance and once
    // as a nucleus instance.
    const Parts whole = PartsOf(BuildAs(op, OXTESSARY_BUILD_AS_INSTANCES), doc);
    ASSERT_EQ(whole.atoms.size(), 999u * 2);
    for (Int64 checks : {0, 1, 3, 4, 5, 8, 9, 12})
    {
        SCOPED_TRACE("break after " + std::to_string(checks) + " checks");
        // The scale is changed each round so the object's parameters differ from its last build
        // and Build really rebuilds.
        Set(op, OXTESSARY_SCALE, GeData(100.0 + Float(checks)));
        // The break comes after the given number of break checks. The build must then give no
        // cache at all, and the next build without a break must be whole.
        host::Breaks::After(checks);
        EXPECT_EQ(Build(op), nullptr);
        host::Breaks::Clear();
        EXPECT_EQ(PartsOf(Build(op), doc).atoms.size(), whole.atoms.size());
    }
    Set(op, OXTESSARY_SCALE, GeData(100.0));

    // Each allocation of a build refused in turn: the build gives all or nothing of the molecule's shape (a
    // texture tag or a Phong tag that cannot be made only costs a look, as in the objects build).
    BaseObject* small = LoadMolecule(testutil::SourcePath("examples/caffeine.mol"));
    Set(small, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    AddSlot(small, "C", NewMaterial("carbon"));
    AddSlot(small, "BD2", NewMaterial("double"));
    const Parts expected = PartsOf(BuildAs(small, OXTESSARY_BUILD_AS_INSTANCES), doc);
    // A new scale forces a full build after Clear, so Requested counts the allocations of this one
    // build only.
    Set(small, OXTESSARY_SCALE, GeData(101.0));
    host::Faults::Clear();
    ASSERT_NE(Build(small), nullptr);
    const Int64 allocations = host::Faults::Requested();
    // Fewer than 21 allocations would make the refusal sweep too short to test.
    ASSERT_GT(allocations, 20);
    Int64 failedBuilds = 0;
    for (Int64 k = 0; k < allocations; ++k)
    {
        SCOPED_TRACE("allocation " + std::to_string(k) + " refused");
        // The scale alternates between 100 and 101, so each round differs from the round before
        // and rebuilds.
        Set(small, OXTESSARY_SCALE, GeData(k % 2 == 0 ? 100.0 : 101.0));
        host::Faults::Clear();
        // Lets k allocations through and refuses the next one, so over the loop every allocation
        // of the build is refused once.
        host::Faults::FailAfter(host::AllocKind::Any, k, 1);
        const BaseObject* cache = Build(small);
        host::Faults::Clear();
        // A refusal either voids the whole build or, for a texture or Phong tag, leaves every atom
        // and bond in place.
        if (cache == nullptr)
        {
            ++failedBuilds;
            continue;
        }
        const Parts got = PartsOf(cache, doc);
        ASSERT_EQ(got.atoms.size(), expected.atoms.size());
        ASSERT_EQ(got.bonds.size(), expected.bonds.size());
    }
    // More than 10 refusals must void the build. No failure, voided or not, may show a message
    // box.
    EXPECT_GT(failedBuilds, 10);
    EXPECT_TRUE(host::HostLog::Messages().empty());
}
