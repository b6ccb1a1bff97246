// The growable array of the core API.
#pragma once

#include "maxon/defaultallocator.h"
#include "maxon/utilities/resultbase.h"

#include <new>
#include <span>
#include <utility>

namespace maxon
{
// Contiguous records with a 64-bit count. Flush empties and keeps the storage; Reset also frees it. A growth
// that the allocator refuses leaves the array as it was and answers an OutOfMemoryError.
template <typename T>
class BaseArray
{
public:
    BaseArray() = default;
    BaseArray(const BaseArray&) = delete;
    BaseArray& operator=(const BaseArray&) = delete;
    // Takes the records and the storage; src is left empty.
    BaseArray(BaseArray&& src) noexcept : _data(src._data), _count(src._count), _capacity(src._capacity)
    {
        src._data = nullptr;
        src._count = src._capacity = 0;
    }
    BaseArray& operator=(BaseArray&& src) noexcept
    {
        if (&src != this)
        {
            Reset();
            std::swap(_data, src._data);
            std::swap(_count, src._count);
            std::swap(_capacity, src._capacity);
        }
        return *this;
    }
    ~BaseArray() { Reset(); }

    Int GetCount() const { return _count; }
    Int GetCapacityCount() const { return _capacity; }
    Bool IsEmpty() const { return _count == 0; }
    Bool IsPopulated() const { return _count != 0; }
    T& operator[](Int i) { return _data[i]; }
    const T& operator[](Int i) const { return _data[i]; }
    T* GetFirst() { return _data; }
    const T* GetFirst() const { return _data; }
    // Iterators, not pointers: GetFirst gives the pointer.
    using Iterator = typename std::span<T>::iterator;
    using ConstIterator = typename std::span<const T>::iterator;
    Iterator Begin() { return std::span<T>(_data, size_t(_count)).begin(); }
    Iterator End() { return std::span<T>(_data, size_t(_count)).end(); }
    ConstIterator Begin() const { return std::span<const T>(_data, size_t(_count)).begin(); }
    ConstIterator End() const { return std::span<const T>(_data, size_t(_count)).end(); }
    Iterator begin() { return Begin(); }
    Iterator end() { return End(); }
    ConstIterator begin() const { return Begin(); }
    ConstIterator end() const { return End(); }

    ResultMem EnsureCapacity(Int capacity)
    {
        if (capacity <= _capacity)
            return OK;
        if (capacity > Int(0x7fffffffffffffff / Int(sizeof(T))))
            return OutOfMemoryError();
        T* fresh = static_cast<T*>(DefaultAllocator::Alloc(capacity * Int(sizeof(T))));
        if (fresh == nullptr)
            return OutOfMemoryError();
        for (Int i = 0; i < _count; ++i)
        {
            new (fresh + i) T(std::move(_data[i]));
            _data[i].~T();
        }
        DefaultAllocator::Free(_data);
        _data = fresh;
        _capacity = capacity;
        return OK;
    }

    // Appends a record made from x; the new record, or an error with nothing appended.
    template <typename ARG>
    ResultRef<T> Append(ARG&& x)
    {
        if (_count == _capacity)
        {
            T copy(std::forward<ARG>(x)); // x may live in this array
            if (EnsureCapacity(_capacity < 4 ? 4 : _capacity * 2) != OK)
                return OutOfMemoryError();
            new (_data + _count) T(std::move(copy));
        }
        else
        {
            new (_data + _count) T(std::forward<ARG>(x));
        }
        return _data[_count++];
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
        DefaultAllocator::Free(_data);
        _data = nullptr;
        _capacity = 0;
    }

    // Replaces the content with copies of src; on failure the array stays empty.
    Result<void> CopyFrom(const BaseArray& src)
    {
        if (&src == this)
            return OK;
        Flush();
        if (EnsureCapacity(src._count) != OK)
            return OutOfMemoryError();
        for (Int i = 0; i < src._count; ++i)
            new (_data + i) T(src._data[i]);
        _count = src._count;
        return OK;
    }

private:
    T* _data = nullptr;
    Int _count = 0;
    Int _capacity = 0;
};
} // namespace maxon
