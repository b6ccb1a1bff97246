// The scene-file stream: each value is a type byte followed by its bytes, little-endian.
#include "host.h"
#include "nodes.h"

#include <cstring>
#include <fstream>
#include <iterator>

using namespace cinema;

namespace cinema
{
namespace
{
// Each value in the stream starts with one of these type bytes. A read checks the byte against the
// type it expects and fails with WRONG_VALUE on a mismatch, so values must be read back in the
// order and with the types they were written.
enum : UChar
{
    TAG_INT32 = 1,
    TAG_INT64 = 2,
    TAG_FLOAT = 3,
    TAG_BOOL = 4,
    TAG_VECTOR = 5,
    TAG_STRING = 6,
    TAG_CONTAINER = 7,
    TAG_BYTES = 8,
};
// ReadContainerDepth refuses any depth above this, so nesting levels 0 to 16 read and a file
// nested deeper fails with READ instead of recursing further. Writing has no such limit.
constexpr Int32 kMaxContainerDepth = 16;
} // namespace

// The file name is cleared so that Close on a memory stream writes nothing.
void HostStreamAccess::OpenWriteMemory()
{
    _bytes.clear();
    _pos = 0;
    _writing = true;
    _error = FILEERROR::NONE;
    _file = Filename();
}

void HostStreamAccess::OpenReadMemory(std::vector<UChar> bytes)
{
    _bytes = std::move(bytes);
    _pos = 0;
    _writing = false;
    _error = FILEERROR::NONE;
    _file = Filename();
}

const std::vector<UChar>& HostStreamAccess::GetBuffer() const
{
    return _bytes;
}

Bool HostStreamAccess::IsAtEnd() const
{
    return _pos >= _bytes.size();
}

// Bytes only collect in memory here and go to disk at Close. An empty name answers false and
// leaves a plain memory stream.
Bool HostStreamAccess::OpenWriteFile(const Filename& fn)
{
    OpenWriteMemory();
    _file = fn;
    return fn.IsPopulated();
}

// A file that cannot be opened leaves an empty reading stream with error OPEN. Because Fail keeps
// the first error, every later read fails and still reports OPEN.
Bool HostStreamAccess::OpenReadFile(const Filename& fn)
{
    std::ifstream in(std::string(host::TextOf(fn.GetString())), std::ios::binary);
    if (!in)
    {
        OpenReadMemory({});
        Fail(FILEERROR::OPEN);
        return false;
    }
    OpenReadMemory(std::vector<UChar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return true;
}

// Clearing _file makes a second Close answer true without writing again. Reading streams and
// memory streams have nothing to flush. The result tells whether the write succeeded.
Bool HostStreamAccess::Close()
{
    if (_writing && _file.IsPopulated())
    {
        std::ofstream out(std::string(host::TextOf(_file.GetString())), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(_bytes.data()), std::streamsize(_bytes.size()));
        _file = Filename();
        return bool(out);
    }
    return true;
}

// Only the first error is kept, so the read failures that follow one broken value do not hide its
// cause.
void HyperFile::Fail(FILEERROR e)
{
    if (_error == FILEERROR::NONE)
        _error = e;
}

// The value's bytes are copied as they lie in memory, with no conversion.
void HyperFile::Put(UChar tag, const void* data, size_t size)
{
    _bytes.push_back(tag);
    const UChar* p = static_cast<const UChar*>(data);
    _bytes.insert(_bytes.end(), p, p + size);
}

// A read needs a reading stream with no error and room for the tag byte plus size bytes. For
// example, an Int32 with 3 bytes left needs 5 and fails READ. Once any error is set every Take
// fails, and the position moves only on success.
Bool HyperFile::Take(UChar tag, void* data, size_t size)
{
    if (_error != FILEERROR::NONE || _writing || _pos >= _bytes.size() || _bytes.size() - _pos < size + 1)
    {
        Fail(FILEERROR::READ);
        return false;
    }
    if (_bytes[_pos] != tag)
    {
        Fail(FILEERROR::WRONG_VALUE);
        return false;
    }
    std::memcpy(data, &_bytes[_pos + 1], size);
    _pos += size + 1;
    return true;
}

Bool HyperFile::WriteInt32(Int32 v)
{
    Put(TAG_INT32, &v, sizeof v);
    return true;
}

Bool HyperFile::WriteInt64(Int64 v)
{
    Put(TAG_INT64, &v, sizeof v);
    return true;
}

Bool HyperFile::WriteFloat(Float v)
{
    Put(TAG_FLOAT, &v, sizeof v);
    return true;
}

Bool HyperFile::WriteBool(Bool v)
{
    UChar b = v ? 1 : 0;
    Put(TAG_BOOL, &b, 1);
    return true;
}

Bool HyperFile::WriteVector(const Vector& v)
{
    Float xyz[3] = {v.x, v.y, v.z};
    Put(TAG_VECTOR, xyz, sizeof xyz);
    return true;
}

// Layout: the tag, an Int64 length, then the raw text, so "ab" takes 1 + 8 + 2 = 11 bytes. Zero
// bytes inside the text survive because the length, not a terminator, bounds it.
Bool HyperFile::WriteString(const maxon::String& v)
{
    std::string_view s = host::TextOf(v);
    Int64 n = Int64(s.size());
    Put(TAG_STRING, &n, sizeof n);
    _bytes.insert(_bytes.end(), s.begin(), s.end());
    return true;
}

Bool HostStreamAccess::WriteBytes(const std::vector<UChar>& bytes)
{
    Int64 n = Int64(bytes.size());
    Put(TAG_BYTES, &n, sizeof n);
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    return true;
}

// Layout: the tag with an Int32 count, the container id as an Int32 value, then key, type and
// value for each entry. Types not handled below write only key and type, which the reader skips.
Bool HyperFile::WriteContainer(const BaseContainer& bc)
{
    Int32 count = bc.GetCount();
    Put(TAG_CONTAINER, &count, sizeof count);
    WriteInt32(bc.GetId());
    for (Int32 i = 0; i < count; ++i)
    {
        const GeData& d = bc.GetIndexData(i);
        WriteInt32(bc.GetIndexId(i));
        WriteInt32(d.GetType());
        switch (d.GetType())
        {
            case DA_LONG:
                WriteInt32(d.GetInt32());
                break;
            case DTYPE_BOOL:
                WriteBool(d.GetBool());
                break;
            case DA_REAL:
                WriteFloat(d.GetFloat());
                break;
            case DA_VECTOR:
                WriteVector(d.GetVector());
                break;
            case DA_STRING:
                WriteString(d.GetString());
                break;
            case DA_FILENAME:
                // The type written before it makes the reader rebuild a Filename rather than a
                // String.
                WriteString(d.GetFilename().GetString());
                break;
            case DA_ALIASLINK:
                // A link is stored as its node's marker, the identity kept through save and open,
                // not as a pointer.
                WriteInt64(host::LinkMarker(d));
                break;
            case DA_CONTAINER:
                WriteContainer(*d.GetContainer());
                break;
            default:
                break;
        }
    }
    return true;
}

// On failure *v is set to 0 so the caller never sees a stale value. A null v just skips the value.
Bool HyperFile::ReadInt32(Int32* v)
{
    Int32 x = 0;
    Bool ok = Take(TAG_INT32, &x, sizeof x);
    if (v != nullptr)
        *v = ok ? x : 0;
    return ok;
}

Bool HyperFile::ReadInt64(Int64* v)
{
    Int64 x = 0;
    Bool ok = Take(TAG_INT64, &x, sizeof x);
    if (v != nullptr)
        *v = ok ? x : 0;
    return ok;
}

Bool HyperFile::ReadFloat(Float* v)
{
    Float x = 0.0;
    Bool ok = Take(TAG_FLOAT, &x, sizeof x);
    if (v != nullptr)
        *v = ok ? x : 0.0;
    return ok;
}

// Any nonzero byte reads as true.
Bool HyperFile::ReadBool(Bool* v)
{
    UChar b = 0;
    Bool ok = Take(TAG_BOOL, &b, 1);
    if (v != nullptr)
        *v = ok && b != 0;
    return ok;
}

Bool HyperFile::ReadVector(Vector* v)
{
    Float xyz[3] = {0.0, 0.0, 0.0};
    Bool ok = Take(TAG_VECTOR, xyz, sizeof xyz);
    if (v != nullptr)
        *v = ok ? Vector(xyz[0], xyz[1], xyz[2]) : Vector();
    return ok;
}

// The length comes through Take and is then checked against the bytes left. A negative length or
// one running past the end fails with READ and yields an empty string.
Bool HyperFile::ReadString(maxon::String* v)
{
    Int64 n = 0;
    if (!Take(TAG_STRING, &n, sizeof n) || n < 0 || Int64(_bytes.size() - _pos) < n)
    {
        Fail(FILEERROR::READ);
        if (v != nullptr)
            *v = String();
        return false;
    }
    if (v != nullptr)
        *v = host::MakeString(std::string_view(reinterpret_cast<const Char*>(_bytes.data() + _pos), size_t(n)));
    _pos += size_t(n);
    return true;
}

// Same checks as ReadString. On failure the output is emptied rather than left holding old bytes.
Bool HostStreamAccess::ReadBytes(std::vector<UChar>* bytes)
{
    Int64 n = 0;
    if (!Take(TAG_BYTES, &n, sizeof n) || n < 0 || Int64(_bytes.size() - _pos) < n)
    {
        Fail(FILEERROR::READ);
        if (bytes != nullptr)
            bytes->clear();
        return false;
    }
    if (bytes != nullptr)
        bytes->assign(_bytes.begin() + Int64(_pos), _bytes.begin() + Int64(_pos) + n);
    _pos += size_t(n);
    return true;
}

// With flush or a null target the read replaces the container. Without it, only the entries are
// copied over matching ids, leaving the other entries and the container's id as they were. A
// failed read leaves bc untouched on both paths.
Bool HyperFile::ReadContainer(BaseContainer* bc, Bool flush)
{
    if (flush || bc == nullptr)
        return ReadContainerDepth(bc, 0);
    // Without flush the values read join what the container holds.
    BaseContainer read;
    if (!ReadContainerDepth(&read, 0))
        return false;
    for (Int32 i = 0; i < read.GetCount(); ++i)
        bc->SetData(read.GetIndexId(i), read.GetIndexData(i));
    return true;
}

// The values are gathered in a local container and handed over only when the whole read succeeded.
Bool HyperFile::ReadContainerDepth(BaseContainer* bc, Int32 depth)
{
    Int32 count = 0;
    if (depth > kMaxContainerDepth || !Take(TAG_CONTAINER, &count, sizeof count) || count < 0)
    {
        Fail(FILEERROR::READ);
        return false;
    }
    BaseContainer result;
    Int32 id = 0;
    ReadInt32(&id);
    result.SetId(id);
    // The loop stops at the first error. Any failure inside, nested ones included, makes the whole
    // container fail.
    for (Int32 i = 0; i < count && _error == FILEERROR::NONE; ++i)
    {
        Int32 key = 0, type = 0;
        ReadInt32(&key);
        ReadInt32(&type);
        switch (type)
        {
            case DA_LONG:
            {
                Int32 v = 0;
                ReadInt32(&v);
                result.SetInt32(key, v);
                break;
            }
            case DTYPE_BOOL:
            {
                Bool v = false;
                ReadBool(&v);
                result.SetBool(key, v);
                break;
            }
            case DA_REAL:
            {
                Float v = 0;
                ReadFloat(&v);
                result.SetFloat(key, v);
                break;
            }
            case DA_VECTOR:
            {
                Vector v;
                ReadVector(&v);
                result.SetVector(key, v);
                break;
            }
            case DA_STRING:
            {
                String v;
                ReadString(&v);
                result.SetString(key, v);
                break;
            }
            case DA_FILENAME:
            {
                String v;
                ReadString(&v);
                result.SetFilename(key, Filename(v));
                break;
            }
            case DA_ALIASLINK:
            {
                Int64 marker = 0;
                ReadInt64(&marker);
                result.SetData(key, host::LinkData(marker));
                break;
            }
            case DA_CONTAINER:
            {
                BaseContainer sub;
                // A failed nested read sets the error, which ends this loop and makes this level
                // fail too.
                if (ReadContainerDepth(&sub, depth + 1))
                    result.SetContainer(key, sub);
                break;
            }
            default:
                // No value bytes are consumed here, which matches the writer, since it writes none
                // for such types.
                break; // an empty value
        }
    }
    if (_error != FILEERROR::NONE)
        return false;
    if (bc != nullptr)
        *bc = std::move(result);
    return true;
}
} // namespace cinema
