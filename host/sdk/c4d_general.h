// The host's general services: the message box with a choice of buttons.
#pragma once

#include "c4d_file.h"
#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
// Shows a modal message box and answers the button pressed.
HOST_API GEMB_R GeOutString(const maxon::String& str, GEMB flags);
} // namespace cinema
