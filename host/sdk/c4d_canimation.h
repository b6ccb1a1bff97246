// Animation tracks.
#pragma once

#include "c4d_baselist.h"

namespace cinema
{
// An animation track of one parameter.
class HOST_API CTrack : public BaseList2D
{
public:
    static CTrack* Alloc(BaseList2D* owner, const DescID& id);
    static void Free(CTrack*& track);
    const DescID& GetDescriptionID() const { return _id; }
    // Detaches the track from its node.
    void Remove();

private:
    friend class BaseList2D;
    friend class GeListNode;
    BaseList2D* GetOwner() const { return _owner; }
    CTrack(BaseList2D* owner, const DescID& id) : BaseList2D(CTbase), _owner(owner), _id(id) {}
    BaseList2D* _owner;
    DescID _id;
};
} // namespace cinema
