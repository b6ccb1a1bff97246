// What the command line prints about a scene.
#include "views.h"

#include "parameters.h"

#include "dump.h"
#include "host.h"

#include <map>
#include <vector>

using namespace cinema;

namespace cli
{
namespace
{
// Any type not listed here comes out as the generic label "Object".
const char* TypeName(Int32 type)
{
    switch (type)
    {
        case Onull:
            return "Null";
        case Osphere:
            return "Sphere";
        case Opolygon:
            return "Polygon";
        case Osweep:
            return "Sweep";
        case Ospline:
            return "Spline";
        case Oinstance:
            return "Instance";
        default:
            return "Object";
    }
}

// Numbers as the dump writes them, so both read the same.
std::string Number(Float v)
{
    // Going through the dump's JSON writer keeps a number's text identical in both outputs.
    return host::WriteJson(host::Json(v));
}


// Counts op, every sibling after it and all their descendants, recursing into each child list; a
// null op gives 0. A root with two children and no sibling gives 3.
Int64 CountObjects(const BaseObject* op)
{
    Int64 n = 0;
    for (; op != nullptr; op = op->GetNext())
        n += 1 + CountObjects(op->GetDown());
    return n;
}
} // namespace

std::string FormatValue(const GeData& d, const BaseDocument* doc)
{
    // Only the listed data types are formatted: nil prints "-", any other unlisted type prints
    // "?".
    switch (d.GetType())
    {
        case DA_NIL:
            return "-";
        case DA_LONG:
            return std::to_string(d.GetInt32());
        case DTYPE_BOOL:
            return d.GetBool() ? "true" : "false";
        case DA_REAL:
            return Number(d.GetFloat());
        case DA_VECTOR:
        {
            const Vector v = d.GetVector();
            // The three components are joined by commas with no spaces, e.g. "1,0,2.5".
            return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
        }
        case DA_STRING:
            return "\"" + std::string(host::TextOf(d.GetString())) + "\"";
        case DA_FILENAME:
            return "\"" + std::string(host::TextOf(d.GetFilename().GetString())) + "\"";
        case DA_ALIASLINK:
        {
            // The link is resolved against doc; when nothing resolves, "(no link)" is printed
            // instead of a name.
            BaseList2D* node = host::ResolveLink(host::LinkMarker(d), doc);
            return node != nullptr ? "-> " + std::string(host::TextOf(node->GetName())) : "(no link)";
        }
        default:
            return "?";
    }
}

void PrintTree(std::ostream& out, const BaseObject* op, int depth)
{
    for (; op != nullptr; op = op->GetNext())
    {
        // Two spaces of indent per level.
        out << std::string(size_t(depth) * 2, ' ') << TypeName(op->GetType());
        if (op->GetName().IsPopulated())
            out << " \"" << host::TextOf(op->GetName()) << "\"";
        // A multi-instance also shows its count and its reference's name, or "nothing" when the
        // reference is missing.
        if (const auto* instance = dynamic_cast<const InstanceObject*>(op); instance != nullptr && instance->IsMultiInstance())
        {
            const BaseObject* reference = instance->GetReferenceObject(op->GetDocument());
            out << " (" << instance->GetInstanceCount() << " of "
                << (reference != nullptr ? "\"" + std::string(host::TextOf(reference->GetName())) + "\"" : "nothing")
                << ")";
        }
        // Either mode being off is enough to mark the object hidden.
        if (op->GetEditorMode() == MODE_OFF || op->GetRenderMode() == MODE_OFF)
            out << " (hidden)";
        out << "\n";
        // Children are printed before the next sibling, so the listing is depth-first with each
        // parent above its subtree.
        PrintTree(out, op->GetDown(), depth + 1);
    }
}

void Describe(std::ostream& out, BaseObject* op, const BaseDocument* doc)
{
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    host::BuildDescription(op, description, flags);
    const std::vector<host::DescriptionEntry>& entries = host::DescriptionEntries(description);

    // Entries added later (the material slots) name a group of the static layout as their parent; the
    // attribute manager shows them inside it, so walk the entries as a tree, children in the order added.
    std::map<Int32, size_t> index;
    // Maps each entry's first id to its position; emplace keeps the first entry when an id
    // repeats, so a parent reference always finds that first one.
    for (size_t i = 0; i < entries.size(); ++i)
        index.emplace(entries[i].id[0].id, i);
    std::vector<size_t> roots;
    std::map<size_t, std::vector<size_t>> children;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const host::DescriptionEntry& e = entries[i];
        // An entry with no parent, an unknown parent or itself as parent becomes a root.
        const auto parent = e.parent.GetDepth() > 0 ? index.find(e.parent[0].id) : index.end();
        if (parent != index.end() && parent->second != i)
            children[parent->second].push_back(i);
        else
            roots.push_back(i);
    }

    // The lambda takes itself as an argument so it can recurse into groups.
    auto print = [&](auto& self, size_t i, int level) -> void {
        const host::DescriptionEntry& e = entries[i];
        const Int32 id = e.id[0].id;
        // Hidden entries and separators print nothing; a hidden group also hides all its children.
        if (e.settings.GetBool(DESC_HIDE) || e.id[0].dtype == DTYPE_SEPARATOR)
            return;
        String label = e.settings.GetString(DESC_NAME);
        if (label.IsEmpty())
            label = e.settings.GetString(DESC_SHORT_NAME);
        const std::string indent(size_t(level) * 2, ' ');
        if (e.id[0].dtype == DTYPE_GROUP)
        {
            out << indent << "[" << host::TextOf(label) << "]\n";
            for (const size_t child : children[i])
                self(self, child, level + 1);
            return;
        }
        out << indent << host::TextOf(label) << " (" << id << ")";
        const GeData value = op->GetDataInstance()->GetData(id);
        // A cycle value shows its label followed by the raw integer; buttons carry no value and
        // print "[button]".
        if (const std::string label = CycleLabel(&e.settings, value); !label.empty())
            out << " = " << label << " (" << value.GetInt32() << ")";
        else if (e.id[0].dtype != DTYPE_BUTTON)
            out << " = " << FormatValue(value, doc);
        else
            out << " [button]";
        if (!host::IsEnabled(op, e.id))
            out << "  (disabled)";
        out << "\n";
    };
    for (const size_t root : roots)
        print(print, root, 0);
}

// Log messages and console output are read when this is called, so they cover everything logged up
// to then.
std::string JsonDocument(const BaseObject* op, const BaseObject* cache, const BaseDocument* doc)
{
    const host::Json document = {{"name", std::string(host::TextOf(op->GetName()))},
                                 {"messages", host::HostLog::Messages()},
                                 {"console", host::HostLog::Console()},
                                 {"cache", host::ObjectJson(cache, doc)}};
    return host::WriteJson(document);
}

BuildCounts CountBuilt(const BaseObject* cache)
{
    BuildCounts counts;
    // Only the direct children of the cache are examined; deeper objects do not add to atoms or
    // bonds.
    for (const BaseObject* c = cache != nullptr ? cache->GetDown() : nullptr; c != nullptr; c = c->GetNext())
    {
        // A multi-instance object stands for as many of its reference as it has instances.
        const auto* instance = dynamic_cast<const InstanceObject*>(c);
        const BaseObject* shown = c;
        Int64 times = 1;
        if (instance != nullptr && instance->IsMultiInstance())
        {
            shown = instance->GetReferenceObject(c->GetDocument());
            times = Int64(instance->GetInstanceCount());
            // A multi-instance whose reference is missing adds nothing to either count.
            if (shown == nullptr)
                continue;
        }
        const std::string_view name = host::TextOf(shown->GetName());
        // The length check comes first because substr would throw on a name shorter than the
        // suffix.
        const bool nucleus = name.size() >= 8 && name.substr(name.size() - 8) == " nucleus";
        // Polygons and spheres count as atoms unless named "... nucleus"; a multi-instance of 5
        // referring to a sphere named "C" adds 5.
        counts.atoms += times * ((shown->GetType() == Opolygon || shown->GetType() == Osphere) && !nucleus);
        counts.bonds += times * (shown->GetType() == Osweep);
    }
    // Unlike the atoms and bonds, this counts the cache itself and every object below it, with a
    // multi-instance counted once.
    counts.objects = CountObjects(cache);
    return counts;
}
} // namespace cli
