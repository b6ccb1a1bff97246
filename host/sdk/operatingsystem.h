// What passes between the host and the framework code every module carries: the host's table handed to the
// entry, the module's identity record, and the host's registration calls, which module code does not use; and
// the UVW coordinates of a polygon as UVW tags hand them out.
#pragma once

#include "c4d_basebitmap.h"
#include "c4d_nodedata.h"
#include "c4d_string.h"

namespace cinema
{
// The API generation the framework code is built for: the 2026.1 SDK's.
#define API_VERSION 2026100

class GeResource;

// Where a UVW tag keeps its coordinates, for UVWTag::Get and UVWTag::Set.
typedef void* UVWHandle;
typedef const void* ConstUVWHandle;

// The UVW coordinates of one polygon's corners a, b, c and d; a triangle leaves d unused.
struct UVWStruct
{
    UVWStruct() {}
    UVWStruct(const Vector& ca, const Vector& cb, const Vector& cc, const Vector& cd)
        : a(ca), b(cb), c(cc), d(cd)
    {
    }
    UVWStruct(const Vector& ca, const Vector& cb, const Vector& cc) : a(ca), b(cb), c(cc) {}
    Vector a, b, c, d;
};

// What the host passes to c4d_main with the system-initialisation action.
struct C4D_HostTable
{
    Int32 apiVersion = 0;
    const Char* hostName = nullptr;
};

// How the host's component system knows a module: its identity and its registration lists.
struct ModuleRecord
{
    const Char* moduleId;
    Int32 apiVersion;
    const Char* registrationUnit;
    const Char* reflection;
};

// What a module hands the host for one object plug-in.
struct ObjectPluginRecord
{
    Int32 id = 0;
    String name;
    Int32 info = 0;
    DataAllocator* allocator = nullptr;
    String description;
    BaseBitmap* icon = nullptr; // the host keeps its own copy
    Int32 diskLevel = 0;
    Int32 apiVersion = 0;
};

// The host's side of registration.
HOST_API Bool GeRegisterDescription(Int32 id, const String& name, const GeResource* resource);
HOST_API Bool GeRegisterObjectPlugin(const ObjectPluginRecord& record);
} // namespace cinema

extern "C" __attribute__((visibility("default"))) cinema::Int32 c4d_main(cinema::Int32 action, void* p1, void* p2,
                                                                         void* p3);
