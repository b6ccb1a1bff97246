// The data behind a plug-in node: what the host calls for it.
#pragma once

#include "c4d_baselist.h"
#include "c4d_file.h"
#include "lib_description.h"

namespace cinema
{
class AliasTrans;

// Behaviour the host calls for each node of a plug-in type; every virtual receives the GeListNode
// it acts for, so the data works through the node passed in.
class HOST_API NodeData
{
public:
    virtual ~NodeData();
    virtual Bool Init(GeListNode* node, Bool isCloneInit);
    virtual void Free(GeListNode* node);
    // Read must take values in the order Write put them into the HyperFile: a read of the wrong
    // type fails the stream, and every later read fails too.
    virtual Bool Read(GeListNode* node, HyperFile* hf, Int32 level);
    virtual Bool Write(const GeListNode* node, HyperFile* hf) const;
    virtual Bool CopyTo(NodeData* dest, const GeListNode* snode, GeListNode* dnode, COPYFLAGS flags,
                        AliasTrans* trn) const;
    virtual Bool Message(GeListNode* node, Int32 type, void* data);
    // The flags arrive by reference, so an override can report back through them.
    virtual Bool GetDDescription(const GeListNode* node, Description* description, DESCFLAGS_DESC& flags) const;
    virtual Bool GetDEnabling(const GeListNode* node, const DescID& id, const GeData& t_data, DESCFLAGS_ENABLE flags,
                              const BaseContainer* itemdesc) const;
};

using DataAllocator = NodeData*();
} // namespace cinema
