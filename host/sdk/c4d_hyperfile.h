// The scene-file stream: typed values written and read in the same order.
#pragma once

#include "c4d_basecontainer.h"

#include <vector>

namespace cinema
{
enum class FILEERROR : Int32
{
    NONE = 0,
    OPEN = 1,
    READ = 4,
    WRONG_VALUE = 5,
    OUTOFMEMORY = 3,
};

// Every value carries its type. A read of the wrong type or past the end yields 0 / (0,0,0) / empty and
// puts the stream into its failed state, in which every later read fails too.
class HOST_API HyperFile
{
public:
    HyperFile() = default;
    HyperFile(const HyperFile&) = delete;
    HyperFile& operator=(const HyperFile&) = delete;

    // A stream over memory, for writing, or for reading the given bytes.
    void OpenWriteMemory();
    void OpenReadMemory(std::vector<UChar> bytes);
    // A stream over a file: Close writes it (writing) or it is read whole at open (reading).
    Bool OpenWriteFile(const Filename& fn);
    Bool OpenReadFile(const Filename& fn);
    Bool Close();
    const std::vector<UChar>& GetBuffer() const { return _bytes; }

    Bool WriteInt32(Int32 v);
    Bool WriteInt64(Int64 v);
    Bool WriteFloat(Float v);
    Bool WriteBool(Bool v);
    Bool WriteVector(const Vector& v);
    Bool WriteString(const String& v);
    Bool WriteContainer(const BaseContainer& bc);
    Bool WriteBytes(const std::vector<UChar>& bytes);

    Bool ReadInt32(Int32* v);
    Bool ReadInt64(Int64* v);
    Bool ReadFloat(Float* v);
    Bool ReadBool(Bool* v);
    Bool ReadVector(Vector* v);
    Bool ReadString(String* v);
    Bool ReadContainer(BaseContainer* bc);
    Bool ReadBytes(std::vector<UChar>* bytes);

    FILEERROR GetError() const { return _error; }
    Bool IsAtEnd() const { return _pos >= _bytes.size(); }

private:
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
