// Nodes of a scene: objects, tags, materials, documents, tracks, and what the host hands a generator.
#pragma once

#include "c4d_basecontainer.h"

#include <vector>

namespace cinema
{
class NodeData;
class BaseObject;
class BaseTag;
class BaseDocument;
class BaseMaterial;
class CTrack;
class HyperFile;
class HierarchyHelp;

// Node types.
enum : Int32
{
    Ospline = 5101,
    Osweep = 5118,
    Onull = 5140,
    Osphere = 5160,
    Tpoint = 5600,
    Tphong = 5612,
    Ttexture = 5616,
    Ttangent = 5617,
    Mbase = 5702,
    Mmaterial = 5703,
    CTbase = 5350,
};

// Messages to nodes.
enum : Int32
{
    MSG_UPDATE = 5,
    MSG_CHANGE = 7,
    MSG_DESCRIPTION_POSTSETPARAMETER = 17,
    MSG_DESCRIPTION_COMMAND = 18,
    MSG_DOCUMENTINFO = 1001078,
    MSG_DOCUMENTINFO_TYPE_LOAD = 1001,
    MSG_DOCUMENTINFO_TYPE_MERGE = 1002,
};

// MSG_DESCRIPTION_COMMAND: a button was pressed.
struct DescriptionCommand
{
    DescID _descId;
};

// MSG_DESCRIPTION_POSTSETPARAMETER: the user has set a parameter.
struct DescriptionPostSetValue
{
    const DescID* descid = nullptr;
};

// MSG_DOCUMENTINFO: something happened to the document that holds the node.
struct DocumentInfoData
{
    Int32 type = 0;
    BaseDocument* doc = nullptr;
};

// Parameters of host objects and tags used by generators.
enum : Int32
{
    PRIM_SPHERE_RAD = 1110,
    PRIM_SPHERE_SUB = 1111,
    SPLINEOBJECT_INTERPOLATION = 1001,
    SPLINEOBJECT_CLOSED = 1002,
    SPLINEOBJECT_SUB = 1003,
    SPLINEOBJECT_INTERPOLATION_NONE = 0,
    SPLINEOBJECT_INTERPOLATION_NATURAL = 1,
    SPLINEOBJECT_INTERPOLATION_UNIFORM = 2,
    SWEEPOBJECT_STARTCAP = 2999, // caps of a sweep, as the host numbers them
    SWEEPOBJECT_ENDCAP = 3000,
    TEXTURETAG_OFFSETX = 1000,
    TEXTURETAG_OFFSETY = 1001,
    TEXTURETAG_PROJECTION = 1004,
    TEXTURETAG_MATERIAL = 1010,
    TEXTURETAG_TILESX = 1014,
    TEXTURETAG_TILESY = 1015,
    TEXTURETAG_PROJECTION_SPHERICAL = 0,
    TEXTURETAG_PROJECTION_FLAT = 2,
    TEXTURETAG_PROJECTION_CUBIC = 3,
    TEXTURETAG_PROJECTION_UVW = 6,
    MATERIAL_COLOR_COLOR = 2000,
    ID_BASEOBJECT_USECOLOR_OFF = 0,
    ID_BASEOBJECT_USECOLOR_AUTOMATIC = 1,
    ID_BASEOBJECT_USECOLOR_ALWAYS = 2,
};

enum class SPLINETYPE : Int32
{
    LINEAR = 0,
    CUBIC = 1,
    AKIMA = 2,
    BSPLINE = 3,
    BEZIER = 4,
};

enum class DESCFLAGS_SET : Int32
{
    NONE = 0,
    USERINTERACTION = 2,
};
enum class DESCFLAGS_GET : Int32
{
    NONE = 0,
};

struct ObjectColorProperties
{
    Vector color;
    Int32 usecolor = 0;
    Bool xray = false;
};

// Any node of a list: a parent, children and siblings, a type and a message entry.
class HOST_API GeListNode
{
public:
    GeListNode(const GeListNode&) = delete;
    GeListNode& operator=(const GeListNode&) = delete;
    virtual ~GeListNode();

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
    void SetName(const String& name, Bool setDirty = true);

    BaseContainer* GetDataInstance() { return &_data; }
    const BaseContainer* GetDataInstance() const { return &_data; }
    BaseContainer GetData() const { return _data; }
    void SetData(const BaseContainer& bc) { _data = bc; }

    Bool SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET flags = DESCFLAGS_SET::NONE);
    Bool GetParameter(const DescID& id, GeData& value, DESCFLAGS_GET flags = DESCFLAGS_GET::NONE) const;

    void SetDirty(DIRTYFLAGS flags);
    UInt32 GetDirty(DIRTYFLAGS flags) const;

    // Animation tracks, each of one parameter.
    CTrack* FindCTrack(const DescID& id) const;
    CTrack* GetFirstCTrack() const;
    void InsertTrackSorted(CTrack* track);

    // True when the node is of the type, or a kind of it (Mbase: any material).
    Bool IsInstanceOf(Int32 type) const;

    // The identity by which links find this node, kept through save and open.
    Int64 GetMarker() const { return _marker; }
    void SetMarker(Int64 marker);

protected:
    explicit BaseList2D(Int32 type);

private:
    friend class CTrack;
    String _name;
    BaseContainer _data;
    UInt32 _dirtyData = 0;
    UInt32 _dirtyMatrix = 0;
    Int64 _marker = 0;
    std::vector<CTrack*> _tracks;
};

// An animation track of one parameter.
class HOST_API CTrack : public BaseList2D
{
public:
    static CTrack* Alloc(BaseList2D* owner, const DescID& id);
    static void Free(CTrack*& track);
    const DescID& GetDescriptionID() const { return _id; }
    BaseList2D* GetOwner() const { return _owner; }
    // Detaches the track from its node.
    void Remove();

private:
    friend class BaseList2D;
    CTrack(BaseList2D* owner, const DescID& id) : BaseList2D(CTbase), _owner(owner), _id(id) {}
    BaseList2D* _owner;
    DescID _id;
};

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
    // The material when it still exists and is in doc (any document when doc is nullptr).
    BaseMaterial* GetMaterial(const BaseDocument* doc = nullptr) const;

private:
    friend class BaseTag;
    TextureTag() : BaseTag(Ttexture) {}
    Int64 _material = 0;
};

class HOST_API BaseMaterial : public BaseList2D
{
public:
    static BaseMaterial* Alloc(Int32 type = Mmaterial);
    static void Free(BaseMaterial*& mat);
    BaseMaterial* GetNext() const { return static_cast<BaseMaterial*>(GeListNode::GetNext()); }

private:
    explicit BaseMaterial(Int32 type) : BaseList2D(type) {}
};

class HOST_API BaseObject : public BaseList2D
{
public:
    ~BaseObject() override;
    // A host object of the type, or an instance of a registered object plug-in (allocator, then Init).
    static BaseObject* Alloc(Int32 type);
    // Frees the object with its children, tags and cache; it must be in no hierarchy or is removed first.
    static void Free(BaseObject*& op);

    BaseObject* GetUp() const { return static_cast<BaseObject*>(GeListNode::GetUp()); }
    BaseObject* GetDown() const { return static_cast<BaseObject*>(GeListNode::GetDown()); }
    BaseObject* GetNext() const { return static_cast<BaseObject*>(GeListNode::GetNext()); }
    BaseObject* GetPred() const { return static_cast<BaseObject*>(GeListNode::GetPred()); }

    Vector GetRelPos() const { return _position; }
    void SetRelPos(const Vector& pos);

    // Makes a tag and inserts it after pred, or first when pred is nullptr.
    BaseTag* MakeTag(Int32 type, BaseTag* pred = nullptr);
    void InsertTag(BaseTag* tag, BaseTag* pred = nullptr);
    BaseTag* GetFirstTag() const { return _firstTag; }
    BaseTag* GetTag(Int32 type, Int32 nr = 0) const;
    Int32 GetTagCount() const;

    void SetColorProperties(const ObjectColorProperties* props);
    void GetColorProperties(ObjectColorProperties* props) const;
    Bool HasColorProperties() const { return _hasColor; }

    // Generator support: true when the cache must be built (there is none, or it was invalidated).
    Bool CheckCache(const HierarchyHelp* hh) const;
    // True when the data changed since the last cache build.
    Bool IsDirty(DIRTYFLAGS flags) const;
    BaseObject* GetCache(const HierarchyHelp* hh = nullptr) const { (void)hh; return _cache; }

    // Object plug-in info flags it was registered with (0 for host objects).
    Int32 GetInfo() const { return _info; }

protected:
    explicit BaseObject(Int32 type) : BaseList2D(type) {}

private:
    friend class HostNodeAccess;
    friend class BaseTag;
    Vector _position;
    BaseTag* _firstTag = nullptr;
    ObjectColorProperties _color;
    Bool _hasColor = false;
    BaseObject* _cache = nullptr;
    UInt32 _cacheDirty = 0xffffffffu; // data dirty count the cache was built at
    Bool _cacheInvalid = true;
    Int32 _info = 0;
};

// A spline: its points and tangents live in the data of its point and tangent tags.
class HOST_API SplineObject : public BaseObject
{
public:
    static SplineObject* Alloc(Int32 pointCount, SPLINETYPE type);
    Int32 GetPointCount() const { return Int32(_points.size()); }
    SPLINETYPE GetSplineType() const { return _splineType; }
    Vector* GetPointW() { return _hasPoints ? _points.data() : nullptr; }
    const Vector* GetPointR() const { return _hasPoints ? _points.data() : nullptr; }
    Tangent* GetTangentW() { return _hasTangents ? _tangents.data() : nullptr; }
    const Tangent* GetTangentR() const { return _hasTangents ? _tangents.data() : nullptr; }

private:
    explicit SplineObject(SPLINETYPE type) : BaseObject(Ospline), _splineType(type) {}
    SPLINETYPE _splineType;
    std::vector<Vector> _points;
    std::vector<Tangent> _tangents;
    Bool _hasPoints = false;
    Bool _hasTangents = false;
};

class HOST_API BaseThread
{
public:
    Bool TestBreak() const { return false; }
};

// What the host hands a generator's cache build.
class HOST_API HierarchyHelp
{
public:
    HierarchyHelp(BaseDocument* doc, Float lod, BaseThread* thread) : _doc(doc), _lod(lod), _thread(thread) {}
    BaseDocument* GetDocument() const { return _doc; }
    Float GetLOD() const { return _lod; }
    BaseThread* GetThread() const { return _thread; }

private:
    BaseDocument* _doc;
    Float _lod;
    BaseThread* _thread;
};

// A primitive object of the type built from the container's parameters (spheres: PRIM_SPHERE_RAD, _SUB).
HOST_API BaseObject* GeneratePrimitive(BaseDocument* doc, Int32 type, const BaseContainer& bc, Float lod,
                                       Bool isoparm, BaseThread* bt);

enum class BUILDFLAGS : Int32
{
    NONE = 0,
};

class HOST_API BaseDocument : public BaseList2D
{
public:
    ~BaseDocument() override;
    static BaseDocument* Alloc();
    static void Free(BaseDocument*& doc);

    // Inserts op under parent (top level when nullptr) after pred (first when nullptr).
    void InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred = nullptr);
    BaseObject* GetFirstObject() const { return _firstObject; }
    void InsertMaterial(BaseMaterial* mat);
    BaseMaterial* GetFirstMaterial() const { return _firstMaterial; }
    BaseMaterial* SearchMaterial(const String& name) const;

    // The execution pass (plug-ins that asked for it, by priority) and then the cache builds of generators.
    Bool ExecutePasses(BaseThread* bt, Bool animation, Bool expressions, Bool caches, BUILDFLAGS flags);

private:
    friend class HostNodeAccess;
    BaseDocument();
    BaseObject* _firstObject = nullptr;
    BaseMaterial* _firstMaterial = nullptr;
};

// Nodes enter the execution pass here from their AddToExecution.
enum : Int32
{
    EXECUTIONPRIORITY_INITIAL = 1000,
    EXECUTIONPRIORITY_ANIMATION = 2000,
    EXECUTIONPRIORITY_EXPRESSION = 3000,
    EXECUTIONPRIORITY_DYNAMICS = 4000,
    EXECUTIONPRIORITY_GENERATOR = 5000,
};
enum class EXECUTIONFLAGS : Int32
{
    NONE = 0,
};
enum class EXECUTIONRESULT : Int32
{
    OK = 0,
    USERBREAK = 1,
    OUTOFMEMORY = 2,
};

class HOST_API PriorityList
{
public:
    void Add(GeListNode* node, Int32 priority, EXECUTIONFLAGS flags);
    struct Entry
    {
        GeListNode* node;
        Int32 priority;
    };
    const std::vector<Entry>& GetEntries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};
} // namespace cinema
