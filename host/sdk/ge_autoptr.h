// Owning pointers of the classic API for objects made with a static Alloc and given back with a static Free.
#pragma once

namespace cinema
{
// Owns an object made elsewhere and frees it with TYPE::Free when it goes, unless Release handed it on first
// (to a hierarchy, say). Move-only.
template <class TYPE>
class AutoFree
{
public:
    AutoFree() = default;
    explicit AutoFree(TYPE* p) : ptr(p) {}
    AutoFree(AutoFree&& src) : ptr(src.ptr) { src.ptr = nullptr; }
    AutoFree& operator=(AutoFree&& src)
    {
        if (this != &src)
        {
            Free();
            ptr = src.ptr;
            src.ptr = nullptr;
        }
        return *this;
    }
    AutoFree(const AutoFree&) = delete;
    AutoFree& operator=(const AutoFree&) = delete;
    ~AutoFree() { Free(); }

    operator TYPE*() const { return ptr; }
    operator TYPE&() const { return *ptr; }
    TYPE* operator->() const { return ptr; }
    TYPE* const* operator&() const { return &ptr; }

    // Gives up the object without freeing it.
    TYPE* Release()
    {
        TYPE* p = ptr;
        ptr = nullptr;
        return p;
    }
    // Frees the object now.
    void Free()
    {
        if (ptr != nullptr)
            TYPE::Free(ptr);
        ptr = nullptr;
    }
    // Takes p, without freeing what was held.
    void Set(TYPE* p) { ptr = p; }
    void Assign(TYPE* p) { ptr = p; }

private:
    TYPE* ptr = nullptr;
};
} // namespace cinema
