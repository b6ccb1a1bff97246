// The host's reference-counted string.
#pragma once

#include "maxon/apibase.h"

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
    Char operator[](Int pos) const;

    // Replaces the text with count characters of text (up to its terminating zero when count is -1).
    void SetCString(const Char* text, Int count = -1, cinema::STRINGENCODING type = cinema::STRINGENCODING::XBIT);
    // Writes the text and a terminating zero into buf (maxLen bytes including the zero). Returns the length
    // written, or NOTOK when the text does not fit: buf then holds an empty string.
    Int GetCString(Char* buf, Int maxLen, cinema::STRINGENCODING type = cinema::STRINGENCODING::XBIT) const;

    String SubStr(Int start, Int count) const; // clamped to the text
    String Left(Int count) const { return SubStr(0, count); }
    String Right(Int count) const { return SubStr(GetLength() - count, count); }

    // Position of the first (last) ch at or after (before) start; false when there is none.
    Bool FindFirst(Utf32Char ch, Int32* pos, Int start = 0) const;
    Bool FindLast(Utf32Char ch, Int32* pos, Int start = -1) const;

    String ToUpper() const;
    String ToLower() const;
    // White space (blank, tab, CR, LF, VT, FF) removed at both ends, in place.
    String& Trim();
    String GetTrimmed() const;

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
