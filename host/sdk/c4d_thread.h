// Threads as the host hands them to modules.
#pragma once

#include "ge_prepass.h"

namespace cinema
{
class HOST_API BaseThread
{
public:
    // Whether the thread was asked to stop (the user changed something while a build ran): a module that sees
    // it stops and answers nothing.
    Bool TestBreak();

private:
    friend class HostThreadAccess;
    Int64 _breakAfter = -1; // checks answered false before a break; -1 never
    Int64 _checks = 0;
};
} // namespace cinema
