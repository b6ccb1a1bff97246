// Objects, point objects (polygon objects and splines) and what the host hands a generator.
#pragma once

#include "c4d_basetag.h"
#include "c4d_thread.h"

namespace cinema
{
class HierarchyHelp;

// Editor and render visibility of an object.
#define MODE_ON 0    // shown, whatever its parents say
#define MODE_OFF 1   // hidden, whatever its parents say
#define MODE_UNDEF 2 // as its parent (shown at the top)

// A polygon of a polygon object: the indices of its points, in order around it. A triangle repeats its third
// point as the fourth (c == d).
struct CPolygon
{
    Int32 a, b, c, d;

    CPolygon() {}
    CPolygon(Int32 pa, Int32 pb, Int32 pc) : a(pa), b(pb), c(pc), d(pc) {}
    CPolygon(Int32 pa, Int32 pb, Int32 pc, Int32 pd) : a(pa), b(pb), c(pc), d(pd) {}
    Bool IsTriangle() const { return c == d; }
};

struct ObjectColorProperties
{
    Vector color;
    Int32 usecolor = 0;
    Bool xray = false;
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

    // The object's own editor and render visibility (MODE_ON, MODE_OFF, MODE_UNDEF).
    Int32 GetEditorMode() const { return _editorMode; }
    void SetEditorMode(Int32 mode);
    Int32 GetRenderMode() const { return _renderMode; }
    void SetRenderMode(Int32 mode);

    void SetColorProperties(ObjectColorProperties* prop);
    void GetColorProperties(ObjectColorProperties* props) const;

    // Generator support: true when the cache must be built (there is none, or it was invalidated).
    Bool CheckCache(const HierarchyHelp* hh) const;
    // True when the data changed since the last cache build.
    Bool IsDirty(DIRTYFLAGS flags) const;
    BaseObject* GetCache() { return _cache; }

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
    Int32 _editorMode = MODE_UNDEF;
    Int32 _renderMode = MODE_UNDEF;
    BaseObject* _cache = nullptr;
    UInt32 _cacheDirty = 0xffffffffu; // data dirty count the cache was built at
    Bool _cacheInvalid = true;
    Int32 _info = 0;
};

// An object made of points: a polygon object or a spline. The host keeps the points in the object's point tag;
// this host keeps them with the object.
class HOST_API PointObject : public BaseObject
{
public:
    const Vector* GetPointR() const { return _hasPoints ? _points.data() : nullptr; }
    Vector* GetPointW() { return _hasPoints ? _points.data() : nullptr; }
    Int32 GetPointCount() const { return Int32(_points.size()); }

protected:
    explicit PointObject(Int32 type) : BaseObject(type) {}
    std::vector<Vector> _points;
    Bool _hasPoints = false;
};

// Points and the polygons between them: what the host's primitives and generators finally are.
class HOST_API PolygonObject : public PointObject
{
public:
    // Room for pcnt points and vcnt polygons (all zero); nullptr when either cannot be had.
    static PolygonObject* Alloc(Int32 pcnt, Int32 vcnt);
    static void Free(PolygonObject*& bl);
    const CPolygon* GetPolygonR() const { return _polygons.empty() ? nullptr : _polygons.data(); }
    CPolygon* GetPolygonW() { return _polygons.empty() ? nullptr : _polygons.data(); }
    Int32 GetPolygonCount() const { return Int32(_polygons.size()); }

private:
    PolygonObject() : PointObject(Opolygon) {}
    std::vector<CPolygon> _polygons;
};

// A spline: its points and tangents live in the data of its point and tangent tags.
class HOST_API SplineObject : public PointObject
{
public:
    static SplineObject* Alloc(Int32 pointCount, SPLINETYPE type);
    static void Free(SplineObject*& bl);
    SPLINETYPE GetInterpolationType() const { return _splineType; }
    Tangent* GetTangentW() { return _hasTangents ? _tangents.data() : nullptr; }
    const Tangent* GetTangentR() const { return _hasTangents ? _tangents.data() : nullptr; }

private:
    explicit SplineObject(SPLINETYPE type) : PointObject(Ospline), _splineType(type) {}
    SPLINETYPE _splineType;
    std::vector<Tangent> _tangents;
    Bool _hasTangents = false;
};

// What the host hands a generator's cache build.
class HOST_API HierarchyHelp
{
public:
    HierarchyHelp(const BaseDocument* doc, Float lod, BaseThread* thread) : _doc(doc), _lod(lod), _thread(thread)
    {
    }
    const BaseDocument* GetDocument() const { return _doc; }
    Float GetLOD() const { return _lod; }
    BaseThread* GetThread() const { return _thread; }

private:
    const BaseDocument* _doc;
    Float _lod;
    BaseThread* _thread;
};

// The host's primitive of the type, made polygons from the container's parameters at the level of detail, with a
// UVW tag: a PolygonObject. nullptr when it cannot be made, or when the thread reports a break.
HOST_API BaseObject* GeneratePrimitive(const BaseDocument* doc, Int32 type, const BaseContainer& bc, Float lod,
                                       Bool isoparm, BaseThread* bt = nullptr);
} // namespace cinema
