// Plug-in registration, descriptions, and the user's edits as the host delivers them.
#include "host.h"
#include "nodes.h"
#include "resource.h"

using namespace cinema;

namespace host
{
namespace
{
struct RegistryState
{
    // Registered plug-ins by id, and description entries by node type.
    std::map<Int32, ObjectPlugin> objects;
    std::map<Int32, std::vector<host::DescriptionEntry>> descriptions;

    // A process may end with modules still loaded; the icon copies are the registry's own.
    ~RegistryState()
    {
        for (auto& [id, plugin] : objects)
            BaseBitmap::Free(plugin.icon);
    }
};
RegistryState& State()
{
    static RegistryState state;
    return state;
}
} // namespace

const ObjectPlugin* Registry::FindObjectPlugin(Int32 id)
{
    auto it = State().objects.find(id);
    // A pointer into std::map stays valid across later inserts, until Clear empties the map.
    return it != State().objects.end() ? &it->second : nullptr;
}

const std::vector<host::DescriptionEntry>* Registry::FindDescription(Int32 id)
{
    auto it = State().descriptions.find(id);
    return it != State().descriptions.end() ? &it->second : nullptr;
}

void Registry::Clear()
{
    // The icon clones are freed before the maps are emptied.
    for (auto& [id, plugin] : State().objects)
        BaseBitmap::Free(plugin.icon);
    State().objects.clear();
    State().descriptions.clear();
}

namespace
{
// The entry whose first level is id, or nullptr.
const DescriptionEntry* FindEntry(const std::vector<DescriptionEntry>& entries, Int32 id)
{
    // The first entry with a matching first level wins; entries of depth 0 are skipped.
    for (const auto& e : entries)
        if (e.id.GetDepth() > 0 && e.id[0].id == id)
            return &e;
    return nullptr;
}
} // namespace

DescID ParameterId(BaseList2D* node, Int32 id)
{
    // Order: the registered description, then the node's own, then the bare id with DTYPE_NONE.
    if (const auto* entries = Registry::FindDescription(node->GetType()))
        if (const DescriptionEntry* e = FindEntry(*entries, id))
            return e->id;
    // A parameter the node adds itself: the attribute manager knows it from the node's own description.
    Description description;
    DESCFLAGS_DESC flags = DESCFLAGS_DESC::NONE;
    if (BuildDescription(node, description, flags))
        if (const DescriptionEntry* e = FindEntry(DescriptionEntries(description), id))
            return e->id;
    return DescID::Create(DescLevel(id, DTYPE_NONE, 0));
}

void SetUserParameter(BaseList2D* node, Int32 id, const GeData& value)
{
    // The container write makes the node dirty, and SetParameter sends the post-set message.
    node->SetParameter(ParameterId(node, id), value, DESCFLAGS_SET::USERINTERACTION);
}

void SetScriptParameter(BaseList2D* node, Int32 id, const GeData& value)
{
    // Writes the container directly: no id lookup, no tile conversion and no post-set message.
    node->GetDataInstance()->SetData(id, value);
}

void PressButton(BaseList2D* node, Int32 id)
{
    DescriptionCommand command;
    command._descId = DescID::Create(DescLevel(id, DTYPE_BUTTON, 0));
    // The node hears the press as a command message whose id carries DTYPE_BUTTON; its answer is
    // ignored.
    node->Message(MSG_DESCRIPTION_COMMAND, &command);
}

bool BuildDescription(BaseList2D* node, Description& description, DESCFLAGS_DESC& flags, const DescID* single)
{
    if (single != nullptr)
        cinema::HostDescriptionAccess::SetSingleDescID(description, *single);
    // The flag decides, not the answer: the base GetDDescription answers false, and the vendor's generators end
    // with it after they set LOADED. A node that did not load its description shows the registered one.
    if (NodeData* data = node->GetNodeData())
        data->GetDDescription(node, &description, flags);
    if ((Int32(flags) & Int32(DESCFLAGS_DESC::LOADED)) != 0)
        return true;
    // Without LOADED, the registered entries replace whatever the node added.
    return description.LoadDescription(node->GetType());
}

bool IsEnabled(BaseList2D* node, const DescID& id)
{
    NodeData* data = node->GetNodeData();
    // Without node data, or with an empty id, every parameter counts as enabled.
    if (data == nullptr || id.GetDepth() < 1)
        return true;
    // The node decides with the value stored under the id's first level.
    return data->GetDEnabling(node, id, node->GetDataInstance()->GetData(id[0].id), DESCFLAGS_ENABLE::NONE,
                              nullptr);
}

bool IsEnabled(BaseList2D* node, Int32 id)
{
    return IsEnabled(node, ParameterId(node, id));
}

BaseObject* Duplicate(const BaseObject* op)
{
    if (op == nullptr)
        return nullptr;
    // Allocated by type, so a plug-in copy gets fresh node data and Init; tags, children, tracks
    // and the cache are not copied.
    BaseObject* copy = BaseObject::Alloc(op->GetType());
    if (copy == nullptr)
        return nullptr;
    copy->SetData(op->GetData());
    copy->SetName(op->GetName(), false);
    copy->SetRelPos(op->GetRelPos());
    if (host::HasColorProperties(op))
    {
        ObjectColorProperties props;
        op->GetColorProperties(&props);
        copy->SetColorProperties(&props);
    }
    if (NodeData* data = op->GetNodeData())
        data->CopyTo(copy->GetNodeData(), op, copy, COPYFLAGS::NONE, nullptr);
    return copy;
}
} // namespace host

namespace cinema
{
// The host's side of a module's resource.
class HostResourceAccess
{
public:
    static Bool IsLoaded(const GeResource* res) { return res != nullptr && res->_loaded; }
    static const Filename& Folder(const GeResource* res) { return res->_path; }
};

Bool GeRegisterDescription(Int32 id, const String& name, const GeResource* resource)
{
    // A null or unloaded resource is refused.
    if (!HostResourceAccess::IsLoaded(resource))
        return false;
    std::vector<host::DescriptionEntry> entries;
    std::string error;
    if (!host::LoadDescriptionResource(HostResourceAccess::Folder(resource), std::string(host::TextOf(name)), entries,
                                       nullptr, &error))
    {
        ApplicationOutput("Description '@': @", name, host::MakeString(error));
        return false;
    }
    // Registering an id again replaces its entries.
    host::State().descriptions[id] = std::move(entries);
    return true;
}

Bool GeRegisterObjectPlugin(const ObjectPluginRecord& record)
{
    // An older API, a missing allocator or an id already taken is refused, so the first
    // registration of an id stays.
    if (record.apiVersion < API_VERSION || record.allocator == nullptr || host::Registry::FindObjectPlugin(record.id))
        return false;
    host::ObjectPlugin plugin;
    plugin.record = record;
    // The registry keeps only its own clone of the icon, which Clear and the registry's destructor
    // free.
    plugin.record.icon = nullptr;
    plugin.icon = record.icon != nullptr ? record.icon->GetClone() : nullptr;
    host::State().objects[record.id] = plugin;
    return true;
}

BaseContainer GetCustomDataTypeDefault(Int32 type)
{
    BaseContainer bc;
    switch (type)
    {
        // Layout types get an empty container; reals are animated with a float unit; every other
        // type is animated and uses its own type as its interface.
        case DTYPE_GROUP:
        case DTYPE_BUTTON:
        case DTYPE_SEPARATOR:
        case DTYPE_STATICTEXT:
            break;
        case DTYPE_REAL:
            bc.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
            bc.SetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
            bc.SetInt32(DESC_CUSTOMGUI, DTYPE_REAL);
            break;
        default:
            bc.SetInt32(DESC_ANIMATE, DESC_ANIMATE_ON);
            bc.SetInt32(DESC_CUSTOMGUI, type);
            break;
    }
    return bc;
}

Bool Description::LoadDescription(Int32 type)
{
    const auto* entries = host::Registry::FindDescription(type);
    if (entries == nullptr)
        return false;
    _entries = *entries; // existing entries are lost, as the host's does
    return true;
}

Bool Description::SetParameter(const DescID& id, const BaseContainer& settings, const DescID& parent)
{
    // A refused allocation adds nothing.
    if (!host::Faults::Allow(host::AllocKind::DescriptionEntry))
        return false;
    _entries.push_back({id, settings, parent});
    return true;
}

NodeData::~NodeData() = default;

Bool NodeData::Init(GeListNode*, Bool)
{
    return true;
}

void NodeData::Free(GeListNode*) {}

Bool NodeData::Read(GeListNode*, HyperFile*, Int32)
{
    return true;
}

Bool NodeData::Write(const GeListNode*, HyperFile*) const
{
    return true;
}

Bool NodeData::CopyTo(NodeData*, const GeListNode*, GeListNode*, COPYFLAGS, AliasTrans*) const
{
    return true;
}

Bool NodeData::Message(GeListNode*, Int32, void*)
{
    return true;
}

Bool NodeData::GetDDescription(const GeListNode*, Description*, DESCFLAGS_DESC&) const
{
    return false; // not handled: the host shows the registered description
}

Bool NodeData::GetDEnabling(const GeListNode*, const DescID&, const GeData&, DESCFLAGS_ENABLE,
                            const BaseContainer*) const
{
    return true;
}

Bool ObjectData::AddToExecution(BaseObject*, PriorityList*)
{
    // By default an object does not join the execution.
    return false;
}

EXECUTIONRESULT ObjectData::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS)
{
    return EXECUTIONRESULT::OK;
}

BaseObject* ObjectData::GetVirtualObjects(BaseObject*, const HierarchyHelp*)
{
    // By default an object produces no virtual objects.
    return nullptr;
}
} // namespace cinema
