// Messages for the user: a dialog where one may be shown, the console elsewhere.
#include "notify.h"

using namespace cinema;

namespace
{
// Per thread, so a scope opened on one thread leaves dialogs on other threads allowed.
thread_local Bool g_noDialog = false;


Bool DialogAllowed()
{
    return !g_noDialog && GeIsMainThreadAndNoDrawThread() && GeGetCinemaInfo(CINEMAINFO::FORBID_GUI) == 0;
}
} // namespace

void ShowMessage(const maxon::String& text)
{
    if (DialogAllowed())
        MessageDialog(text);
    else
        ApplicationOutput("@", text);
}

Bool AskQuestion(const maxon::String& text)
{
    if (DialogAllowed())
        return QuestionDialog(text);
    ApplicationOutput("@ (no dialog can be shown here: answered no)", text);
    return false;
}

NoDialogScope::NoDialogScope(Bool active) : _previous(g_noDialog)
{
    // Combined with the old value, so an inner scope made with false keeps an outer scope's ban.
    g_noDialog = g_noDialog || active;
}

NoDialogScope::~NoDialogScope()
{
    // Restoring the saved value rather than clearing it lets scopes nest, ending in reverse order.
    g_noDialog = _previous;
}
