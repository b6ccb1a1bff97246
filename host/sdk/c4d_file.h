// File names, the file-existence test and the scene-file stream.
#pragma once

#include "c4d_string.h"
#include "ge_prepass.h"

#include <vector>

namespace cinema
{
class BaseContainer;

// A path in the host's notation: folders joined with '/'.
class HOST_API Filename
{
public:
    Filename() = default;
    Filename(const String& path) : _path(path) {}
    Filename(const Char* path) : _path(path) {}

    Bool IsPopulated() const { return _path.IsPopulated(); }
    String GetString() const { return _path; }
    // The text after the last dot of the file part, without the dot; empty when there is none.
    String GetSuffix() const;
    Filename GetDirectory() const;
    Filename GetFile() const;
    Bool operator==(const Filename& other) const { return _path == other._path; }
    Bool operator!=(const Filename& other) const { return !(*this == other); }

private:
    String _path;
};

// Joins a folder and a name.
HOST_API Filename operator+(const Filename& folder, const Filename& name);

// The folder that holds the module file, and its "res" folder (framework code, c4d_pmain.cpp).
const Filename GeGetPluginPath();
Filename GeGetPluginResourcePath();

// True when name names an existing file (isdir false) or folder (isdir true).
HOST_API Bool GeFExist(const Filename& name, Bool isdir = false);

// The scene-file stream. Every value carries its type. A read of the wrong type or past the end yields 0 /
// (0,0,0) / empty and puts the stream into its failed state, in which every later read fails too.
class HOST_API HyperFile
{
public:
    HyperFile() = default;
    HyperFile(const HyperFile&) = delete;
    HyperFile& operator=(const HyperFile&) = delete;

    Bool WriteInt32(Int32 v);
    Bool WriteInt64(Int64 v);
    Bool WriteFloat(Float v);
    Bool WriteBool(Bool v);
    Bool WriteVector(const Vector& v);
    Bool WriteString(const maxon::String& v);
    Bool WriteContainer(const BaseContainer& v);

    Bool ReadInt32(Int32* v);
    Bool ReadInt64(Int64* v);
    Bool ReadFloat(Float* v);
    Bool ReadBool(Bool* v);
    Bool ReadVector(Vector* v);
    Bool ReadString(maxon::String* v);
    Bool ReadContainer(BaseContainer* v, Bool flush);

    FILEERROR GetError() const { return _error; }

private:
    friend class HostStreamAccess;
    void Put(UChar tag, const void* data, size_t size);
    Bool Take(UChar tag, void* data, size_t size);
    void Fail(FILEERROR e);
    Bool ReadContainerDepth(BaseContainer* bc, Int32 depth);

    std::vector<UChar> _bytes;
    size_t _pos = 0;
    Bool _writing = false;
    Filename _file;
    FILEERROR _error = FILEERROR::NONE;
};
} // namespace cinema
