// The host's reference-counted string.
#pragma once

#include "maxon/apibase.h"
#include "maxon/utilities/resultbase.h"

namespace maxon
{
class HostStringAccess;
}

namespace cinema
{
class String;
}

namespace maxon
{
// Immutable text shared by reference count; copies are cheap, edits make a private copy. The classic API's
// string (cinema::String) adds the C-string, search and number conversions.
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

    // White space (blank, tab, CR, LF, VT, FF) removed at both ends, in place.
    Result<void> Trim();

    Bool operator==(const String& other) const;
    Bool operator!=(const String& other) const { return !(*this == other); }
    Bool operator<(const String& other) const;
    String operator+(const String& other) const;
    String& operator+=(const String& other);

private:
    friend class HostStringAccess;
    friend class cinema::String;
    struct Buffer;
    Buffer* _buf = nullptr;
};
} // namespace maxon
