// The host's general services: the message box with a choice of buttons, the thread a call runs on, and what
// the running application allows.
#pragma once

#include "c4d_file.h"
#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
// Shows a modal message box and answers the button pressed.
HOST_API GEMB_R GeOutString(const maxon::String& str, GEMB flags);

// Whether the caller runs on the host's main thread (where the GUI lives); the second also rules out the draw
// thread, which runs on the main thread but may open no dialog.
HOST_API Bool GeIsMainThread();
HOST_API Bool GeIsMainThreadAndNoDrawThread();
// Facts of the running application: CINEMAINFO::FORBID_GUI answers non-zero where no dialog may be shown.
HOST_API UInt32 GeGetCinemaInfo(CINEMAINFO info);
} // namespace cinema
