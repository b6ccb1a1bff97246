// Numbers read from text the way the host reads them: blanks (blank, tab, CR, LF, VT, FF) around the number
// are ignored, and text that is no number, or does not fit, reads as 0. Written with the standard library
// only, so the module behaves alike under every host version.
#pragma once

#include "c4d.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace textnumbers
{
inline maxon::Bool IsBlank(maxon::Char c)
{
    // Blank, and tab, LF, VT, FF and CR, which sit together from 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view Trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Digits in the base, nothing else; false when there are none or the magnitude does not fit 64 bits.
inline maxon::Bool ReadMagnitude(std::string_view t, unsigned base, unsigned long long& magnitude)
{
    magnitude = 0;
    if (t.empty()) return false;
    for (const maxon::Char c : t)
    {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return false;
        if (magnitude > (~0ull - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    return true;
}

// A number in plain form at the front of [p, end), as writers put numbers in files: up to nine digits after
// an optional minus, always an Int32. Answers where the digits stop, nullptr when there are none or more
// (value is then untouched). Read in place, it spares the general conversion below for nearly every number of
// a file. Terminated: the text is known to end in a character that is no digit, sign or point (a line of
// LineReader ends in a NUL), so the loops need not look for its end.
template <maxon::Bool kTerminated = false>
inline const maxon::Char* PlainInt32(const maxon::Char* p, const maxon::Char* end, maxon::Int32& value)
{
    const auto digit = [end](const maxon::Char* q) { return (kTerminated || q != end) && unsigned(*q - '0') < 10; };
    const maxon::Bool minus = (kTerminated || p != end) && *p == '-';
    p += minus;
    const maxon::Char* const first = p;
    unsigned n = 0; // wraps harmlessly past nine digits, which are refused below
    while (digit(p))
        n = n * 10 + unsigned(*p++ - '0');
    if (p == first || p - first > 9) return nullptr;
    value = minus ? -maxon::Int32(n) : maxon::Int32(n);
    return p;
}

// The same for up to fifteen digits with at most one point. The digits and the power of ten are exact doubles
// then, so the one division rounds as the general conversion does.
template <maxon::Bool kTerminated = false>
inline const maxon::Char* PlainDecimal(const maxon::Char* p, const maxon::Char* end, maxon::Float& value)
{
    static constexpr maxon::Float kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto digit = [end](const maxon::Char* q) { return (kTerminated || q != end) && unsigned(*q - '0') < 10; };
    const maxon::Bool minus = (kTerminated || p != end) && *p == '-';
    p += minus;
    unsigned long long mantissa = 0; // wraps harmlessly past fifteen digits, which are refused below
    const maxon::Char* const first = p;
    while (digit(p))
        mantissa = mantissa * 10 + unsigned(*p++ - '0');
    maxon::Int digits = p - first, decimals = 0;
    if ((kTerminated || p != end) && *p == '.')
    {
        const maxon::Char* const fraction = ++p;
        while (digit(p))
            mantissa = mantissa * 10 + unsigned(*p++ - '0');
        decimals = p - fraction;
        digits += decimals;
    }
    if (digits == 0 || digits > 15) return nullptr;
    const maxon::Float magnitude = maxon::Float(mantissa) / kTens[decimals];
    value = minus ? -magnitude : magnitude;
    return p;
}

// A decimal integer with an optional sign; false (and value 0) when the text is no such number or does not
// fit.
inline maxon::Bool ReadInt32(std::string_view text, maxon::Int32& value)
{
    std::string_view t = Trimmed(text);
    if (!t.empty() && PlainInt32(t.data(), t.data() + t.size(), value) == t.data() + t.size()) return true;
    value = 0;
    maxon::Bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
    {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const unsigned long long limit = negative ? 0x80000000ull : 0x7fffffffull;
    if (!ReadMagnitude(t, 10, magnitude) || magnitude > limit) return false;
    value = negative ? maxon::Int32(-maxon::Int64(magnitude)) : maxon::Int32(magnitude);
    return true;
}

inline maxon::Int32 ToInt32(std::string_view text)
{
    maxon::Int32 value = 0;
    ReadInt32(text, value);
    return value;
}

// Hexadecimal digits without prefix or sign (a colour RRGGBB), blanks after them ignored.
inline maxon::Int64 HexToInt64(std::string_view text)
{
    std::string_view t = text;
    while (!t.empty() && IsBlank(t.back()))
        t.remove_suffix(1);
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(t, 16, magnitude) || magnitude > 0x7fffffffffffffffull) return 0;
    return maxon::Int64(magnitude);
}

// A decimal floating-point number, as strtod writes them (also "inf" and "nan"), with an optional sign.
// Magnitudes beyond the range of Float are still numbers: they read as infinity or zero. False (and value 0)
// when the text is no such number.
inline maxon::Bool ReadFloat(std::string_view text, maxon::Float& value)
{
    std::string_view t = Trimmed(text);
    if (!t.empty() && PlainDecimal(t.data(), t.data() + t.size(), value) == t.data() + t.size()) return true;
    value = 0.0;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (end != t.data() + t.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    {
        value = 0.0;
        return false;
    }
    if (ec == std::errc::result_out_of_range) value = std::strtod(std::string(t).c_str(), nullptr);
    return true;
}

inline maxon::Float ToFloat(std::string_view text)
{
    maxon::Float value = 0.0;
    ReadFloat(text, value);
    return value;
}

// The characters of a host string, for the conversions above.
inline std::string CharsOf(const cinema::String& s)
{
    // UTF-8: the encoded length is asked first, as the host cuts a text short to the buffer it is given.
    const maxon::Int32 length = s.GetCStringLen(cinema::STRINGENCODING::UTF8);
    if (length <= 0) return std::string();
    std::string out(size_t(length) + 1, '\0');
    s.GetCString(out.data(), maxon::Int(out.size()), cinema::STRINGENCODING::UTF8);
    out.resize(size_t(length));
    return out;
}

// And back: characters read from a file as a host string.
inline cinema::String StringOf(std::string_view chars)
{
    cinema::String s;
    s.SetCString(chars.data(), maxon::Int(chars.size()), cinema::STRINGENCODING::UTF8);
    return s;
}
} // namespace textnumbers
