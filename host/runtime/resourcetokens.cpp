// The host's resource syntax as tokens: identifiers, numbers, strings with escapes and punctuation, with
// comments (and in headers, preprocessor lines) passed over; and the cursor's conversions of them.
#include "resourcetokens.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace host::resource
{
namespace
{
// Resource files are a few kilobytes; anything far larger is not one, and reading it whole would only
// waste memory.
constexpr std::streamoff kMaxFileSize = 4 << 20;

// The Filename's text as a std::string, the form that the file functions and every message use.
std::string PathOf(const Filename& fn)
{
    return std::string(host::TextOf(fn.GetString()));
}

// Reads the whole file as bytes in one go once its size is known; every failure throws a
// ResourceError whose message begins with the path.
std::string ReadFile(const std::string& path)
{
    // Only plain files: opening a pipe or device could block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw ResourceError(path + ": cannot open the file (missing or not a plain file)");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ResourceError(path + ": cannot open the file");
    // The size comes from seeking to the end. tellg answers -1 when that fails, and the check
    // below turns that into an error, as it does any size above kMaxFileSize (4 << 20, 4 MiB).
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileSize)
        throw ResourceError(path + ": not a resource file (too large or unreadable)");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read and yields empty text, which tokenizes to the End token alone.
    if (size > 0 && !in.read(text.data(), size))
        throw ResourceError(path + ": cannot read the file");
    return text;
}

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}
} // namespace

// Makes one pass over the text and tracks the line for every token and message. Blanks, newlines
// and comments produce no token, and the list always ends with an End token carrying the last line
// number.
std::vector<Token> Tokenize(const std::string& path, const std::string& src, bool header)
{
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = src.size();
    int line = 1;
    bool lineStart = true; // only blanks so far on this line
    auto fail = [&](int at, const std::string& msg) -> ResourceError
    { return ResourceError(path + ":" + std::to_string(at) + ": " + msg); };

    // A UTF-8 byte order mark is passed over only at the very start; anywhere else those bytes are
    // unexpected characters.
    if (src.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    while (i < n)
    {
        const char c = src[i];
        if (c == '\n')
        {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')
        {
            ++i;
            continue;
        }
        // A line comment runs up to its newline but not over it, so the next round counts the line
        // and marks its start.
        if (c == '/' && i + 1 < n && src[i + 1] == '/')
        {
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        // A block comment may span lines, and each one is counted; the error for an unclosed
        // comment names the line where it opened.
        if (c == '/' && i + 1 < n && src[i + 1] == '*')
        {
            const int start = line;
            i += 2;
            while (i < n && !(src[i] == '*' && i + 1 < n && src[i + 1] == '/'))
            {
                if (src[i] == '\n')
                    ++line;
                ++i;
            }
            if (i >= n)
                throw fail(start, "comment is not closed");
            i += 2;
            continue;
        }
        // Comments do not clear lineStart, so a # after a block comment on the same line still
        // starts a preprocessor line. Outside headers, # is an unexpected character.
        if (c == '#' && header && lineStart)
        {
            // A preprocessor line, continued over backslash-newline.
            while (i < n && src[i] != '\n')
            {
                // A backslash just before a newline swallows both and counts the line, so the
                // directive goes on; the final newline is left for the main loop.
                if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n')
                {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        // Any token clears lineStart, so a # later on the same line is no longer a directive.
        lineStart = false;
        Token t;
        t.line = line;
        if (IsIdentStart(c))
        {
            const size_t b = i;
            while (i < n && IsIdentChar(src[i]))
                ++i;
            t.kind = Tok::Ident;
            t.text = src.substr(b, i - b);
        }
        else if (IsDigit(c) ||
                 ((c == '-' || c == '+' || c == '.') && i + 1 < n &&
                  (IsDigit(src[i + 1]) || (src[i + 1] == '.' && i + 2 < n && IsDigit(src[i + 2])))))
        {
            // Everything that can belong to a number; whether it is one is decided where it is used.
            const size_t b = i++;
            // A number takes letters, digits and dots, and a sign only right after e or E. So
            // "1e-5" and "0x1F" are one token each, while "1-2" splits into "1" and "-2".
            while (i < n)
            {
                const char d = src[i];
                const char prev = src[i - 1];
                if (IsIdentChar(d) || d == '.' || ((d == '-' || d == '+') && (prev == 'e' || prev == 'E')))
                    ++i;
                else
                    break;
            }
            t.kind = Tok::Number;
            t.text = src.substr(b, i - b);
        }
        else if (c == '"')
        {
            ++i;
            t.kind = Tok::Text;
            for (;;)
            {
                // A raw newline before the closing quote ends the string with an error, so strings
                // never span lines; the message names the line where the string began.
                if (i >= n || src[i] == '\n')
                    throw fail(t.line, "string is not closed");
                const char d = src[i++];
                if (d == '"')
                    break;
                if (d != '\\')
                {
                    t.text += d;
                    continue;
                }
                const char e = i < n ? src[i] : '\0';
                ++i;
                switch (e)
                {
                    case 'n':
                        t.text += '\n';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    case '"':
                        t.text += '"';
                        break;
                    case '\\':
                        t.text += '\\';
                        break;
                    default:
                        throw fail(line, "unknown escape sequence in a string");
                }
            }
        }
        else if (c == '{' || c == '}' || c == ';' || c == ',' || c == '=' || c == '~')
        {
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
            ++i;
        }
        else
        {
            // Printable ASCII is shown quoted and any other byte by its value; for example the
            // byte 0xC3 appears as "byte 195".
            const unsigned char u = static_cast<unsigned char>(c);
            const std::string shown =
                u >= 0x21 && u < 0x7f ? "'" + std::string(1, c) + "'" : "byte " + std::to_string(u);
            throw fail(line, "unexpected character " + shown);
        }
        out.push_back(std::move(t));
    }
    Token end;
    end.line = line;
    out.push_back(std::move(end));
    return out;
}

// Identifiers, numbers and punctuation appear quoted with their text; a string is named by its
// kind only, not by its contents.
std::string Cursor::Describe(const Token& t)
{
    switch (t.kind)
    {
        case Tok::End:
            return "the end of the file";
        case Tok::Text:
            return "a string";
        default:
            return "'" + t.text + "'";
    }
}

// Takes the sign and an optional 0x prefix off by hand, parses the rest as an unsigned 64-bit
// magnitude and checks it against the limit for its sign. Anything else, including a non-number
// token, fails with the token's line.
Int32 Cursor::ToInt32(const Token& t) const
{
    if (t.kind == Tok::Number)
    {
        std::string_view s = t.text;
        const bool negative = !s.empty() && s[0] == '-';
        if (!s.empty() && (s[0] == '-' || s[0] == '+'))
            s.remove_prefix(1);
        int base = 10;
        // The size test leaves a bare "0x" to base 10, where it fails at the x; "-0x10" gives -16.
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        {
            s.remove_prefix(2);
            base = 16;
        }
        std::uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
        // A negative number may reach 2^31, so "-2147483648" becomes the smallest Int32 while
        // "2147483648" fails. from_chars refuses a second sign, so "--1" fails too.
        const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size() && magnitude <= limit)
            return negative ? Int32(-std::int64_t(magnitude)) : Int32(magnitude);
    }
    Fail(t, "expected a whole number in the 32-bit range, found " + Describe(t));
}

// from_chars takes a leading minus but not a plus, so only the plus is stripped. An out-of-range
// value such as "1e999" is reported by from_chars and fails here, as does hex such as "0x1", which
// stops at the x.
Float Cursor::ToFloat(const Token& t) const
{
    if (t.kind == Tok::Number)
    {
        std::string_view s = t.text;
        if (!s.empty() && s[0] == '+')
            s.remove_prefix(1);
        double v = 0.0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size())
            return v;
    }
    Fail(t, "expected a number, found " + Describe(t));
}

// Reads and tokenizes at once, so any file or syntax error is thrown here, before any reader sees
// a token.
Cursor OpenFile(const Filename& fn, bool header)
{
    const std::string path = PathOf(fn);
    return Cursor(path, Tokenize(path, ReadFile(path), header));
}

// The copy may throw when memory runs out. That is swallowed to keep the noexcept promise, which
// lets CatchResourceErrors call this from its handlers.
void ReportError(std::string* error, const char* message) noexcept
{
    if (error == nullptr)
        return;
    try
    {
        *error = message;
    }
    catch (...)
    {
    }
}
} // namespace host::resource
