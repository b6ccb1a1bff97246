// The host's string and file names.
#include "c4d.h"
#include "host.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>

using namespace cinema;

namespace maxon
{
namespace
{
// Relaxed ordering is enough: the count is a tally, read on its own, and guards no other data.
std::atomic<Int64> g_liveBuffers{0};
} // namespace

// Counted, so the host can tell whether a module still holds strings after its end.
struct String::Buffer
{
    Buffer() { g_liveBuffers.fetch_add(1, std::memory_order_relaxed); }
    ~Buffer() { g_liveBuffers.fetch_sub(1, std::memory_order_relaxed); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    // Starts at 1 for the String that makes the buffer; each copy adds one and each destructor
    // takes one away.
    std::atomic<Int> refs{1};
    std::string text;
};

// Reaches a String's buffer for the helpers below. An empty String may have no buffer, and View
// answers an empty view for it.
class HostStringAccess
{
public:
    static std::string_view View(const String& s)
    {
        return s._buf != nullptr ? std::string_view(s._buf->text) : std::string_view();
    }
    // Empty text makes no buffer, so a String built through Make from empty text holds nullptr,
    // like a default one.
    static String Make(std::string_view text)
    {
        String s;
        if (!text.empty())
        {
            s._buf = new String::Buffer;
            s._buf->text.assign(text);
        }
        return s;
    }
};

namespace
{
std::string_view V(const String& s)
{
    return HostStringAccess::View(s);
}

String Make(std::string_view text)
{
    return HostStringAccess::Make(text);
}

bool IsBlank(char c)
{
    // Blank, and tab, LF, VT, FF and CR, which sit together from 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Trims blanks from both ends without copying: "  ab \n" gives "ab", and all-blank text gives an
// empty view.
std::string_view TrimView(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Trims the text, takes one sign and reads the digits; base 16 applies only after a 0x prefix, and
// every other text is read as decimal. So in base 16, "0x1f" gives 31, "1f" fails and "10" gives
// 10. Empty text, a lone sign, a bare "0x" and inner blanks all set *error and return 0.
template <typename T>
T ParseInteger(std::string_view text, Bool* error, int base)
{
    std::string_view t = TrimView(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
    {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t.remove_prefix(2);
    else
        base = 10;
    // Digits by hand: the fixed-column fields of a molfile are short, and this is the reader's hot path.
    unsigned long long magnitude = 0;
    bool ok = !t.empty();
    for (char c : t)
    {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
        {
            ok = false;
            break;
        }
        // Stops before magnitude * base + digit would pass 2^64 - 1, so a long run of digits fails
        // instead of wrapping.
        if (magnitude > (~0ull - digit) / unsigned(base))
        {
            ok = false; // does not fit in 64 bits
            break;
        }
        magnitude = magnitude * unsigned(base) + digit;
    }
    // A negative value may reach one past max. For Int32, "-2147483648" has magnitude 2147483648,
    // exactly the limit, and 0ull - magnitude converts to the smallest Int32, while "2147483648"
    // fails.
    const unsigned long long limit = negative ? (unsigned long long)std::numeric_limits<T>::max() + 1ull
                                              : (unsigned long long)std::numeric_limits<T>::max();
    if (!ok || magnitude > limit)
    {
        if (error != nullptr)
            *error = true;
        return 0;
    }
    if (error != nullptr)
        *error = false;
    return negative ? T(0ull - magnitude) : T(magnitude);
}
} // namespace

// A null pointer makes an empty String.
String::String(const Char* text) : String(Make(std::string_view(text != nullptr ? text : ""))) {}


// Copies share the buffer and only raise its count. The changing methods here build a new buffer
// rather than writing into a shared one.
String::String(const String& other) : _buf(other._buf)
{
    if (_buf != nullptr)
        _buf->refs.fetch_add(1, std::memory_order_relaxed);
}

String::String(String&& other) noexcept : _buf(other._buf)
{
    other._buf = nullptr;
}

// Copy and swap: the old buffer is released when copy is destroyed, which also makes
// self-assignment harmless.
String& String::operator=(const String& other)
{
    String copy(other);
    std::swap(_buf, copy._buf);
    return *this;
}

// The old buffer passes to other and is released when other is destroyed or reassigned.
String& String::operator=(String&& other) noexcept
{
    std::swap(_buf, other._buf);
    return *this;
}

// Only the last owner deletes; acq_rel makes every earlier owner's use happen before the delete.
String::~String()
{
    if (_buf != nullptr && _buf->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete _buf;
}

// The length is counted in bytes.
Int String::GetLength() const
{
    return Int(V(*this).size());
}

// Bytes are widened as unsigned, so 0xE9 reads as 233 rather than a negative value; a position
// outside the text gives 0.
Utf32Char String::operator[](Int pos) const
{
    std::string_view v = V(*this);
    return pos >= 0 && size_t(pos) < v.size() ? Utf32Char(static_cast<unsigned char>(v[size_t(pos)])) : 0;
}








// A new buffer is made only when trimming changed the text; otherwise the shared one stays.
Result<void> String::Trim()
{
    std::string_view t = TrimView(V(*this));
    if (size_t(t.size()) != V(*this).size())
        *this = Make(t);
    return OK;
}

namespace
{
// Plain decimals such as "-1.2345", the whole of a molfile's coordinates, without the general parser: with at
// most 15 digits the digits and the power of ten are exact doubles, so one division rounds exactly as
// from_chars would.
bool ParsePlainDecimal(std::string_view t, double& value)
{
    // Indexed by the number of digits after the dot, from 0 to 15.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
                                         1e14, 1e15};
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        ++i;
    unsigned long long digits = 0;
    // fraction stays -1 until a dot appears, then counts the digits after it. For "-1.25", digits
    // is 125 and fraction 2, so 125 / 1e2 = 1.25, negated to -1.25. A plus sign, an exponent, a
    // second dot or a 16th digit return false so the general parser takes over, and "." alone has
    // no digit and fails.
    int count = 0, fraction = -1;
    for (; i < t.size(); ++i)
    {
        const char c = t[i];
        if (c == '.' && fraction < 0)
            fraction = 0;
        else if (c >= '0' && c <= '9')
        {
            if (++count > 15)
                return false;
            digits = digits * 10 + unsigned(c - '0');
            if (fraction >= 0)
                ++fraction;
        }
        else
            return false;
    }
    if (count == 0)
        return false;
    value = double(digits) / kPowers[fraction < 0 ? 0 : fraction];
    if (negative)
        value = -value;
    return true;
}

// The fast path handles plain decimals. Anything else goes through from_chars after a leading plus
// is dropped, and any text left after the number is an error.
Float ParseFloat(std::string_view text, Bool* error)
{
    std::string_view t = TrimView(text);
    double plain = 0.0;
    if (ParsePlainDecimal(t, plain))
    {
        if (error != nullptr)
            *error = false;
        return plain;
    }
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    double value = 0.0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Out-of-range magnitudes are still numbers; from_chars reports them but leaves value unset.
    if (t.empty() || end != t.data() + t.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    {
        if (error != nullptr)
            *error = true;
        return 0.0;
    }
    // strtod supplies the out-of-range value: plus or minus HUGE_VAL on overflow, and a value at
    // or near zero on underflow.
    if (ec == std::errc::result_out_of_range)
        value = std::strtod(std::string(t).c_str(), nullptr);
    if (error != nullptr)
        *error = false;
    return value;
}
} // namespace




// Compares bytes; empty strings are equal whether or not they hold a buffer.
Bool String::operator==(const String& other) const
{
    return V(*this) == V(other);
}

Bool String::operator<(const String& other) const
{
    return V(*this) < V(other);
}

// Always builds a new buffer, or none when both sides are empty.
String String::operator+(const String& other) const
{
    std::string s(V(*this));
    s += V(other);
    return Make(s);
}

String& String::operator+=(const String& other)
{
    return *this = *this + other;
}


} // namespace maxon

namespace cinema
{
String::String(const Char* cstr, STRINGENCODING) : String(cstr) {}

// The encoding is ignored. A negative count reads up to the terminating zero, and a null pointer
// gives an empty String.
void String::SetCString(const Char* text, Int count, STRINGENCODING)
{
    if (text == nullptr)
        *this = String();
    else
        *this = maxon::Make(count < 0 ? std::string_view(text) : std::string_view(text, size_t(count)));
}

// Counts the bytes, without the terminator.
Int32 String::GetCStringLen(STRINGENCODING) const
{
    return Int32(maxon::V(*this).size());
}

// For example, "hello" with maxLen 4 copies "hel", writes the zero and returns 3; the result is
// always terminated.
Int32 String::GetCString(Char* buf, Int maxLen, STRINGENCODING) const
{
    if (buf == nullptr || maxLen <= 0)
        return 0;
    std::string_view v = maxon::V(*this);
    const size_t n = std::min(v.size(), size_t(maxLen - 1)); // cut short to the buffer, as the host does
    if (n > 0) // an empty String has no buffer: its data pointer is null, which memcpy must not get
        std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return Int32(n);
}

// A negative start shortens the count by the same amount, so start -2 with count 5 becomes start 0
// with count 3; substr clamps a count that runs past the end.
String String::SubStr(Int start, Int count) const
{
    std::string_view v = maxon::V(*this);
    if (start < 0)
    {
        count += start;
        start = 0;
    }
    if (count <= 0 || size_t(start) >= v.size())
        return String();
    return maxon::Make(v.substr(size_t(start), size_t(count)));
}

// A start past the end finds nothing, and a negative start searches from 0.
Bool String::FindFirst(Utf32Char ch, Int32* pos, Int start) const
{
    std::string_view v = maxon::V(*this);
    if (ch > 0x7f) // the text is 8-bit; no character beyond ASCII is searched for
        return false;
    const char c = char(ch);
    size_t p = v.find(c, size_t(start < 0 ? 0 : start));
    if (p == std::string_view::npos)
        return false;
    if (pos != nullptr)
        *pos = Int32(p);
    return true;
}

// rfind looks only at positions up to start; a negative start, like one past the end, searches the
// whole text.
Bool String::FindLast(Utf32Char ch, Int32* pos, Int start) const
{
    std::string_view v = maxon::V(*this);
    if (ch > 0x7f)
        return false;
    const char c = char(ch);
    size_t p = v.rfind(c, start < 0 ? std::string_view::npos : size_t(start));
    if (p == std::string_view::npos)
        return false;
    if (pos != nullptr)
        *pos = Int32(p);
    return true;
}

// Only ASCII letters change; all other bytes are kept.
String String::ToUpper() const
{
    std::string s(maxon::V(*this));
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return maxon::Make(s);
}

String String::ToLower() const
{
    std::string s(maxon::V(*this));
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return maxon::Make(s);
}

Int32 String::ToInt32(Bool* error) const
{
    return maxon::ParseInteger<Int32>(maxon::V(*this), error, 10);
}

// Parses with base 16, so both "0x"-prefixed hex and plain decimal are accepted: "0x1F" and "31"
// both give 31.
Int64 String::ToInt64(Bool* error) const
{
    return maxon::ParseInteger<Int64>(maxon::V(*this), error, 16);
}

Float String::ToFloat(Bool* error) const
{
    return maxon::ParseFloat(maxon::V(*this), error);
}
} // namespace cinema

namespace cinema
{
namespace
{
// Position after the last folder separator.
Int FileStart(const String& path)
{
    // FindLast leaves slash at -1 when there is none, giving 0; "a/b.txt" gives 2.
    Int32 slash = -1;
    path.FindLast('/', &slash);
    return slash + 1;
}
} // namespace

// A dot inside a folder name does not count: "dir.x/file" has no suffix, "a.tar.gz" gives "gz" and
// "file." gives an empty suffix.
String Filename::GetSuffix() const
{
    Int32 dot = -1;
    if (!_path.FindLast('.', &dot) || dot < FileStart(_path))
        return String();
    return _path.SubStr(dot + 1, _path.GetLength() - dot - 1);
}

// "a/b" gives "a", "/file" keeps the root "/", and a bare name gives an empty Filename.
Filename Filename::GetDirectory() const
{
    Int start = FileStart(_path);
    if (start == 0)
        return Filename();
    return Filename(_path.SubStr(0, start == 1 ? 1 : start - 1));
}

Filename Filename::GetFile() const
{
    Int start = FileStart(_path);
    return Filename(_path.SubStr(start, _path.GetLength() - start));
}

// Joins with exactly one slash, so "a" + "b" and "a/" + "b" both give "a/b"; when one side is
// empty, the other is returned.
Filename operator+(const Filename& folder, const Filename& name)
{
    const String a = folder.GetString();
    const String b = name.GetString();
    if (a.IsEmpty())
        return name;
    if (b.IsEmpty())
        return folder;
    if (a[a.GetLength() - 1] == '/')
        return Filename(a + b);
    return Filename(a + String("/") + b);
}

// stat follows links. isDirectory asks for a folder; otherwise a regular file is required, so a
// device or a folder answers false to the file test.
Bool GeFExist(const Filename& fn, Bool isDirectory)
{
    std::string path(maxon::V(fn.GetString()));
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return false;
    return isDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}
} // namespace cinema

namespace host
{
std::string_view TextOf(const String& s)
{
    return maxon::V(s);
}

String MakeString(std::string_view text)
{
    return maxon::Make(text);
}

// A negative length reads as empty text, which sets *error.
Int32 CStringToInt32(const Char* text, Int length, Bool* error)
{
    return maxon::ParseInteger<Int32>(std::string_view(text, size_t(length < 0 ? 0 : length)), error, 10);
}

Float CStringToFloat(const Char* text, Int length, Bool* error)
{
    return maxon::ParseFloat(std::string_view(text, size_t(length < 0 ? 0 : length)), error);
}

// Gives the count at one moment; other threads may change it at once.
Int64 LiveStrings()
{
    return maxon::g_liveBuffers.load(std::memory_order_relaxed);
}
} // namespace host
