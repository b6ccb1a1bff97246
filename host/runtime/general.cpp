// Message boxes, the console, the allocator with its fault injection, bitmaps and module resources.
#include "host.h"
#include "nodes.h"
#include "resource.h"

#include <cstdlib>
#include <deque>
#include <tiffio.h>

using namespace cinema;

namespace host
{
namespace
{
// Shared by every caller: messages and console lines in the order they were logged, the queued
// answers to yes/no dialogs, and an optional callback that sees each entry as it is logged.
struct LogState
{
    std::vector<LogEntry> entries;
    std::deque<GEMB_R> answers;
    std::function<void(const LogEntry&)> echo;
};
LogState& Log()
{
    static LogState state;
    return state;
}

// The echo receives the stored copy, after it has been appended.
void Append(LogEntry entry)
{
    Log().entries.push_back(entry);
    if (Log().echo)
        Log().echo(Log().entries.back());
}

// kind restricts which allocations are counted against the plan. skip is how many matching
// requests pass first, and count is how many are refused after that. requested counts every call,
// matching or not; refused counts refusals.
struct FaultState
{
    AllocKind kind = AllocKind::Any;
    Int64 skip = 0;
    Int64 count = 0;
    Int64 requested = 0;
    Int64 refused = 0;
};
FaultState g_faults;

std::vector<NodeMessages::Entry>& MessageEntries()
{
    static std::vector<NodeMessages::Entry> entries;
    return entries;
}
} // namespace

const std::vector<LogEntry>& HostLog::Entries()
{
    return Log().entries;
}

std::vector<std::string> HostLog::Messages()
{
    std::vector<std::string> out;
    for (const auto& e : Log().entries)
        if (e.kind == LogEntry::Kind::MessageBox)
            out.push_back(e.text);
    return out;
}

std::vector<std::string> HostLog::Console()
{
    std::vector<std::string> out;
    for (const auto& e : Log().entries)
        if (e.kind == LogEntry::Kind::Console)
            out.push_back(e.text);
    return out;
}

// Queued answers are dropped as well, so a test must script them again after clearing.
void HostLog::Clear()
{
    Log().entries.clear();
    Log().answers.clear();
}

// Replaces the queue; AddAnswer appends to it instead.
void HostLog::ScriptAnswers(std::vector<GEMB_R> answers)
{
    Log().answers.assign(answers.begin(), answers.end());
}

void HostLog::AddAnswer(GEMB_R answer)
{
    Log().answers.push_back(answer);
}

void HostLog::SetEcho(std::function<void(const LogEntry&)> echo)
{
    Log().echo = std::move(echo);
}

void NodeMessages::Record(const GeListNode* node, Int32 type)
{
    MessageEntries().push_back({node, type});
}

const std::vector<NodeMessages::Entry>& NodeMessages::Entries()
{
    return MessageEntries();
}

// Nodes are matched by pointer, and types come in the order they were recorded.
std::vector<Int32> NodeMessages::TypesFor(const GeListNode* node)
{
    std::vector<Int32> out;
    for (const auto& e : MessageEntries())
        if (e.node == node)
            out.push_back(e.type);
    return out;
}

void NodeMessages::Clear()
{
    MessageEntries().clear();
}

void Faults::FailAfter(AllocKind kind, Int64 skip, Int64 count)
{
    g_faults.kind = kind;
    g_faults.skip = skip;
    g_faults.count = count;
}

// Also resets the requested and refused counters.
void Faults::Clear()
{
    g_faults = FaultState();
}

// With count at 0 or below, or an allocation of another kind, the request passes. Example:
// FailAfter(Memory, 2, 1) lets two memory requests through, refuses the third, and allows all
// later ones because count has reached 0.
bool Faults::Allow(AllocKind kind)
{
    ++g_faults.requested;
    if (g_faults.count <= 0 || (g_faults.kind != AllocKind::Any && g_faults.kind != kind))
        return true;
    if (g_faults.skip > 0)
    {
        --g_faults.skip;
        return true;
    }
    --g_faults.count;
    ++g_faults.refused;
    return false;
}

Int64 Faults::Requested()
{
    return g_faults.requested;
}

Int64 Faults::Refused()
{
    return g_faults.refused;
}
} // namespace host

namespace maxon
{
// A size of 0 or less returns nullptr before Allow is asked, so it is neither counted as requested
// nor refused.
void* DefaultAllocator::Alloc(Int size)
{
    if (size <= 0 || !host::Faults::Allow(host::AllocKind::Memory))
        return nullptr;
    return std::malloc(size_t(size));
}

void DefaultAllocator::Free(const void* p)
{
    std::free(const_cast<void*>(p));
}

// Each '@' takes the next argument in turn, so "@ of @" with "3" and "5" gives "3 of 5". An '@'
// beyond the arguments is kept as is, and a null format logs an empty line.
void OutputWithFormat(const Char* format, const String* args, Int count)
{
    std::string line;
    Int next = 0;
    for (const Char* c = format != nullptr ? format : ""; *c != '\0'; ++c)
    {
        if (*c == '@' && next < count)
            line += host::TextOf(args[next++]);
        else
            line += *c;
    }
    host::Append({host::LogEntry::Kind::Console, 0, line});
}
} // namespace maxon

namespace cinema
{
GEMB_R GeOutString(const maxon::String& text, GEMB flags)
{
    // A dialog waits for the user: off the main thread it can hang the host, and where no GUI is allowed
    // nobody is there to answer it. It is not shown.
    if (!GeIsMainThread() || !host::GuiAllowed())
    {
        host::HostErrors::Report(std::string(GeIsMainThread() ? "a dialog where no GUI is allowed: "
                                                              : "a dialog off the main thread: ") +
                                 std::string(host::TextOf(text)));
        // The suppressed dialog is reported and answered as No, so code that asks a question takes
        // its cautious branch.
        return GEMB_R::V_NO;
    }
    host::Append({host::LogEntry::Kind::MessageBox, Int32(flags), std::string(host::TextOf(text))});
    // Only the low four bits are compared with YESNO, so QuestionDialog's icon flag does not stop
    // its answer coming from the queue. Any other dialog is answered OK.
    if ((Int32(flags) & 0xf) != Int32(GEMB::YESNO))
        return GEMB_R::V_OK;
    auto& answers = host::Log().answers;
    // With no answer scripted, a question is answered No.
    if (answers.empty())
        return GEMB_R::V_NO;
    const GEMB_R answer = answers.front();
    answers.pop_front();
    return answer;
}

void MessageDialog(const maxon::String& text)
{
    GeOutString(text, GEMB::OK | GEMB::ICONEXCLAMATION);
}

Bool QuestionDialog(const maxon::String& text)
{
    return GeOutString(text, GEMB::YESNO | GEMB::ICONQUESTION) == GEMB_R::V_YES;
}

// ---- bitmaps

BaseBitmap* BaseBitmap::Alloc()
{
    auto* bm = new BaseBitmap();
    bm->_scale = 0.0; // no display scale until the owner sets one: a module that forgets is seen
    return bm;
}

void BaseBitmap::Free(BaseBitmap*& bm)
{
    delete bm;
    bm = nullptr;
}

// Only TIFF is read, and ismovie is always false. A frame above 0 selects that TIFF directory.
// Each side is capped at 16384 pixels, which keeps the RGBA raster at most 16384 × 16384 × 4
// bytes, or 1 GiB.
IMAGERESULT BaseBitmap::Init(const Filename& name, Int32 frame, Bool* ismovie)
{
    if (ismovie != nullptr)
        *ismovie = false;
    if (!GeFExist(name))
        return IMAGERESULT::NOTEXISTING;
    // Null handlers keep libtiff from printing its warnings and errors.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF* tif = TIFFOpen(std::string(host::TextOf(name.GetString())).c_str(), "r");
    if (tif == nullptr)
        return IMAGERESULT::WRONGTYPE;
    if (frame > 0)
        TIFFSetDirectory(tif, uint16_t(frame));
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
    {
        TIFFClose(tif);
        return IMAGERESULT::WRONGTYPE;
    }
    std::vector<uint32_t> raster(size_t(w) * h);
    int ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    // The image counts as loaded only if every pixel decodes; only its size is kept.
    if (!ok)
        return IMAGERESULT::WRONGTYPE;
    _width = Int32(w);
    _height = Int32(h);
    return IMAGERESULT::OK;
}

// Only the display pixel ratio is accepted; any other id is refused and not stored.
Bool BaseBitmap::SetData(Int32 id, const GeData& value)
{
    if (id != BASEBITMAP_DATA_GUIPIXELRATIO)
        return false;
    _scale = value.GetFloat();
    return true;
}

GeData BaseBitmap::GetData(Int32 id, const GeData& t_default) const
{
    return id == BASEBITMAP_DATA_GUIPIXELRATIO ? GeData(_scale) : t_default;
}

BaseBitmap* BaseBitmap::GetClone() const
{
    auto* copy = new BaseBitmap(*this);
    return copy;
}

// ---- module resources

namespace
{
std::map<Int64, std::map<Int32, String>>& StringTables()
{
    static std::map<Int64, std::map<Int32, String>> tables;
    return tables;
}
Int64 g_nextTable = 1;
} // namespace

// The first call's outcome sticks: later calls return it whatever their path, until Free resets
// the resource. An empty path fails. A res folder that exists but whose string table cannot be
// loaded also fails.
Bool GeResource::Init(const Filename& path, Bool)
{
    if (_tried)
        return _loaded;
    _tried = true;
    // The resource is the "res" folder inside the given plug-in folder.
    const Filename resFolder = path.IsPopulated() ? path + Filename("res") : Filename();
    _path = resFolder;
    std::map<Int32, String> strings;
    if (!resFolder.IsPopulated())
        return false;
    // A module without a res folder has no strings, and its resource is still there to use (the vendor's
    // hello-world example stops when Init fails, and ships no res folder).
    if (GeFExist(resFolder, true) && !host::LoadStringTable(resFolder, strings, nullptr))
        return false;
    // Handles start at 1, so the 0 that Free leaves behind never names a table.
    _handle = g_nextTable++;
    StringTables()[_handle] = std::move(strings);
    _loaded = true;
    return true;
}

void GeResource::Free()
{
    StringTables().erase(_handle);
    _handle = 0;
    _tried = _loaded = false;
    _path = Filename();
}

// A missing table or id gives a shared empty string. A returned reference stays valid only until
// Free erases its table.
const String& GeResource::LoadString(Int32 id)
{
    static const String empty;
    auto table = StringTables().find(_handle);
    if (table == StringTables().end())
        return empty;
    auto it = table->second.find(id);
    return it != table->second.end() ? it->second : empty;
}
} // namespace cinema

namespace host
{
// 1.0 only for a null bitmap. For any bitmap, GetData answers from its own scale, so one allocated
// and never set reports 0.
Float BitmapScale(const BaseBitmap* bm)
{
    return bm != nullptr ? bm->GetData(BASEBITMAP_DATA_GUIPIXELRATIO, GeData(1.0)).GetFloat() : 1.0;
}
} // namespace host
