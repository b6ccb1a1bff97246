// The module's entry functions, which the module implements, and the messages they receive.
#pragma once

#include "ge_prepass.h"

namespace cinema
{
// What the entry answers C4DPL_INIT_VERSION, and its answers on failure.
#define C4DPL_VERSION 0x0005
#define C4DPL_ERROR -1
#define C4DPL_ERROR_VERSION -3

// Actions of the module entry; C4DPL_INIT_SYS also reaches PluginMessage once the host is ready for the
// module's resource.
#define C4DPL_INIT_SYS 1
#define C4DPL_INIT 2
#define C4DPL_END 3
#define C4DPL_INIT_VERSION 4
#define C4DPL_MESSAGE 6

// Sent to every module's PluginMessage once all have started.
#define C4DPL_STARTACTIVITY 1000

Bool PluginStart();
void PluginEnd();
Bool PluginMessage(Int32 id, void* data);
} // namespace cinema
