// Strings of the classic API: the core string with the C-string, search and number conversions.
#pragma once

#include "ge_prepass.h"
#include "maxon/string.h"

#include <utility>

namespace cinema
{
class HOST_API String : public maxon::String
{
public:
    String() = default;
    String(const maxon::String& cs) : maxon::String(cs) {}
    String(maxon::String&& str) : maxon::String(std::move(str)) {}
    String(const Char* cstr) : maxon::String(cstr) {}
    String(const Char* cstr, STRINGENCODING type);

    friend String operator+(const String& str1, const String& str2)
    {
        return String(static_cast<const maxon::String&>(str1).operator+(str2));
    }
    friend String operator+(const String& str1, const Char* str2) { return str1 + String(str2); }
    friend String operator+(const Char* str1, const String& str2) { return String(str1) + str2; }
    const String& operator+=(const String& str)
    {
        maxon::String::operator+=(str);
        return *this;
    }

    // Position of the first (last) ch at or after (before) start; false when there is none.
    Bool FindFirst(Utf32Char ch, Int32* pos, Int start = 0) const;
    Bool FindLast(Utf32Char ch, Int32* pos, Int start = -1) const;

    String SubStr(Int start, Int count) const; // clamped to the text
    String Left(Int count) const { return SubStr(0, count); }
    String Right(Int count) const { return SubStr(GetLength() - count, count); }

    // Blanks around the number are ignored. Text that is no number, or out of range, yields 0 and sets *error.
    // ToInt64 also reads hexadecimal digits after a "0x" prefix.
    Int32 ToInt32(Bool* error) const;
    Int64 ToInt64(Bool* error) const;
    Float ToFloat(Bool* error) const;

    String ToUpper() const;
    String ToLower() const;

    // The length of the encoded text, without a terminating zero.
    Int32 GetCStringLen(STRINGENCODING type = STRINGENCODING::XBIT) const;
    // Writes the text, cut short to max - 1 bytes, and a terminating zero into scstr. Answers the number of
    // bytes written before the zero.
    Int32 GetCString(Char* scstr, Int max, STRINGENCODING type = STRINGENCODING::XBIT) const;
    // Replaces the text with count bytes of cstr (up to its terminating zero when count is -1).
    void SetCString(const Char* cstr, Int count = -1, STRINGENCODING type = STRINGENCODING::XBIT);
};
} // namespace cinema
