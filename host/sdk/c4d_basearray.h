// The host's growable array and object allocation.
#pragma once

#include "c4d_types.h"

#include <new>
#include <utility>

namespace maxon
{
// Contiguous records with a 64-bit count. Flush empties and keeps the storage; Reset also frees it. A growth
// that the allocator refuses leaves the array as it was and is reported as false.
template <typename T>
class BaseArray
{
public:
    BaseArray() = default;
    BaseArray(const BaseArray&) = delete;
    BaseArray& operator=(const BaseArray&) = delete;
    ~BaseArray() { Reset(); }

    Int GetCount() const { return _count; }
    Int GetCapacity() const { return _capacity; }
    Bool IsEmpty() const { return _count == 0; }
    T& operator[](Int i) { return _data[i]; }
    const T& operator[](Int i) const { return _data[i]; }
    T* Begin() { return _data; }
    T* End() { return _data + _count; }
    const T* Begin() const { return _data; }
    const T* End() const { return _data + _count; }
    T* begin() { return Begin(); }
    T* end() { return End(); }
    const T* begin() const { return Begin(); }
    const T* end() const { return End(); }

    Bool EnsureCapacity(Int capacity)
    {
        if (capacity <= _capacity)
            return true;
        if (capacity > Int(0x7fffffffffffffff / Int(sizeof(T))))
            return false;
        T* fresh = static_cast<T*>(HostAlloc(capacity * Int(sizeof(T))));
        if (fresh == nullptr)
            return false;
        for (Int i = 0; i < _count; ++i)
        {
            new (fresh + i) T(std::move(_data[i]));
            _data[i].~T();
        }
        HostFree(_data);
        _data = fresh;
        _capacity = capacity;
        return true;
    }

    // Appends a copy of value; false (and nothing appended) when the array cannot grow.
    Bool Append(const T& value)
    {
        if (_count == _capacity)
        {
            T copy(value); // value may live in this array
            if (!EnsureCapacity(_capacity < 4 ? 4 : _capacity * 2))
                return false;
            new (_data + _count) T(std::move(copy));
        }
        else
        {
            new (_data + _count) T(value);
        }
        ++_count;
        return true;
    }

    // Destroys every record; the storage stays allocated.
    void Flush()
    {
        for (Int i = 0; i < _count; ++i)
            _data[i].~T();
        _count = 0;
    }

    // Destroys every record and frees the storage.
    void Reset()
    {
        Flush();
        HostFree(_data);
        _data = nullptr;
        _capacity = 0;
    }

    // Replaces the content with copies of src; on failure the array stays empty.
    Bool CopyFrom(const BaseArray& src)
    {
        if (&src == this)
            return true;
        Flush();
        if (!EnsureCapacity(src._count))
            return false;
        for (Int i = 0; i < src._count; ++i)
            new (_data + i) T(src._data[i]);
        _count = src._count;
        return true;
    }

private:
    T* _data = nullptr;
    Int _count = 0;
    Int _capacity = 0;
};

// Object allocation through the host's allocator; nullptr when it refuses. NewObjClear zeroes the memory
// first, so members without an initialiser start at zero.
template <typename T>
T* NewObjClear()
{
    void* mem = HostAlloc(Int(sizeof(T)));
    if (mem == nullptr)
        return nullptr;
    for (size_t i = 0; i < sizeof(T); ++i)
        static_cast<unsigned char*>(mem)[i] = 0;
    return new (mem) T();
}

template <typename T>
void DeleteObj(T*& obj)
{
    if (obj != nullptr)
    {
        obj->~T();
        HostFree(obj);
        obj = nullptr;
    }
}
} // namespace maxon
