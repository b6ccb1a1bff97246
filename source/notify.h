// Messages for the user, where the host lets them be shown.
#pragma once

#include "c4d.h"

// Shows text in a message box where the host allows a dialog (its main thread, not drawing, with a GUI);
// elsewhere (a cache build, a render clone, a command-line or network render, a scene opened without GUI) the
// same text goes to the console, since a dialog there could hang the host.
void ShowMessage(const maxon::String& text);

// Asks a yes/no question where a dialog may be shown; elsewhere the question goes to the console and the
// answer is no, so nothing is changed without the user's word.
maxon::Bool AskQuestion(const maxon::String& text);

// While one lives, ShowMessage on this thread writes to the console: for work that the host says may show no
// dialog (MSG_DOCUMENTINFO with gui_allowed false).
class NoDialogScope
{
public:
    explicit NoDialogScope(maxon::Bool active);
    ~NoDialogScope();
    NoDialogScope(const NoDialogScope&) = delete;
    NoDialogScope& operator=(const NoDialogScope&) = delete;

private:
    maxon::Bool _previous;
};
