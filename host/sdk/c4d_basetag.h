// Tags, and the texture tag that puts a material on an object.
#pragma once

#include "c4d_baselist.h"
#include "operatingsystem.h"

#include <vector>

namespace cinema
{
class BaseObject;
class BaseMaterial;

class HOST_API BaseTag : public BaseList2D
{
public:
    static BaseTag* Alloc(Int32 type);
    static void Free(BaseTag*& tag);
    BaseTag* GetNext() const { return _nextTag; }
    BaseTag* GetPred() const { return _predTag; }
    BaseObject* GetObject() const { return _object; }
    // Detaches the tag from its object.
    void Remove();

protected:
    explicit BaseTag(Int32 type) : BaseList2D(type) {}

private:
    friend class BaseObject;
    BaseObject* _object = nullptr;
    BaseTag* _nextTag = nullptr;
    BaseTag* _predTag = nullptr;
};

class HOST_API TextureTag : public BaseTag
{
public:
    static TextureTag* Alloc();
    void SetMaterial(BaseMaterial* mat);
    // The linked material when it still exists in the tag's document (in any document when ignoredoc).
    BaseMaterial* GetMaterial(Bool ignoredoc = false) const;

private:
    friend class BaseTag;
    friend class HostNodeAccess;
    TextureTag() : BaseTag(Ttexture) {}
    Int64 _material = 0;
};

// A tag that holds one datum for each point or polygon of its object.
class HOST_API VariableTag : public BaseTag
{
public:
    Int32 GetDataCount() const { return _count; }

protected:
    VariableTag(Int32 type, Int32 count) : BaseTag(type), _count(count) {}

private:
    Int32 _count;
};

// The UVW coordinates of each polygon's corners, kept in single precision (as the SDK's SUVWStruct, read
// straight from a tag's data, suggests the host keeps them).
class HOST_API UVWTag : public VariableTag
{
public:
    static UVWTag* Alloc(Int32 count);
    static void Free(UVWTag*& bl);
    // One polygon's coordinates; zero outside the tag's count.
    UVWStruct GetSlow(Int32 i);
    void SetSlow(Int32 i, const UVWStruct& s);
    ConstUVWHandle GetDataAddressR() const;
    UVWHandle GetDataAddressW();
    // Polygon i's coordinates at a handle of GetDataAddressR/W; i must lie within the tag's count.
    static void Get(ConstUVWHandle dataptr, Int32 i, UVWStruct& res);
    static void Set(UVWHandle dataptr, Int32 i, const UVWStruct& s);

private:
    friend class BaseTag;
    explicit UVWTag(Int32 count);
    std::vector<Float32> _uvw; // twelve per polygon: u, v and w of the corners a to d
};
} // namespace cinema
