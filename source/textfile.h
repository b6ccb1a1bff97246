// Reading the plug-in's text files (ptable.csv, molfiles) line by line through one fixed buffer.
#pragma once

#include "c4d.h"
#include "textnumbers.h"

#include <fstream>
#include <string>
#include <string_view>

// Opens fn for reading as text. A path that does not fit the host's 999-byte conversion buffer is not cut short
// (it would name another file): it counts as a file that cannot be opened.
inline Bool OpenTextFile(const Filename& fn, std::ifstream& in)
{
    constexpr Int kPathBuffer = 999;
    Char path[kPathBuffer];
    if (fn.GetString().GetCString(path, kPathBuffer) == NOTOK)
        return false;
    in.open(path);
    return in.is_open() && !in.fail();
}

// One line at a time, at most 9998 characters, without its line end (LF or CR LF on every platform). A line
// longer than that fails the stream: it keeps its first 9998 characters, and every later line is empty text,
// as is a line past the end of the file.
class LineReader
{
public:
    explicit LineReader(std::ifstream& in) : _in(in) {}

    // Reads the next line; false when the read failed (end of file, or an over-long line).
    Bool Next()
    {
        _length = 0;
        _text[0] = '\0';
        if (!_in.good())
            return false;
        _in.getline(_text, kLineBuffer);
        if (_in.bad())
            return false;
        Int n = _in.gcount();
        if (_in.fail())
            n = Int(std::char_traits<Char>::length(_text));
        else if (!_in.eof())
            --n; // the line feed was counted but not stored
        _length = n < 0 ? 0 : n;
        if (_length > 0 && _text[_length - 1] == '\r')
            _text[--_length] = '\0';
        return !_in.fail();
    }

    const Char* Text() const { return _text; }
    Int Length() const { return _length; }

    // The text at columns [start, start + count), clipped to the line.
    std::string_view Field(Int start, Int count) const
    {
        if (start >= _length)
            return {};
        const Int n = start + count > _length ? _length - start : count;
        return std::string_view(_text + start, size_t(n));
    }

    Int32 Int32Field(Int start, Int count) const { return textnumbers::ToInt32(Field(start, count)); }
    Float FloatField(Int start, Int count) const { return textnumbers::ToFloat(Field(start, count)); }

    // The line as a host string.
    String Line() const
    {
        String s;
        s.SetCString(_text, _length);
        return s;
    }

private:
    static constexpr Int kLineBuffer = 9999;
    std::ifstream& _in;
    Char _text[kLineBuffer];
    Int _length = 0;
};
