// The host's allocator: every growth of a BaseArray and every object made with NewObj goes through it, so the
// host decides (and the stand-in host can refuse on purpose).
#pragma once

#include "maxon/apibase.h"

namespace maxon
{
class HOST_API DefaultAllocator
{
public:
    // nullptr when the memory cannot be had.
    static void* Alloc(Int size);
    static void Free(const void* p);
};
} // namespace maxon
