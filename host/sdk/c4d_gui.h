// The host's dialogs, as far as modules show them.
#pragma once

#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
// OK box with an exclamation icon.
HOST_API void MessageDialog(const maxon::String& str);
// Yes/no box with a question icon; true when the answer is yes.
HOST_API Bool QuestionDialog(const maxon::String& str);
} // namespace cinema
