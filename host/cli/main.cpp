// tessary-host: the stand-in host's command line. It loads the Tessary module through its entry, makes a
// document with one molecule object, edits it as a user would, loads the molfile, runs the execution pass and
// the cache build, and shows and exports the result.
#include "gltf_export.h"
#include "host.h"
#include "options.h"
#include "parameters.h"
#include "polygons.h"
#include "preview.h"
#include "views.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace cinema;
using namespace cli;

namespace
{
constexpr Int32 kMoleculeId = 1060013;
constexpr Int32 kFile = 20000;
constexpr Int32 kLoad = 20001;
constexpr Int32 kMaterialCount = 20032;
constexpr Int32 kAddMaterial = 20033;
constexpr Int32 kSlotLink = 15024;
constexpr Int32 kSlotSymbol = 15025;
constexpr Int32 kSlotStride = 20;
constexpr const char* kDefaultExample = "caffeine.mol";

BaseObject* FindMolecule(BaseObject* op)
{
    for (; op != nullptr; op = op->GetNext())
    {
        if (op->GetType() == kMoleculeId)
            return op;
        if (BaseObject* found = FindMolecule(op->GetDown()))
            return found;
    }
    return nullptr;
}

// The settings of the parameter's entry in the description the object shows now, if it has one.
// The parameter's entry in the description the object shows now (its material slots too), if it has one.
std::optional<host::DescriptionEntry> FindEntry(BaseObject* op, Int32 id)
{
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    host::BuildDescription(op, description, flags);
    for (const host::DescriptionEntry& e : host::DescriptionEntries(description))
        if (e.id.GetDepth() > 0 && e.id[0].id == id)
            return e;
    return std::nullopt;
}

// A material slot as a user makes one: the add button, the slot shown, its symbol typed and its link set.
void AddMaterialSlot(BaseObject* op, BaseDocument* doc, const std::string& text, const Vector& color)
{
    BaseMaterial* mat = BaseMaterial::Alloc(Mmaterial);
    mat->SetName(String(text.c_str()));
    mat->GetDataInstance()->SetVector(MATERIAL_COLOR_COLOR, color);
    doc->InsertMaterial(mat);
    host::PressButton(op, kAddMaterial);
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    host::BuildDescription(op, description, flags);
    const Int32 base = kSlotStride * (op->GetDataInstance()->GetInt32(kMaterialCount) - 1);
    host::SetUserParameter(op, kSlotSymbol + base, GeData(String(text.c_str())));
    host::SetUserParameter(op, kSlotLink + base, GeData(static_cast<BaseList2D*>(mat)));
}

int Run(const Options& o)
{
    const bool defaultRun = o.file.empty() && o.open.empty();
    std::string file = o.file;
    if (defaultRun)
        file =
            (std::filesystem::path(o.examples.empty() ? "examples" : o.examples) / kDefaultExample).string();

    host::HostLog::SetEcho([](const host::LogEntry& e) { std::cerr << e.text << "\n"; });

    ParameterTable parameters;
    std::string error;
    if (!parameters.Load(o.module, &error))
    {
        std::cerr << "tessary: cannot read the module's description: " << error << "\n";
        return 1;
    }
    struct ParameterEdit
    {
        Edit::Kind kind;
        Int32 id; // the parameter or button
        std::string name, text; // a parameter's name and value as given
        bool yes; // an answer
    };
    // Names are resolved now, so a mistake is reported before anything runs; values when they are set, against
    // the description the object then shows (its material slots too).
    std::vector<ParameterEdit> edits;
    for (const Edit& edit : o.sets)
    {
        const Int32 id = edit.kind == Edit::Kind::Answer ? 0 : parameters.Resolve(edit.name);
        if (edit.kind == Edit::Kind::Press && parameters.TypeOf(id) != DTYPE_BUTTON)
            throw UsageError{edit.name + " is not a button"};
        // The static parameters' values are checked now; the material slots' when their slot exists.
        if ((edit.kind == Edit::Kind::Set || edit.kind == Edit::Kind::Raw) && parameters.SettingsOf(id) != nullptr)
            ParseEntryValue(id, parameters.TypeOf(id), parameters.SettingsOf(id), parameters.ids, edit.name, edit.value);
        edits.push_back({edit.kind, id, edit.name, edit.value, edit.value == "yes"});
    }
    host::SetGuiAllowed(!o.batch);

    host::Module module;
    if (!module.Load(o.module))
    {
        std::cerr << "tessary: " << module.Error() << "\n";
        return 1;
    }
    if (module.Start() != 1)
    {
        std::cerr << "tessary: the module did not start\n";
        return 1;
    }

    BaseDocument* doc = nullptr;
    BaseObject* op = nullptr;
    if (!o.open.empty())
    {
        doc = host::OpenScene(o.open, &error);
        if (doc == nullptr)
        {
            std::cerr << "tessary: " << error << "\n";
            return 1;
        }
        op = FindMolecule(doc->GetFirstObject());
        if (op == nullptr)
        {
            std::cerr << "tessary: " << o.open << " holds no molecule object\n";
            host::CloseDocument(doc);
            return 1;
        }
    }
    else
    {
        doc = BaseDocument::Alloc();
        op = BaseObject::Alloc(kMoleculeId);
        if (op == nullptr)
        {
            BaseDocument::Free(doc);
            return 1; // Init showed its message
        }
        doc->InsertObject(op, nullptr, nullptr);
    }

    const auto start = std::chrono::steady_clock::now();
    for (const auto& [text, color] : o.materials)
        AddMaterialSlot(op, doc, text, color);
    for (const ParameterEdit& edit : edits)
    {
        switch (edit.kind)
        {
            case Edit::Kind::Answer:
                host::HostLog::AddAnswer(edit.yes ? GEMB_R::V_YES : GEMB_R::V_NO);
                break;
            case Edit::Kind::Press:
                host::PressButton(op, edit.id);
                break;
            case Edit::Kind::Set:
            case Edit::Kind::Raw:
            {
                const std::optional<host::DescriptionEntry> entry = FindEntry(op, edit.id);
                const BaseContainer* settings = entry ? &entry->settings : nullptr;
                const Int32 dtype = entry ? entry->id[0].dtype : parameters.TypeOf(edit.id);
                GeData value = ParseEntryValue(edit.id, dtype, settings, parameters.ids, edit.name, edit.text);
                if (edit.kind == Edit::Kind::Raw)
                {
                    // As a script writes the container: no range, no message.
                    host::SetScriptParameter(op, edit.id, value);
                    break;
                }
                // The attribute manager keeps a value within the description's range.
                bool clamped = false;
                value = ClampToRange(value, settings, &clamped);
                if (clamped)
                    std::cerr << "tessary: " << edit.name << "=" << edit.text << " is outside the parameter's range; set to "
                              << FormatValue(value, doc) << "\n";
                host::SetUserParameter(op, edit.id, value);
                break;
            }
        }
        // The host runs its execution pass between two edits of a user or a script.
        if (edit.kind == Edit::Kind::Set || edit.kind == Edit::Kind::Raw)
            doc->ExecutePasses(nullptr, true, true, false, BUILDFLAGS::NONE);
    }
    const size_t messagesBefore = host::HostLog::Messages().size();
    if (!file.empty())
    {
        host::SetUserParameter(op, kFile, GeData(Filename(file.c_str())));
        host::PressButton(op, kLoad);
    }
    const bool loadFailed = host::HostLog::Messages().size() > messagesBefore;
    doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseObject* cache = op->GetCache();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int status = 0;
    std::ostream& info = o.json ? std::cerr : std::cout;
    if (o.json)
        std::cout << JsonDocument(op, cache, doc) << "\n";
    if (o.tree && cache != nullptr)
        PrintTree(std::cout, cache);
    if (o.describe)
        Describe(std::cout, op, doc);
    if (o.assets)
        for (const host::Asset& asset : host::CollectAssets(doc))
            info << asset.file << "\n";

    std::string glb = o.glb, png = o.png;
    if (defaultRun && glb.empty() && png.empty())
    {
        const std::filesystem::path out(o.out.empty() ? "out" : o.out);
        std::filesystem::create_directories(out);
        const std::string stem = std::filesystem::path(file).stem().string();
        glb = (out / (stem + ".glb")).string();
        png = (out / (stem + ".png")).string();
    }
    if (!glb.empty() || !png.empty())
    {
        const host::MeshScene scene = host::BuildPolygons(cache, doc);
        if (!glb.empty())
        {
            if (host::ExportGlb(scene, glb, &error))
                info << "wrote " << glb << "\n";
            else
            {
                std::cerr << "tessary: " << error << "\n";
                status = 1;
            }
        }
        if (!png.empty())
        {
            if (host::RenderPreview(scene, o.width, o.height, png, &error))
                info << "wrote " << png << "\n";
            else
            {
                std::cerr << "tessary: " << error << "\n";
                status = 1;
            }
        }
    }
    if (!o.save.empty() && !host::SaveScene(doc, o.save, &error))
    {
        std::cerr << "tessary: " << error << "\n";
        status = 1;
    }

    char time[32];
    std::snprintf(time, sizeof time, "%.2f ms", ms);
    const BuildCounts counts = CountBuilt(cache);
    info << host::TextOf(op->GetName()) << ": " << counts.atoms << " atoms, " << counts.bonds << " bonds, "
         << counts.objects << " objects generated in " << time << "\n";
    if (loadFailed || cache == nullptr || cache->GetDown() == nullptr)
        status = 1;
    // The module broke a rule of the host: in the real one that could hang or crash it.
    for (const std::string& e : host::HostErrors::Take())
    {
        std::cerr << "tessary: host error: " << e << "\n";
        status = 1;
    }

    host::CloseDocument(doc);
    module.Unload();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        const std::optional<Options> options = ParseOptions(argc, argv);
        return options ? Run(*options) : 0;
    }
    catch (const UsageError& e)
    {
        std::cerr << "tessary: " << e.reason << " (see --help)\n";
        return 2;
    }
}
