// tessary-host: the stand-in host's command line. It loads the Tessary module through its entry, makes a
// document with one molecule object, edits it as a user would, loads the molfile, runs the execution pass and
// the cache build, and shows and exports the result.
#include "gltf_export.h"
#include "host.h"
#include "polygons.h"
#include "preview.h"
#include "resource.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace cinema;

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

const char* const kUsage =
    "usage: tessary [FILE] [options]\n"
    "Loads FILE (an MDL molfile, .mol or .sdf) into a molecule object and builds it.\n"
    "Without FILE a bundled example is used and its glTF and preview are written under out/.\n"
    "\n"
    "  --set NAME=VALUE     set a parameter as the user does (NAME: OXTESSARY_... or its id;\n"
    "                       VALUE: integer, float, true/false, or a colour r,g,b); repeatable\n"
    "  --material TEXT=R,G,B  add a material of that colour and a material slot for TEXT\n"
    "                       (an element symbol, BD1..BD4 or NUC); repeatable\n"
    "  --json               print the scene dump (JSON) on standard output\n"
    "  --tree               print the generated hierarchy as an indented tree\n"
    "  --describe           print the parameters as the attribute manager shows them\n"
    "  --glb FILE           write the result as glTF 2.0 binary\n"
    "  --png FILE           write a preview picture (--size WxH, default 800x600)\n"
    "  --save FILE          save the scene;  --open FILE  open a saved scene\n"
    "  --help               this text\n"
    "Exit status: 0 success, 1 the load showed a message or produced no atoms, 2 usage error.\n";

struct UsageError
{
    std::string reason;
};

struct Options
{
    std::string file;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::pair<std::string, Vector>> materials;
    bool json = false, tree = false, describe = false;
    std::string glb, png, save, open;
    int width = 800, height = 600;
    std::string module, examples, out;
};

std::optional<double> ParseNumber(const std::string& text)
{
    Bool error = true;
    const Float v = maxon::CStringToFloat(text.data(), Int(text.size()), &error);
    if (error)
        return std::nullopt;
    return v;
}

std::optional<Vector> ParseColor(const std::string& text)
{
    std::vector<double> parts;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
    {
        auto v = ParseNumber(item);
        if (!v)
            return std::nullopt;
        parts.push_back(*v);
    }
    if (parts.size() != 3)
        return std::nullopt;
    return Vector(parts[0], parts[1], parts[2]);
}

std::pair<std::string, std::string> SplitAssignment(const std::string& text, const char* option)
{
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError{std::string(option) + " expects NAME=VALUE, got '" + text + "'"};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

Options ParseOptions(int argc, char** argv)
{
    Options o;
    auto value = [&](int& i, const char* name) -> std::string {
        if (i + 1 >= argc)
            throw UsageError{std::string(name) + " needs a value"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h")
            throw UsageError{};
        else if (a == "--set")
            o.sets.push_back(SplitAssignment(value(i, "--set"), "--set"));
        else if (a == "--material")
        {
            auto [text, rgb] = SplitAssignment(value(i, "--material"), "--material");
            auto color = ParseColor(rgb);
            if (!color)
                throw UsageError{"--material " + text + ": '" + rgb + "' is not a colour r,g,b"};
            o.materials.emplace_back(text, *color);
        }
        else if (a == "--json")
            o.json = true;
        else if (a == "--tree")
            o.tree = true;
        else if (a == "--describe")
            o.describe = true;
        else if (a == "--glb")
            o.glb = value(i, "--glb");
        else if (a == "--png")
            o.png = value(i, "--png");
        else if (a == "--save")
            o.save = value(i, "--save");
        else if (a == "--open")
            o.open = value(i, "--open");
        else if (a == "--size")
        {
            const std::string s = value(i, "--size");
            if (std::sscanf(s.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192)
                throw UsageError{"--size expects WxH between 16 and 8192, got '" + s + "'"};
        }
        else if (a == "--module")
            o.module = value(i, "--module");
        else if (a == "--examples")
            o.examples = value(i, "--examples");
        else if (a == "--out")
            o.out = value(i, "--out");
        else if (a.size() > 1 && a[0] == '-')
            throw UsageError{"unknown option " + a};
        else if (o.file.empty())
            o.file = a;
        else
            throw UsageError{"more than one FILE given: " + o.file + " and " + a};
    }
    if (o.module.empty())
        throw UsageError{"--module is required (./tessary passes it)"};
    return o;
}

// The description's parameters by name and id, read from the module's resource folder as the host reads it.
struct ParameterTable
{
    std::map<std::string, Int32> ids;
    std::map<Int32, Int32> types;

    bool Load(const std::string& moduleFile, std::string* error)
    {
        std::vector<Description::Entry> entries;
        const std::string res = (std::filesystem::path(moduleFile).parent_path() / "res").string();
        if (!host::LoadDescriptionResource(Filename(res.c_str()), "oxtessary", entries, &ids, error))
            return false;
        for (const auto& e : entries)
            types[e.id[0].id] = e.id[0].dtype;
        return true;
    }

    Int32 Resolve(const std::string& name) const
    {
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
        {
            Bool error = true;
            const Int32 id = maxon::CStringToInt32(name.data(), Int(name.size()), &error);
            if (!error)
                return id;
        }
        auto it = ids.find(name);
        if (it == ids.end() || it->first.rfind("OXTESSARY_", 0) != 0)
            throw UsageError{"unknown parameter " + name};
        return it->second;
    }
};

GeData ParseValue(Int32 id, Int32 dtype, const std::string& text)
{
    const std::string what = "value '" + text + "' for parameter " + std::to_string(id);
    if (text == "true" || text == "false")
    {
        if (dtype != 0 && dtype != DTYPE_BOOL)
            throw UsageError{what + " is not a boolean parameter"};
        return GeData(text == "true");
    }
    if (text.find(',') != std::string::npos)
    {
        auto color = ParseColor(text);
        if (!color)
            throw UsageError{what + ": not a colour r,g,b"};
        return GeData(*color);
    }
    if (dtype == DTYPE_FILENAME || dtype == DTYPE_STRING)
        return dtype == DTYPE_FILENAME ? GeData(Filename(text.c_str())) : GeData(String(text.c_str()));
    auto number = ParseNumber(text);
    if (!number)
        throw UsageError{what + ": not a number, true/false or r,g,b"};
    if (dtype == DTYPE_REAL)
        return GeData(*number);
    Bool error = true;
    const Int32 i = maxon::CStringToInt32(text.data(), Int(text.size()), &error);
    if (!error)
        return dtype == DTYPE_BOOL ? GeData(i != 0) : GeData(i);
    if (dtype == DTYPE_LONG || dtype == DTYPE_BOOL)
        throw UsageError{what + ": an integer is needed"};
    return GeData(*number);
}

const char* TypeName(Int32 type)
{
    switch (type)
    {
        case Onull:
            return "Null";
        case Osphere:
            return "Sphere";
        case Osweep:
            return "Sweep";
        case Ospline:
            return "Spline";
        default:
            return "Object";
    }
}

void PrintTree(std::ostream& out, const BaseObject* op, int depth)
{
    for (; op != nullptr; op = op->GetNext())
    {
        out << std::string(size_t(depth) * 2, ' ') << TypeName(op->GetType());
        if (op->GetName().IsPopulated())
            out << " \"" << op->GetName().View() << "\"";
        out << "\n";
        PrintTree(out, op->GetDown(), depth + 1);
    }
}

std::string FormatValue(const GeData& d, const BaseDocument* doc)
{
    switch (d.GetType())
    {
        case DA_NIL:
            return "-";
        case DA_LONG:
            return std::to_string(d.GetInt32());
        case DA_BOOL:
            return d.GetBool() ? "true" : "false";
        case DA_REAL:
            return host::JsonNumber(d.GetFloat());
        case DA_VECTOR:
        {
            const Vector v = d.GetVector();
            return host::JsonNumber(v.x) + "," + host::JsonNumber(v.y) + "," + host::JsonNumber(v.z);
        }
        case DA_STRING:
            return "\"" + std::string(d.GetString().View()) + "\"";
        case DA_FILENAME:
            return "\"" + std::string(d.GetFilename().GetString().View()) + "\"";
        case DA_ALIASLINK:
        {
            BaseList2D* node = host::ResolveLink(d.GetLinkMarker(), doc);
            return node != nullptr ? "-> " + std::string(node->GetName().View()) : "(no link)";
        }
        default:
            return "?";
    }
}

void Describe(std::ostream& out, BaseObject* op, const BaseDocument* doc)
{
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    host::BuildDescription(op, description, flags);
    std::map<Int32, int> depth;
    for (const auto& e : description.GetEntries())
    {
        const Int32 id = e.id[0].id;
        const Int32 parent = e.parent.GetDepth() > 0 ? e.parent[0].id : 0;
        const int level = depth.count(parent) ? depth[parent] + 1 : 0;
        depth[id] = level;
        if (e.settings.GetBool(DESC_HIDE) || e.id[0].dtype == DTYPE_SEPARATOR)
            continue;
        String label = e.settings.GetString(DESC_NAME);
        if (label.IsEmpty())
            label = e.settings.GetString(DESC_SHORT_NAME);
        const std::string indent(size_t(level) * 2, ' ');
        if (e.id[0].dtype == DTYPE_GROUP)
        {
            out << indent << "[" << label.View() << "]\n";
            continue;
        }
        out << indent << label.View() << " (" << id << ")";
        if (e.id[0].dtype != DTYPE_BUTTON)
            out << " = " << FormatValue(op->GetDataInstance()->GetData(id), doc);
        else
            out << " [button]";
        if (!host::IsEnabled(op, id))
            out << "  (disabled)";
        out << "\n";
    }
}

Int64 CountObjects(const BaseObject* op)
{
    Int64 n = 0;
    for (; op != nullptr; op = op->GetNext())
        n += 1 + CountObjects(op->GetDown());
    return n;
}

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
    host::SetUserParameter(op, kSlotLink + base, GeData::Link(mat->GetMarker()));
}

int Run(const Options& o)
{
    const bool defaultRun = o.file.empty() && o.open.empty();
    std::string file = o.file;
    if (defaultRun)
        file = (std::filesystem::path(o.examples.empty() ? "examples" : o.examples) / kDefaultExample).string();

    host::HostLog::SetEcho([](const host::LogEntry& e) { std::cerr << e.text << "\n"; });

    ParameterTable parameters;
    std::string error;
    if (!parameters.Load(o.module, &error))
    {
        std::cerr << "tessary: cannot read the module's description: " << error << "\n";
        return 1;
    }
    std::vector<std::pair<Int32, GeData>> edits;
    for (const auto& [name, text] : o.sets)
    {
        const Int32 id = parameters.Resolve(name);
        const auto type = parameters.types.find(id);
        edits.emplace_back(id, ParseValue(id, type != parameters.types.end() ? type->second : 0, text));
    }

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
            BaseDocument::Free(doc);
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
        doc->InsertObject(op, nullptr);
    }

    const auto start = std::chrono::steady_clock::now();
    for (const auto& [text, color] : o.materials)
        AddMaterialSlot(op, doc, text, color);
    for (const auto& [id, value] : edits)
        host::SetUserParameter(op, id, value);
    const size_t messagesBefore = host::HostLog::Messages().size();
    if (!file.empty())
    {
        host::SetUserParameter(op, kFile, GeData(Filename(file.c_str())));
        host::PressButton(op, kLoad);
    }
    const bool loadFailed = host::HostLog::Messages().size() > messagesBefore;
    doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const BaseObject* cache = op->GetCache();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int status = 0;
    std::ostream& info = o.json ? std::cerr : std::cout;
    Int64 atoms = 0, bonds = 0;
    for (const BaseObject* c = cache != nullptr ? cache->GetDown() : nullptr; c != nullptr; c = c->GetNext())
    {
        const std::string_view name = c->GetName().View();
        const bool nucleus = name.size() >= 8 && name.substr(name.size() - 8) == " nucleus";
        atoms += c->GetType() == Osphere && !nucleus;
        bonds += c->GetType() == Osweep;
    }
    if (o.json)
    {
        std::cout << "{\"name\": " << host::JsonString(std::string(op->GetName().View())) << ", \"messages\": [";
        const auto messages = host::HostLog::Messages();
        for (size_t i = 0; i < messages.size(); ++i)
            std::cout << (i > 0 ? ", " : "") << host::JsonString(messages[i]);
        std::cout << "], \"console\": [";
        const auto console = host::HostLog::Console();
        for (size_t i = 0; i < console.size(); ++i)
            std::cout << (i > 0 ? ", " : "") << host::JsonString(console[i]);
        std::cout << "], \"cache\": " << host::DumpObject(cache, doc) << "}\n";
    }
    if (o.tree && cache != nullptr)
        PrintTree(std::cout, cache, 0);
    if (o.describe)
        Describe(std::cout, op, doc);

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
    info << op->GetName().View() << ": " << atoms << " atoms, " << bonds << " bonds, "
         << (cache != nullptr ? CountObjects(cache) : 0) << " objects generated in " << time << "\n";
    if (loadFailed || cache == nullptr || cache->GetDown() == nullptr)
        status = 1;

    BaseDocument::Free(doc);
    module.Unload();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(ParseOptions(argc, argv));
    }
    catch (const UsageError& e)
    {
        if (e.reason.empty())
        {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "tessary: " << e.reason << " (see --help)\n";
        return 2;
    }
}
