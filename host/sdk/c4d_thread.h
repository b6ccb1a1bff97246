// Threads as the host hands them to modules.
#pragma once

#include "ge_prepass.h"

namespace cinema
{
class HOST_API BaseThread
{
public:
    Bool TestBreak() const { return false; }
};
} // namespace cinema
