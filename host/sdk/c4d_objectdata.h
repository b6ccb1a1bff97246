// Object plug-ins: generators and their registration.
#pragma once

#include "c4d_basebitmap.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_nodedata.h"

namespace cinema
{
class PriorityList;

class HOST_API ObjectData : public NodeData
{
public:
    virtual Bool AddToExecution(BaseObject* op, PriorityList* list);
    virtual EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                                    EXECUTIONFLAGS flags);
    virtual BaseObject* GetVirtualObjects(BaseObject* op, const HierarchyHelp* hh);
};

// Registers an object plug-in: its description resource first (when named), then the plug-in.
Bool RegisterObjectPlugin(Int32 id, const maxon::String& str, Int32 info, DataAllocator* g,
                          const maxon::String& description, BaseBitmap* icon, Int32 disklevel);
} // namespace cinema
