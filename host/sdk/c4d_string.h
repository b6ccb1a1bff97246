// The host's reference-counted string and file names.
#pragma once

#include "c4d_types.h"

#include <string_view>

namespace maxon
{
enum class STRINGENCODING : Int32
{
    XBIT = 0, // the host's default 8-bit encoding
    UTF8 = 1,
};

// Immutable text shared by reference count; copies are cheap, edits make a private copy.
class HOST_API String
{
public:
    String() = default;
    String(const Char* text);
    String(const Char* text, Int length);
    explicit String(std::string_view text);
    String(const String& other);
    String(String&& other) noexcept;
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    ~String();

    Int GetLength() const;
    Bool IsEmpty() const { return GetLength() == 0; }
    Bool IsPopulated() const { return !IsEmpty(); }
    Char operator[](Int pos) const;

    // Writes the text and a terminating zero into buf (maxLen bytes including the zero). Returns the length
    // written, or NOTOK when the text does not fit: buf then holds an empty string.
    Int GetCString(Char* buf, Int maxLen, STRINGENCODING encoding = STRINGENCODING::XBIT) const;

    String SubStr(Int start, Int count) const; // clamped to the text
    String Left(Int count) const { return SubStr(0, count); }
    String Right(Int count) const { return SubStr(GetLength() - count, count); }

    // Position of the first (last) c at or after (before) start; false when there is none.
    Bool FindFirst(Char c, Int* pos, Int start = 0) const;
    Bool FindLast(Char c, Int* pos, Int start = -1) const;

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
    Bool IsEqualIgnoringCase(const String& other) const;
    String operator+(const String& other) const;
    String& operator+=(const String& other);

    std::string_view View() const;
    static String IntToString(Int64 v);
    static String FloatToString(Float v);

private:
    struct Buffer;
    explicit String(Buffer* b) : _buf(b) {}
    Buffer* _buf = nullptr;
};

// The conversions behind String::ToInt32 and ToFloat, for text that is not held in a String (fixed-column
// fields of a line): blanks around the number are ignored; no number yields 0 and sets *error.
HOST_API Int32 CStringToInt32(const Char* text, Int length, Bool* error = nullptr);
HOST_API Float CStringToFloat(const Char* text, Int length, Bool* error = nullptr);
} // namespace maxon

namespace cinema
{
using maxon::String;
using maxon::STRINGENCODING;

// A path in the host's notation: folders joined with '/'.
class HOST_API Filename
{
public:
    Filename() = default;
    Filename(const String& path) : _path(path) {}
    Filename(const Char* path) : _path(path) {}

    Bool IsPopulated() const { return _path.IsPopulated(); }
    Bool IsEmpty() const { return _path.IsEmpty(); }
    String GetString() const { return _path; }
    // The text after the last dot of the file part, without the dot; empty when there is none.
    String GetSuffix() const;
    Filename GetDirectory() const;
    Filename GetFile() const;
    Filename operator+(const Filename& name) const; // join a folder and a name
    Bool operator==(const Filename& other) const { return _path == other._path; }
    Bool operator!=(const Filename& other) const { return !(*this == other); }

private:
    String _path;
};

// True when fn names an existing file (isDirectory false) or folder (isDirectory true).
HOST_API Bool GeFExist(const Filename& fn, Bool isDirectory = false);
} // namespace cinema
