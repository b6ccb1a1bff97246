// The module's resource: its string table and descriptions in its "res" folder.
#pragma once

#include "c4d_file.h"
#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
class LocalResource;

class HOST_API GeResource
{
public:
    // Loads the resource of this module (the "res" folder beside the module file).
    Bool Init();
    // Loads the "res" folder inside path, once; later calls report the first result.
    Bool Init(const Filename& path, Bool regardIsStopped = true);
    void Free();
    // The string with the id; empty when absent.
    const String& LoadString(Int32 id);

private:
    friend class HostResourceAccess;
    Bool _tried = false;
    Bool _loaded = false;
    Filename _path;
    Int64 _handle = 0;
};

// The module's resource.
extern GeResource g_resource;

// The module's "res" folder.
Filename GeGetPluginResourcePath();

// A string of this module's resource; empty when absent.
const String& GeLoadString(Int32 id);

// Registers the description resource idstr of the module under id.
Bool RegisterDescription(Int32 id, const maxon::String& idstr, LocalResource* res = nullptr);
} // namespace cinema
