// Framework code that every module carries: the exported entry, its dispatcher and the module's own state.
#include "c4d.h"
#include "operatingsystem.h"

#include <cstdint>

using namespace cinema;

// Host framework slot; the module never reads or writes it.
extern "C"
{
__attribute__((visibility("default"))) void* g_CpuYieldDelegate = nullptr;
}

namespace cinema
{
GeResource g_resource;
} // namespace cinema

namespace
{
// Counts C4DPL_INIT_SYS calls against C4DPL_END calls. With two INIT_SYS calls the count reaches
// 2; the first END brings it to 1 and does nothing, and the second brings it to 0 and tears down.
Int32 g_initCount = 0;
const C4D_HostTable* g_hostTable = nullptr;
String g_moduleLocation; // the module file, as the host handed it over
} // namespace

const Filename cinema::GeGetPluginPath()
{
    return Filename(g_moduleLocation).GetDirectory();
}

Filename cinema::GeGetPluginResourcePath()
{
    const Filename path = GeGetPluginPath();
    // Before C4DPL_INIT_SYS has stored the module location, this answers an empty Filename instead
    // of joining "res" onto nothing.
    if (!path.IsPopulated())
        return Filename();
    return path + Filename("res");
}

Bool cinema::GeResource::Init()
{
    return Init(GeGetPluginPath());
}

const String& cinema::GeLoadString(Int32 id)
{
    return g_resource.LoadString(id);
}

Bool cinema::RegisterDescription(Int32 id, const maxon::String& idstr, LocalResource*)
{
    return GeRegisterDescription(id, idstr, &g_resource);
}

Bool cinema::RegisterObjectPlugin(Int32 id, const maxon::String& str, Int32 info, DataAllocator* g,
                                  const maxon::String& description, BaseBitmap* icon, Int32 disklevel)
{
    // An empty description name skips that step. A failed description registration stops here,
    // before the plug-in itself is registered.
    if (description.IsPopulated() && !RegisterDescription(id, description))
        return false;
    ObjectPluginRecord record;
    record.id = id;
    record.name = str;
    record.info = info;
    record.allocator = g;
    record.description = description;
    record.icon = icon;
    record.diskLevel = disklevel;
    record.apiVersion = API_VERSION;
    return GeRegisterObjectPlugin(record);
}

extern "C" __attribute__((visibility("default"))) Int32 c4d_main(Int32 action, void* p1, void* p2, void* p3)
{
    switch (action)
    {
        case C4DPL_INIT_SYS:
        {
            // A repeated system initialisation only counts; p1 and p3 are not read again.
            if (++g_initCount != 1)
                return 1;
            const C4D_HostTable* table = static_cast<const C4D_HostTable*>(p1);
            // The host must offer at least this module's API_VERSION and must pass the module
            // file's location in p3.
            if (table == nullptr || table->apiVersion < API_VERSION || p3 == nullptr)
                return C4DPL_ERROR_VERSION;
            g_hostTable = table;
            g_moduleLocation = String(static_cast<const Char*>(p3));
            return 1;
        }
        case C4DPL_INIT:
            return PluginStart() ? 1 : 0;
        case C4DPL_END:
            // Only the call that balances the first initialisation tears down.
            if (g_initCount > 0 && --g_initCount == 0)
            {
                // PluginEnd runs before the resource is freed, so it still finds g_resource
                // loaded.
                PluginEnd();
                g_resource.Free();
                g_moduleLocation = String();
                g_hostTable = nullptr;
            }
            return 1;
        case C4DPL_INIT_VERSION:
            return C4DPL_VERSION;
        case C4DPL_MESSAGE:
            // The message id travels in the pointer p1 and is narrowed to Int32; a false answer
            // becomes C4DPL_ERROR.
            return PluginMessage(Int32(reinterpret_cast<intptr_t>(p1)), p2) ? 1 : C4DPL_ERROR;
        default:
            return C4DPL_ERROR;
    }
}
