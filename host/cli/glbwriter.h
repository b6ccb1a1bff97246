// A .glb file written as it is made: JSON text streamed into the file, the binary chunk after it, and the
// lengths filled in at the end, so no copy of the document is held in memory.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host
{
// Compact JSON, written through a buffer; the caller keeps keys and values in a sound order.
class JsonWriter
{
  public:
    explicit JsonWriter(std::FILE* file) : _file(file) { _buffer.reserve(kBufferSize + 64); }

    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }

    JsonWriter& Key(std::string_view key)
    {
        Separate();
        Quoted(key);
        Put(':');
        _afterKey = true;
        return *this;
    }

    // Text that is valid UTF-8.
    JsonWriter& String(std::string_view text)
    {
        Value();
        Quoted(text);
        return *this;
    }

    JsonWriter& Int(std::int64_t value)
    {
        Value();
        char text[24];
        const auto result = std::to_chars(text, text + sizeof text, value);
        Append(std::string_view(text, size_t(result.ptr - text)));
        return *this;
    }

    // A finite number in its shortest form that reads back to the same double.
    JsonWriter& Number(double value)
    {
        Value();
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        Append(std::string_view(text, size_t(result.ptr - text)));
        return *this;
    }

    // Bytes as they stand, outside the structure (padding).
    JsonWriter& Raw(std::string_view bytes)
    {
        Append(bytes);
        return *this;
    }

    JsonWriter& Numbers(const double* values, size_t count)
    {
        BeginArray();
        for (size_t i = 0; i < count; ++i)
            Number(values[i]);
        return EndArray();
    }

    // Writes what is buffered; false when any write failed.
    bool Flush()
    {
        if (!_buffer.empty() && std::fwrite(_buffer.data(), 1, _buffer.size(), _file) != _buffer.size())
            _failed = true;
        _buffer.clear();
        return !_failed;
    }

    std::uint64_t Written() const { return _written; }

  private:
    static constexpr size_t kBufferSize = 1 << 20;

    JsonWriter& Open(char bracket)
    {
        Value();
        Put(bracket);
        _first.push_back(true);
        return *this;
    }

    JsonWriter& Close(char bracket)
    {
        _first.pop_back();
        Put(bracket);
        return *this;
    }

    // A value right after its key takes no comma; any other after the first of its list does.
    void Value()
    {
        if (_afterKey)
            _afterKey = false;
        else
            Separate();
    }

    void Separate()
    {
        if (_first.empty()) return;
        if (!_first.back()) Put(',');
        _first.back() = false;
    }

    void Quoted(std::string_view text)
    {
        Put('"');
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
            {
                Put('\\');
                Put(c);
            }
            else if (static_cast<unsigned char>(c) < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                Append(escape);
            }
            else
                Put(c);
        }
        Put('"');
    }

    void Put(char c)
    {
        _buffer.push_back(c);
        ++_written;
        if (_buffer.size() >= kBufferSize) Flush();
    }

    void Append(std::string_view text)
    {
        _buffer.append(text);
        _written += text.size();
        if (_buffer.size() >= kBufferSize) Flush();
    }

    std::FILE* _file;
    std::string _buffer;
    std::vector<bool> _first; // per open object or array: nothing written in it yet
    bool _afterKey = false;
    bool _failed = false;
    std::uint64_t _written = 0;
};

// GLB: a 12-byte header, the JSON chunk (padded with blanks), the binary chunk (padded with zeros).
class GlbFile
{
  public:
    GlbFile() = default;
    GlbFile(const GlbFile&) = delete;
    GlbFile& operator=(const GlbFile&) = delete;
    ~GlbFile() { Abandon(); }

    // Leaves room for the header and the JSON chunk's header, whose lengths are known only at the end.
    bool Open(const std::string& path)
    {
        _path = path;
        _file = std::fopen(path.c_str(), "wb");
        if (_file == nullptr) return false;
        _json.emplace(_file);
        const unsigned char room[20] = {};
        return std::fwrite(room, 1, sizeof room, _file) == sizeof room;
    }

    JsonWriter& Json() { return *_json; }

    // Pads the JSON, appends the binary chunk and fills in the lengths; false (and no file) on any failure.
    bool Finish(const std::vector<unsigned char>& binary)
    {
        JsonWriter& json = *_json;
        json.Raw(std::string_view("   ", size_t((4 - json.Written() % 4) % 4)));
        bool ok = json.Flush();
        const std::uint64_t jsonLength = json.Written();
        const std::uint64_t binaryLength = (binary.size() + 3) & ~std::uint64_t(3);
        if (!binary.empty())
        {
            const unsigned char zeros[3] = {};
            ok = ok && Chunk(binaryLength, 0x004E4942) && // "BIN\0"
                 std::fwrite(binary.data(), 1, binary.size(), _file) == binary.size() &&
                 std::fwrite(zeros, 1, size_t(binaryLength - binary.size()), _file) ==
                     binaryLength - binary.size();
        }
        const std::uint64_t total = 12 + 8 + jsonLength + (binary.empty() ? 0 : 8 + binaryLength);
        ok = ok && total <= 0xFFFFFFFFu && std::fseek(_file, 0, SEEK_SET) == 0 &&
             Word(0x46546C67) &&                                      // "glTF"
             Word(2) && Word(total) && Chunk(jsonLength, 0x4E4F534A); // "JSON"
        ok = std::fclose(_file) == 0 && ok;
        _file = nullptr;
        if (!ok) std::remove(_path.c_str());
        return ok;
    }

  private:
    bool Word(std::uint64_t value)
    {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        return std::fwrite(bytes, 1, 4, _file) == 4;
    }

    bool Chunk(std::uint64_t length, std::uint32_t type) { return Word(length) && Word(type); }

    // A file never finished is removed: no half a file is left behind.
    void Abandon()
    {
        if (_file == nullptr) return;
        std::fclose(_file);
        _file = nullptr;
        std::remove(_path.c_str());
    }

    std::FILE* _file = nullptr;
    std::string _path;
    std::optional<JsonWriter> _json;
};
} // namespace host
