// The module's entry and the framework state every module carries.
#pragma once

#include "c4d_general.h"

namespace cinema
{
// What the host passes to c4d_main with the system-initialisation action.
struct C4D_HostTable
{
    Int32 apiVersion = 0;
    const Char* hostName = nullptr;
};

// c4d_main actions.
enum : Int32
{
    C4DPL_INIT_SYS = 1,
    C4DPL_INIT = 2,
    C4DPL_END = 3,
    C4DPL_QUERY = 4,
    C4DPL_MESSAGE = 6,
};
// Plug-in messages.
enum : Int32
{
    C4DPL_STARTACTIVITY = 0,
    C4DMSG_PRIORITY = 0,
    C4DPL_INIT_SYS_MESSAGE = 1,
};

// Implemented by the module.
Bool PluginStart();
void PluginEnd();
Bool PluginMessage(Int32 id, void* data);

// Framework state of this module.
extern GeResource g_resource;
// The folder that holds the module file, and its "res" folder.
Filename GeGetPluginPath();
Filename GeGetPluginResourcePath();
// A string of this module's resource; empty when absent.
String GeLoadString(Int32 id);
} // namespace cinema

extern "C" __attribute__((visibility("default"))) cinema::Int32 c4d_main(cinema::Int32 action, void* p1, void* p2,
                                                                         void* p3);

namespace cinema
{
// How the host's component system knows a module: its identity and its registration lists.
struct ModuleRecord
{
    const Char* moduleId;
    Int32 apiVersion;
    const Char* registrationUnit;
    const Char* reflection;
};
} // namespace cinema

// Declares the module to the host's component system; the id is a reverse-domain name.
#define MAXON_MODULE_ID(ID)                                                                                        \
    extern "C"                                                                                                     \
    {                                                                                                              \
    __attribute__((visibility("default"))) extern const cinema::ModuleRecord g_maxon;                              \
    const cinema::ModuleRecord g_maxon = {ID, cinema::Int32(2026000), "register", "reflection"};                   \
    }
