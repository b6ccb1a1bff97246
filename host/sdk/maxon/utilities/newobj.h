// Objects made through the host's allocator.
#pragma once

#include "maxon/defaultallocator.h"
#include "maxon/utilities/resultbase.h"

#include <cstring>
#include <new>
#include <utility>

namespace maxon
{
namespace details
{
template <typename T, Bool CLEAR, typename... ARGS>
T* NewObjImpl(ARGS&&... args)
{
    void* mem = DefaultAllocator::Alloc(Int(sizeof(T)));
    if (mem == nullptr)
        return nullptr;
    if constexpr (CLEAR)
        std::memset(mem, 0, sizeof(T));
    return new (mem) T(std::forward<ARGS>(args)...);
}

template <typename T>
void DeleteObjImpl(T*& obj)
{
    if (obj != nullptr)
    {
        obj->~T();
        DefaultAllocator::Free(obj);
        obj = nullptr;
    }
}
} // namespace details

template <typename T, typename... ARGS>
ResultPtr<T> NewObjT(ARGS&&... args)
{
    return ResultPtr<T>(details::NewObjImpl<T, false>(std::forward<ARGS>(args)...));
}
} // namespace maxon

// A new T built from the arguments, or an OutOfMemoryError.
#define NewObj(T, ...) ::maxon::ResultPtr<T>(::maxon::details::NewObjImpl<T, false>(__VA_ARGS__))
// A new T, the memory zeroed first so members without an initialiser start at zero; nullptr when the memory
// could not be had.
#define NewObjClear(T, ...) ::maxon::details::NewObjImpl<T, true>(__VA_ARGS__)
// Destroys and frees an object made with NewObj, and sets the pointer to nullptr.
#define DeleteObj(obj) ::maxon::details::DeleteObjImpl(obj)
