// Tags, and the texture tag that puts a material on an object.
#pragma once

#include "c4d_baselist.h"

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
} // namespace cinema
