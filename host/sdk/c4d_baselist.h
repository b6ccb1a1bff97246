// Nodes of a scene: any list node, and the named node with parameters, tracks and dirty counters.
#pragma once

#include "c4d_basecontainer.h"
#include "lib_description.h"
#include "maxon/utilities/resultbase.h"

#include <vector>

namespace cinema
{
class NodeData;
class BaseDocument;
class CTrack;
class DescID;

// Messages to nodes.
#define MSG_UPDATE 5
#define MSG_CHANGE 7
#define MSG_DESCRIPTION_COMMAND 18
#define MSG_DESCRIPTION_POSTSETPARAMETER 19
#define MSG_DOCUMENTINFO 1001078
#define MSG_MULTI_MARKMATERIALS (4 | (1 << 30))
#define MSG_MULTI_CLEARSUGGESTEDFOLDER 200000040

// Kinds of MSG_DOCUMENTINFO.
#define MSG_DOCUMENTINFO_TYPE_SETACTIVE 1000
#define MSG_DOCUMENTINFO_TYPE_LOAD 1001
#define MSG_DOCUMENTINFO_TYPE_MERGE 1002
#define MSG_DOCUMENTINFO_TYPE_SAVE_BEFORE 1004
#define MSG_DOCUMENTINFO_TYPE_SAVE_AFTER 1005
#define MSG_DOCUMENTINFO_TYPE_REMOVE 1008

// MSG_DESCRIPTION_POSTSETPARAMETER: the user has set a parameter.
struct DescriptionPostSetValue
{
    const DescID* descid = nullptr;
    DESCFLAGS_SET flags = DESCFLAGS_SET::NONE;
};

// MSG_DOCUMENTINFO: something happened to the document that holds the node.
struct DocumentInfoData
{
    Int32 type = 0;
    Int32 fileformat = 0;
    BaseDocument* doc = nullptr;
    Filename filename;
    BaseList2D* bl = nullptr;
    Bool gui_allowed = false; // false where no dialog may be shown (command-line and network renders)
    void* data = nullptr;
};

// The roots of every node: anything with a type and messages, and anything a link can point to.
class HOST_API C4DAtom
{
public:
    virtual ~C4DAtom() = default;

protected:
    C4DAtom() = default;
};

class HOST_API C4DAtomGoal : public C4DAtom
{
protected:
    C4DAtomGoal() = default;
};

// Any node of a list: a parent, children and siblings, a type and a message entry.
class HOST_API GeListNode : public C4DAtomGoal
{
public:
    GeListNode(const GeListNode&) = delete;
    GeListNode& operator=(const GeListNode&) = delete;
    ~GeListNode() override;

    Int32 GetType() const { return _type; }
    GeListNode* GetUp() const { return _up; }
    GeListNode* GetDown() const { return _down; }
    GeListNode* GetDownLast() const { return _downLast; }
    GeListNode* GetNext() const { return _next; }
    GeListNode* GetPred() const { return _pred; }

    void InsertUnder(GeListNode* parent);     // as first child
    void InsertUnderLast(GeListNode* parent); // as last child
    void InsertBefore(GeListNode* node);
    void InsertAfter(GeListNode* node);
    void Remove();

    // Delivers a message to the node; plug-in nodes pass it to their NodeData.
    Bool Message(Int32 type, void* data = nullptr);

    NodeData* GetNodeData() const { return _nodeData; }
    template <typename T>
    T* GetNodeData() const
    {
        return static_cast<T*>(_nodeData);
    }
    // The document that holds the node (its topmost parent's), or nullptr.
    BaseDocument* GetDocument() const;

protected:
    explicit GeListNode(Int32 type) : _type(type) {}
    void FreeChildren();

private:
    friend class HostNodeAccess;
    Int32 _type;
    GeListNode* _up = nullptr;
    GeListNode* _down = nullptr;
    GeListNode* _downLast = nullptr; // so appending a child costs the same at any count
    GeListNode* _next = nullptr;
    GeListNode* _pred = nullptr;
    NodeData* _nodeData = nullptr;
    BaseDocument* _document = nullptr; // set on top-level nodes of a document
};

// A node with a name, parameters, animation tracks and dirty counters.
class HOST_API BaseList2D : public GeListNode
{
public:
    ~BaseList2D() override;

    String GetName() const { return _name; }
    void SetName(const maxon::String& name, Bool setDirty = true);

    BaseContainer* GetDataInstance() { return &_data; }
    const BaseContainer* GetDataInstance() const { return &_data; }
    BaseContainer GetData() const { return _data; }
    void SetData(const BaseContainer& bc) { _data = bc; }

    Bool SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET flags = DESCFLAGS_SET::NONE);
    Bool GetParameter(const DescID& id, GeData& value, DESCFLAGS_GET flags = DESCFLAGS_GET::NONE) const;

    void SetDirty(DIRTYFLAGS flags);
    void SetBit(Int32 mask) { _bits |= mask; }
    Bool GetBit(Int32 mask) const { return (_bits & mask) == mask; }
    void DelBit(Int32 mask) { _bits &= ~mask; }
    UInt32 GetDirty(DIRTYFLAGS flags) const;

    // Animation tracks, each of one parameter.
    const CTrack* FindCTrack(const DescID& id) const;
    CTrack* FindCTrack(const DescID& id)
    {
        return const_cast<CTrack*>(static_cast<const BaseList2D*>(this)->FindCTrack(id));
    }
    const CTrack* GetFirstCTrack() const;
    CTrack* GetFirstCTrack() { return const_cast<CTrack*>(static_cast<const BaseList2D*>(this)->GetFirstCTrack()); }
    void InsertTrackSorted(CTrack* track);

    // True when the node is of the type, or a kind of it (Mbase: any material).
    Bool IsInstanceOf(Int32 type) const;

protected:
    explicit BaseList2D(Int32 type);

private:
    friend class CTrack;
    friend class HostNodeAccess;
    // The identity by which links find this node, kept through save and open.
    Int64 GetMarker() const { return _marker; }
    void SetMarker(Int64 marker);
    String _name;
    BaseContainer _data;
    UInt32 _dirtyData = 0;
    UInt32 _dirtyMatrix = 0;
    Int32 _bits = 0;
    Int64 _marker = 0;
    std::vector<CTrack*> _tracks;
};

class BaseMaterial;

// MSG_GETALLASSETS: the files a node uses, for Save Project with Assets and network renders.
struct HOST_API AssetData
{
    AssetData(const BaseDocument* doc, void* rs, ASSETDATA_FLAG flags) : _doc(doc), _rs(rs), _flags(flags) {}

    const BaseDocument* _doc = nullptr;
    void* _rs = nullptr; // the host's own
    ASSETDATA_FLAG _flags = ASSETDATA_FLAG::NONE;

    // Reports fn, used by bl through its parameter parameterId.
    Bool Add(const Filename& fn, BaseList2D* bl, Int32 parameterId = -1, Bool netRequestOnDemand = false);

private:
    friend class HostAssetAccess;
    struct Entry
    {
        Filename file;
        BaseList2D* owner;
        Int32 parameterId;
    };
    std::vector<Entry> _entries;
};

// MSG_MULTI_MARKMATERIALS: with no data, every node marks the materials it uses (BIT_MATMARK); with data where
// omat is set, a material is replaced by nmat.
struct HOST_API MarkMaterials
{
    MarkMaterials() { omat = nmat = nullptr; }
    BaseMaterial* omat;
    BaseMaterial* nmat;

    static Bool IsTranslation(const void* msgData)
    {
        return msgData && static_cast<const MarkMaterials*>(msgData)->omat != nullptr;
    }
    static void Mark(BaseMaterial* mat, void* msgData);
    // Marks the material linked at id in bc, or follows its replacement.
    static void HandleMaterialInContainer(GeListNode* node, Int32 id, BaseContainer* bc, void* msgData,
                                          BaseDocument* doc);
};

// The file name a node keeps after MSG_MULTI_CLEARSUGGESTEDFOLDER (the name alone, the folder gone: the file now
// lies beside the document) or MSG_RENAMETEXTURES (the new name, when it was the old one); other messages leave
// it as it is.
HOST_API maxon::Result<Filename> HandleModifyFilenameMessage(Int32 msgType, const void* msgData,
                                                             const Filename& filename, BaseList2D* undoBl);
} // namespace cinema
