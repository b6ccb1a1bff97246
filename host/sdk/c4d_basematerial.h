// Materials.
#pragma once

#include "c4d_baselist.h"

namespace cinema
{
class HOST_API BaseMaterial : public BaseList2D
{
public:
    static BaseMaterial* Alloc(Int32 type = Mmaterial);
    static void Free(BaseMaterial*& mat);
    // Casts the sibling to a material without a check, so a material list must hold only
    // materials.
    BaseMaterial* GetNext() const { return static_cast<BaseMaterial*>(GeListNode::GetNext()); }

private:
    // Private, so materials are made only through Alloc.
    explicit BaseMaterial(Int32 type) : BaseList2D(type) {}
};
} // namespace cinema
