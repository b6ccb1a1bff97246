// The module's entry functions, which the module implements, and the messages they receive.
#pragma once

#include "ge_prepass.h"

namespace cinema
{
// Actions of the module entry; C4DPL_INIT_SYS also reaches PluginMessage once the host is ready for the
// module's resource.
enum : Int32
{
    C4DPL_STARTACTIVITY = 0,
    C4DPL_INIT_SYS = 1,
    C4DPL_INIT = 2,
    C4DPL_END = 3,
    C4DPL_QUERY = 4,
    C4DPL_MESSAGE = 6,
};

Bool PluginStart();
void PluginEnd();
Bool PluginMessage(Int32 id, void* data);
} // namespace cinema
