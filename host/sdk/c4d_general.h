// Message boxes and the module's own location.
#pragma once

#include "c4d_file.h"
#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
// Shows a modal message box and answers the button pressed.
HOST_API GEMB_R GeOutString(const maxon::String& str, GEMB flags);
// OK box with an exclamation icon.
HOST_API void MessageDialog(const maxon::String& str);
// Yes/no box with a question icon; true when the answer is yes.
HOST_API Bool QuestionDialog(const maxon::String& str);

// The folder that holds the module file, and its "res" folder.
Filename GeGetPluginPath();
Filename GeGetPluginResourcePath();
} // namespace cinema
