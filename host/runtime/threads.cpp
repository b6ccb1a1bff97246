// The threads the host runs modules on, what the running application allows, user breaks, and the rules of
// the host that a module can break (host errors).
#include "nodes.h"

#include <mutex>
#include <thread>

namespace
{
// The runtime is loaded, and its statics made, by the host's main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();
bool g_guiAllowed = true;
cinema::Int64 g_nextBreak = -1;

struct ErrorState
{
    std::mutex lock;
    std::vector<std::string> errors;
};
ErrorState& Errors()
{
    static ErrorState state;
    return state;
}
} // namespace

namespace cinema
{
class HostThreadAccess
{
public:
    static void BreakAfter(BaseThread& thread, Int64 checks) { thread._breakAfter = checks; }
};

Bool BaseThread::TestBreak()
{
    return _breakAfter >= 0 && ++_checks > _breakAfter;
}

Bool GeIsMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

Bool GeIsMainThreadAndNoDrawThread()
{
    return GeIsMainThread(); // this host has no draw thread
}

UInt32 GeGetCinemaInfo(CINEMAINFO info)
{
    return info == CINEMAINFO::FORBID_GUI && !g_guiAllowed ? 1 : 0;
}
} // namespace cinema

namespace host
{
void SetGuiAllowed(bool allowed)
{
    g_guiAllowed = allowed;
}

bool GuiAllowed()
{
    return g_guiAllowed;
}

void Breaks::After(Int64 checks)
{
    g_nextBreak = checks;
}

void Breaks::Clear()
{
    g_nextBreak = -1;
}

void HostErrors::Report(const std::string& text)
{
    std::lock_guard<std::mutex> hold(Errors().lock);
    Errors().errors.push_back(text);
}

std::vector<std::string> HostErrors::Take()
{
    std::lock_guard<std::mutex> hold(Errors().lock);
    return std::exchange(Errors().errors, {});
}

bool HostErrors::Any()
{
    std::lock_guard<std::mutex> hold(Errors().lock);
    return !Errors().errors.empty();
}

void OnWorkerThread(const std::function<void(BaseThread*)>& work)
{
    BaseThread thread;
    cinema::HostThreadAccess::BreakAfter(thread, std::exchange(g_nextBreak, Int64(-1)));
    // The caller waits, as the host's main thread waits for its pass; the work still runs where modules see
    // that they are off the main thread.
    std::thread worker([&] { work(&thread); });
    worker.join();
}
} // namespace host
