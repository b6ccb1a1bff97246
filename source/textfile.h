// Reading the plug-in's text files (ptable.csv, molfiles) line by line through one fixed buffer.
#pragma once

#include "c4d.h"
#include "textnumbers.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Whether text is well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate, nothing
// beyond U+10FFFF.
inline maxon::Bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned long code = 0;
        if (c < 0x80)
            length = 1, code = c;
        else if (c >= 0xc2 && c <= 0xdf)
            length = 2, code = c & 0x1fu;
        else if (c >= 0xe0 && c <= 0xef)
            length = 3, code = c & 0x0fu;
        else if (c >= 0xf0 && c <= 0xf4)
            length = 4, code = c & 0x07u;
        else
            return false;
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3fu);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff)))
            return false;
        i += length;
    }
    return true;
}

// Opens fn for reading as text. The name goes to the file system as UTF-8 through std::filesystem::path, which
// makes the wide form Windows needs for names beyond its code page, and takes the bytes as they are elsewhere.
inline maxon::Bool OpenTextFile(const cinema::Filename& fn, std::ifstream& in)
{
    const std::string name = textnumbers::CharsOf(fn.GetString());
    if (name.empty() || name.find('\0') != std::string::npos)
        return false; // no name, or one a NUL would cut short
    // On Windows the conversion to the wide form throws for bytes that are not UTF-8, and the module is built
    // without exceptions: such a name is refused on every platform, as no host string holds one.
    if (!IsUtf8(name))
        return false;
    in.open(std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size())));
    return in.is_open() && !in.fail();
}

// One line at a time, at most 9998 characters, without its line end (LF or CR LF on every platform). A line
// longer than that fails the stream: it keeps its first 9998 characters, and every later line is empty text,
// as is a line past the end of the file. The file is read in blocks and each line found in place, which is
// several times faster than taking the stream line by line.
class LineReader
{
public:
    explicit LineReader(std::ifstream& in) : _in(in) {}

    // Reads the next line; false when the read failed (end of file, or an over-long line).
    maxon::Bool Next()
    {
        _line = "";
        _length = 0;
        if (_failed)
            return false;
        const maxon::Char* feed = Find();
        if (feed == nullptr && !Refill())
            return false;
        if (feed == nullptr)
            feed = Find();
        maxon::Char* start = _block + _begin;
        maxon::Int n = (feed != nullptr ? feed : _block + _end) - start;
        if (n > kMaxLine)
        {
            n = kMaxLine;
            _failed = true;
        }
        _begin = feed != nullptr && !_failed ? feed - _block + 1 : _end;
        if (n > 0 && start[n - 1] == '\r')
            --n;
        start[n] = '\0'; // over the line feed (or what follows): the line reads as a C string too
        _line = start;
        _length = n;
        return !_failed;
    }

    // The line, with a NUL after its last character.
    const maxon::Char* Text() const { return _line; }
    maxon::Int Length() const { return _length; }

    // The text at columns [start, start + count), clipped to the line.
    std::string_view Field(maxon::Int start, maxon::Int count) const
    {
        if (start >= _length)
            return {};
        const maxon::Int n = start + count > _length ? _length - start : count;
        return std::string_view(_line + start, size_t(n));
    }

    maxon::Int32 Int32Field(maxon::Int start, maxon::Int count) const
    {
        return textnumbers::ToInt32(Field(start, count));
    }

    maxon::Float FloatField(maxon::Int start, maxon::Int count) const
    {
        return textnumbers::ToFloat(Field(start, count));
    }

    // The line as a host string.
    cinema::String Line() const { return textnumbers::StringOf(std::string_view(_line, size_t(_length))); }

private:
    static constexpr maxon::Int kMaxLine = 9998;
    static constexpr maxon::Int kBlock = 1 << 15; // holds the longest line, its line end and more

    // The next line feed among the bytes not yet taken; nullptr when there is none.
    maxon::Char* Find()
    {
        return static_cast<maxon::Char*>(std::memchr(_block + _begin, '\n', size_t(_end - _begin)));
    }

    // Moves the bytes not yet taken to the front and reads more behind them; false when there is nothing
    // left at all. A last line without a line feed stays as it is.
    maxon::Bool Refill()
    {
        const maxon::Int rest = _end - _begin;
        if (rest > kMaxLine)
            return true; // an over-long line: no need to read further, it fails as it stands
        std::memmove(_block, _block + _begin, size_t(rest));
        _begin = 0;
        _end = rest;
        if (_in.good())
        {
            _in.read(_block + _end, kBlock - _end);
            _end += maxon::Int(_in.gcount());
        }
        if (_end > 0)
            return true;
        _failed = true; // past the end of the file
        return false;
    }

    std::ifstream& _in;
    maxon::Char _block[kBlock + 1]; // + 1: room to end the last line with a NUL
    maxon::Int _begin = 0;
    maxon::Int _end = 0;
    maxon::Bool _failed = false;
    const maxon::Char* _line = "";
    maxon::Int _length = 0;
};
