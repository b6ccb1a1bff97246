// Plug-in node classes, descriptions and registration.
#pragma once

#include "c4d_baselist.h"
#include "c4d_general.h"
#include "c4d_hyperfile.h"

#include <vector>

namespace cinema
{
class Description;
class BaseBitmap;
class AliasTrans;

enum class COPYFLAGS : Int32
{
    NONE = 0,
};

enum class DESCFLAGS_DESC : Int32
{
    NONE = 0,
    RESOURCELOADED = 1,
    LOADED = 2,
};
inline DESCFLAGS_DESC operator|(DESCFLAGS_DESC a, DESCFLAGS_DESC b)
{
    return DESCFLAGS_DESC(Int32(a) | Int32(b));
}
inline DESCFLAGS_DESC& operator|=(DESCFLAGS_DESC& a, DESCFLAGS_DESC b)
{
    return a = a | b;
}
enum class DESCFLAGS_ENABLE : Int32
{
    NONE = 0,
};

// Description settings: the keys of a parameter's settings container.
enum : Int32
{
    DESC_NAME = 1,
    DESC_SHORT_NAME = 2,
    DESC_VERSION = 3,
    DESC_CHILDREN = 4,
    DESC_MIN = 5,
    DESC_MAX = 6,
    DESC_MINEX = 7,
    DESC_MAXEX = 8,
    DESC_STEP = 9,
    DESC_ANIMATE = 10,
    DESC_ASKOBJECT = 11,
    DESC_UNIT = 12,
    DESC_PARENTGROUP = 13,
    DESC_CYCLE = 14,
    DESC_HIDE = 15,
    DESC_DEFAULT = 16,
    DESC_ACCEPT = 17,
    DESC_SEPARATORLINE = 18,
    DESC_REFUSE = 19,
    DESC_PARENTID = 20,
    DESC_CUSTOMGUI = 21,
    DESC_COLUMNS = 22,
    DESC_LAYOUTGROUP = 23,
    DESC_REMOVEABLE = 24,
    DESC_GUIOPEN = 25,
    DESC_EDITABLE = 26,
    DESC_MINSLIDER = 27,
    DESC_MAXSLIDER = 28,
    DESC_GROUPSCALEV = 29,
    DESC_SCALEH = 30,
    DESC_ANIMATE_OFF = 0,
    DESC_ANIMATE_ON = 1,
    DESC_ANIMATE_MIX = 2,
    DESC_UNIT_FLOAT = 0x66726561,   // 'frea'
    DESC_UNIT_PERCENT = 0x7063656e, // 'pcen'
    DESC_UNIT_METER = 0x666d6574,   // 'fmet'
    CUSTOMGUI_LINKBOX = 1009415,
    CUSTOMGUI_REALSLIDER = 1000489,
    CUSTOMGUI_STRING = 130,
    CUSTOMGUI_BOOL = 400006001,
};

// The settings container a parameter of the data type starts from.
HOST_API BaseContainer GetCustomDataTypeDefault(Int32 type);

// A description as the attribute manager builds it: parameters with their settings, each under a parent.
class HOST_API Description
{
public:
    struct Entry
    {
        DescID id;
        BaseContainer settings;
        DescID parent;
    };

    // Copies the registered static description of the node type into this one.
    Bool LoadDescription(Int32 type);
    // The one parameter the host asks for, or nullptr when the whole description is built.
    const DescID* GetSingleDescID() const { return _hasSingle ? &_single : nullptr; }
    Bool SetParameter(const DescID& id, const BaseContainer& settings, const DescID& parent);

    // Host side.
    void SetSingleDescID(const DescID& id)
    {
        _single = id;
        _hasSingle = true;
    }
    const std::vector<Entry>& GetEntries() const { return _entries; }
    const Entry* Find(Int32 id) const;

private:
    std::vector<Entry> _entries;
    DescID _single;
    Bool _hasSingle = false;
};

// Base of the data behind a plug-in node; the host calls these.
class HOST_API NodeData
{
public:
    virtual ~NodeData();
    virtual Bool Init(GeListNode* node, Bool isCloneInit);
    virtual void Free(GeListNode* node);
    virtual Bool Read(GeListNode* node, HyperFile* hf, Int32 level);
    virtual Bool Write(const GeListNode* node, HyperFile* hf) const;
    virtual Bool CopyTo(NodeData* dest, const GeListNode* snode, GeListNode* dnode, COPYFLAGS flags,
                        AliasTrans* trn) const;
    virtual Bool Message(GeListNode* node, Int32 type, void* data);
    virtual Bool GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags);
    virtual Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_ENABLE flags,
                              const BaseContainer* itemDescription);
};

class HOST_API ObjectData : public NodeData
{
public:
    virtual Bool AddToExecution(BaseObject* op, PriorityList* list);
    virtual EXECUTIONRESULT Execute(BaseObject* op, BaseDocument* doc, BaseThread* bt, Int32 priority,
                                    EXECUTIONFLAGS flags);
    virtual BaseObject* GetVirtualObjects(BaseObject* op, const HierarchyHelp* hh);
};

using DataAllocator = NodeData*();

// Object plug-in info flags.
enum : Int32
{
    OBJECT_MODIFIER = 1,
    OBJECT_HIERARCHYMODIFIER = 2,
    OBJECT_GENERATOR = 4,
    OBJECT_INPUT = 8,
    OBJECT_USECACHECOLOR = 1024,
    OBJECT_CALL_ADDEXECUTION = 32768,
};

constexpr Int32 API_VERSION = 2026000;

// What a module hands the host for one object plug-in.
struct ObjectPluginRecord
{
    Int32 id = 0;
    String name;
    Int32 info = 0;
    DataAllocator* allocator = nullptr;
    String description;
    BaseBitmap* icon = nullptr; // the host keeps its own copy
    Int32 diskLevel = 0;
    Int32 apiVersion = 0;
};

// Host side of registration.
HOST_API Bool RegisterDescription(Int32 id, const String& name, const GeResource* resource);
HOST_API Bool GeRegisterObjectPlugin(const ObjectPluginRecord& record);

// Registers an object plug-in: its description first (when named), then the plug-in record.
Bool RegisterObjectPlugin(Int32 id, const String& name, Int32 info, DataAllocator* allocator,
                          const String& description, BaseBitmap* icon, Int32 diskLevel);
} // namespace cinema
