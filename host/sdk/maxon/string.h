// The host's reference-counted string.
#pragma once

#include "maxon/apibase.h"
#include "maxon/resultbase.h"

namespace maxon
{
class HostStringAccess;
}

namespace cinema
{
enum class STRINGENCODING : maxon::Int32
{
    XBIT = 0, // the host's default 8-bit encoding
    UTF8 = 1,
};
} // namespace cinema

namespace maxon
{
// Immutable text shared by reference count; copies are cheap, edits make a private copy.
class HOST_API String
{
public:
    String() = default;
    String(const Char* text);
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String();

    Int GetLength() const;
    Bool IsEmpty() const { return GetLength() == 0; }
    Bool IsPopulated() const { return !IsEmpty(); }
    // The character at pos, 0 outside the text.
    Utf32Char operator[](Int pos) const;

    // Replaces the text with count characters of text (up to its terminating zero when count is -1).
    void SetCString(const Char* text, Int count = -1, cinema::STRINGENCODING type = cinema::STRINGENCODING::XBIT);
    // The length of the encoded text, without a terminating zero.
    Int32 GetCStringLen(cinema::STRINGENCODING type = cinema::STRINGENCODING::XBIT) const;
    // Writes the text, cut short to maxLen - 1 bytes, and a terminating zero into buf. Answers the number of
    // bytes written before the zero.
    Int32 GetCString(Char* buf, Int maxLen, cinema::STRINGENCODING type = cinema::STRINGENCODING::XBIT) const;

    String SubStr(Int start, Int count) const; // clamped to the text
    String Left(Int count) const { return SubStr(0, count); }
    String Right(Int count) const { return SubStr(GetLength() - count, count); }

    // Position of the first (last) ch at or after (before) start; false when there is none.
    Bool FindFirst(Utf32Char ch, Int32* pos, Int start = 0) const;
    Bool FindLast(Utf32Char ch, Int32* pos, Int start = -1) const;

    String ToUpper() const;
    String ToLower() const;
    // White space (blank, tab, CR, LF, VT, FF) removed at both ends, in place.
    Result<void> Trim();

    // Blanks around the number are ignored. Text that is no number, or out of range, yields 0 and sets *error.
    // ToInt64 also reads hexadecimal digits after a "0x" prefix.
    Int32 ToInt32(Bool* error = nullptr) const;
    Int64 ToInt64(Bool* error = nullptr) const;
    Float ToFloat(Bool* error = nullptr) const;

    Bool operator==(const String& other) const;
    Bool operator!=(const String& other) const { return !(*this == other); }
    Bool operator<(const String& other) const;
    String operator+(const String& other) const;
    String& operator+=(const String& other);

    static String IntToString(Int64 v);
    static String FloatToString(Float v);

private:
    friend class HostStringAccess;
    struct Buffer;
    Buffer* _buf = nullptr;
};
} // namespace maxon
