// Objects and what hangs on them: tags (texture tags with their material link, UVW tags), materials, splines,
// polygon objects, and the cache an object carries.
#include "nodes.h"

#include "lib_instanceobject.h"

#include <cstring>

namespace cinema
{
// ---- tags

BaseTag* BaseTag::Alloc(Int32 type)
{
    // A refused allocation returns nullptr before any type is chosen, for texture and UVW tags
    // too.
    if (!host::Faults::Allow(host::AllocKind::Tag))
        return nullptr;
    if (type == Ttexture)
        return new TextureTag();
    if (type == Tuvw)
        return new UVWTag(0);
    return new BaseTag(type);
}

void BaseTag::Remove()
{
    if (_object == nullptr)
        return;
    // The tag list has only a head pointer and no tail, so removing a tag fixes the head and its
    // neighbours.
    if (_object->_firstTag == this)
        _object->_firstTag = _nextTag;
    if (_predTag != nullptr)
        _predTag->_nextTag = _nextTag;
    if (_nextTag != nullptr)
        _nextTag->_predTag = _predTag;
    _object = nullptr;
    _nextTag = _predTag = nullptr;
}

void BaseTag::Free(BaseTag*& tag)
{
    if (tag == nullptr)
        return;
    tag->Remove();
    delete tag;
    tag = nullptr;
}

TextureTag* TextureTag::Alloc()
{
    // Alloc(Ttexture) yields a TextureTag or nullptr, so the cast holds.
    return static_cast<TextureTag*>(BaseTag::Alloc(Ttexture));
}

void TextureTag::SetMaterial(BaseMaterial* mat)
{
    // The marker is stored, not the pointer: once the material is freed its marker finds no node
    // and GetMaterial answers null.
    _material = mat != nullptr ? HostNodeAccess::Marker(mat) : 0;
}

BaseMaterial* TextureTag::GetMaterial(Bool ignoredoc) const
{
    const BaseObject* op = GetObject();
    // With ignoredoc false, the tag must sit on an object in a document and the material must be
    // in that document; with ignoredoc true any live material answers.
    const BaseDocument* doc = ignoredoc || op == nullptr ? nullptr : op->GetDocument();
    if (!ignoredoc && doc == nullptr)
        return nullptr;
    return host::MaterialOf(this, doc);
}

// Twelve floats per entry, the three coordinates of each of the points a to d, all starting at
// zero.
UVWTag::UVWTag(Int32 count) : VariableTag(Tuvw, count), _uvw(size_t(count) * 12, 0.0f) {}

UVWTag* UVWTag::Alloc(Int32 count)
{
    // A variable tag is its data: refused as the points of a polygon object are.
    if (count < 0 || !host::Faults::Allow(host::AllocKind::VariableData))
        return nullptr;
    return new UVWTag(count);
}

void UVWTag::Free(UVWTag*& bl)
{
    BaseTag* tag = bl;
    // Freed through a BaseTag pointer, then the caller's pointer is cleared.
    BaseTag::Free(tag);
    bl = nullptr;
}

ConstUVWHandle UVWTag::GetDataAddressR() const
{
    // A count of 0 gives a null handle.
    return _uvw.empty() ? nullptr : _uvw.data();
}

UVWHandle UVWTag::GetDataAddressW()
{
    return _uvw.empty() ? nullptr : _uvw.data();
}

void UVWTag::Get(ConstUVWHandle dataptr, Int32 i, UVWStruct& res)
{
    // Unchecked: the caller keeps i in range. Example: i = 2 reads floats 24 to 35.
    const Float32* f = static_cast<const Float32*>(dataptr) + size_t(i) * 12;
    res = UVWStruct(Vector(f[0], f[1], f[2]), Vector(f[3], f[4], f[5]), Vector(f[6], f[7], f[8]),
                    Vector(f[9], f[10], f[11]));
}

void UVWTag::Set(UVWHandle dataptr, Int32 i, const UVWStruct& s)
{
    Float32* f = static_cast<Float32*>(dataptr) + size_t(i) * 12;
    const Float32 values[12] = {Float32(s.a.x), Float32(s.a.y), Float32(s.a.z), Float32(s.b.x),
                                Float32(s.b.y), Float32(s.b.z), Float32(s.c.x), Float32(s.c.y),
                                Float32(s.c.z), Float32(s.d.x), Float32(s.d.y), Float32(s.d.z)};
    std::memcpy(f, values, sizeof values);
}

UVWStruct UVWTag::GetSlow(Int32 i)
{
    UVWStruct s;
    // Out of range, Get leaves the default-constructed struct and Set does nothing.
    if (i >= 0 && i < GetDataCount())
        Get(GetDataAddressR(), i, s);
    return s;
}

void UVWTag::SetSlow(Int32 i, const UVWStruct& s)
{
    if (i >= 0 && i < GetDataCount())
        Set(GetDataAddressW(), i, s);
}

// ---- materials

BaseMaterial* BaseMaterial::Alloc(Int32 type)
{
    auto* mat = new BaseMaterial(type);
    // A new material starts with a grey colour of 0.8.
    mat->GetDataInstance()->SetVector(MATERIAL_COLOR_COLOR, Vector(0.8, 0.8, 0.8));
    return mat;
}

void BaseMaterial::Free(BaseMaterial*& mat)
{
    if (mat == nullptr)
        return;
    // Remove also takes it off the head of the document's material list.
    mat->Remove();
    delete mat;
    mat = nullptr;
}

// ---- objects

BaseObject::~BaseObject()
{
    // Each Free unlinks the tag, so _firstTag advances until the list is empty.
    while (_firstTag != nullptr)
    {
        BaseTag* tag = _firstTag;
        BaseTag::Free(tag);
    }
    // The object owns its cache, and the cache goes with it.
    if (_cache != nullptr)
        BaseObject::Free(_cache);
}

BaseObject* BaseObject::Alloc(Int32 type)
{
    // A registered plug-in type takes precedence over the built-in types.
    if (const host::ObjectPlugin* plugin = host::Registry::FindObjectPlugin(type))
    {
        if (!host::Faults::Allow(host::AllocKind::Object))
            return nullptr;
        NodeData* data = plugin->record.allocator != nullptr ? plugin->record.allocator() : nullptr;
        if (data == nullptr)
            return nullptr;
        auto* op = new BaseObject(type);
        HostNodeAccess::SetNodeData(op, data);
        HostNodeAccess::SetInfo(op, plugin->record.info);
        op->SetName(plugin->record.name, false);
        // A failed Init goes through Free, which runs the plug-in's Free hook and releases its
        // node data.
        if (!data->Init(op, false))
        {
            BaseObject::Free(op);
            return nullptr;
        }
        return op;
    }
    // These built-in types check faults in their own Alloc.
    if (type == Ospline)
        return SplineObject::Alloc(0, SPLINETYPE::LINEAR);
    if (type == Opolygon)
        return PolygonObject::Alloc(0, 0);
    if (type == Oinstance)
        return InstanceObject::Alloc();
    if (!host::Faults::Allow(host::AllocKind::Object))
        return nullptr;
    return new BaseObject(type);
}

void BaseObject::Free(BaseObject*& op)
{
    if (op == nullptr)
        return;
    op->Remove();
    // Order matters: unlink, free children, run the plug-in's Free hook, then detach, destroy and
    // release the node data.
    op->FreeChildren();
    if (NodeData* data = op->GetNodeData())
    {
        data->Free(op);
        HostNodeAccess::SetNodeData(op, nullptr);
        data->~NodeData();
        // The node data's memory is returned to maxon::DefaultAllocator, so a plug-in's allocator
        // must get it there.
        maxon::DefaultAllocator::Free(data);
    }
    delete op;
    op = nullptr;
}

void BaseObject::SetRelPos(const Vector& pos)
{
    _position = pos;
    SetDirty(DIRTYFLAGS::MATRIX);
}

BaseTag* BaseObject::MakeTag(Int32 type, BaseTag* pred)
{
    BaseTag* tag = BaseTag::Alloc(type);
    if (tag != nullptr)
        InsertTag(tag, pred);
    return tag;
}

void BaseObject::InsertTag(BaseTag* tag, BaseTag* pred)
{
    if (tag == nullptr)
        return;
    tag->Remove();
    tag->_object = this;
    // A null pred, or one on another object, puts the tag first.
    if (pred == nullptr || pred->_object != this)
    {
        tag->_nextTag = _firstTag;
        if (_firstTag != nullptr)
            _firstTag->_predTag = tag;
        _firstTag = tag;
        return;
    }
    tag->_predTag = pred;
    tag->_nextTag = pred->_nextTag;
    if (pred->_nextTag != nullptr)
        pred->_nextTag->_predTag = tag;
    pred->_nextTag = tag;
}

BaseTag* BaseObject::GetTag(Int32 type, Int32 nr) const
{
    for (BaseTag* t = _firstTag; t != nullptr; t = t->GetNext())
        if (t->GetType() == type && nr-- == 0)
            return t;
    return nullptr;
}

Int32 BaseObject::GetTagCount() const
{
    Int32 n = 0;
    for (BaseTag* t = _firstTag; t != nullptr; t = t->GetNext())
        ++n;
    return n;
}

void BaseObject::SetColorProperties(ObjectColorProperties* props)
{
    if (props == nullptr)
        return;
    _color = *props;
    // Duplicate copies colour properties only once this flag is set.
    _hasColor = true;
}

void BaseObject::GetColorProperties(ObjectColorProperties* props) const
{
    if (props != nullptr)
        *props = _color;
}

Bool BaseObject::CheckCache(const HierarchyHelp*) const
{
    // A rebuild is needed when there is no cache or an update invalidated it.
    return _cache == nullptr || _cacheInvalid;
}

Bool BaseObject::IsDirty(DIRTYFLAGS flags) const
{
    // Only DATA is tracked; any other flag answers false.
    if (flags != DIRTYFLAGS::DATA)
        return false;
    // Example: the count is 5 when the cache is set; one SetParameter makes it 6, and 6 against 5
    // marks the object dirty.
    return GetDirty(DIRTYFLAGS::DATA) != _cacheDirty;
}

void HostNodeAccess::SetCache(BaseObject* op, BaseObject* cache, BaseDocument* doc)
{
    // Setting the same cache again only refreshes the counters; a different one frees the old one
    // first.
    if (cache != op->_cache)
    {
        BaseObject::Free(op->_cache);
        op->_cache = cache;
        if (cache != nullptr)
        {
            // The cache is taken out of any list and given the document directly, so its
            // GetDocument answers doc.
            cache->Remove();
            cache->_document = doc;
        }
    }
    op->_cacheDirty = op->GetDirty(DIRTYFLAGS::DATA);
    op->_cacheInvalid = false;
}

void SplineObject::Free(SplineObject*& bl)
{
    BaseObject* op = bl;
    BaseObject::Free(op);
    bl = nullptr;
}

SplineObject* SplineObject::Alloc(Int32 pointCount, SPLINETYPE type)
{
    if (pointCount < 0 || !host::Faults::Allow(host::AllocKind::Object))
        return nullptr;
    auto* spline = new SplineObject(type);
    // A refused point allocation still returns a spline, with _hasPoints left false; only a Bezier
    // spline asks for tangents.
    if (host::Faults::Allow(host::AllocKind::VariableData))
    {
        spline->_points.resize(size_t(pointCount));
        spline->_hasPoints = true;
    }
    if (type == SPLINETYPE::BEZIER && host::Faults::Allow(host::AllocKind::VariableData))
    {
        spline->_tangents.resize(size_t(pointCount));
        spline->_hasTangents = true;
    }
    return spline;
}

void PolygonObject::Free(PolygonObject*& bl)
{
    BaseObject* op = bl;
    BaseObject::Free(op);
    bl = nullptr;
}

PolygonObject* PolygonObject::Alloc(Int32 pcnt, Int32 vcnt)
{
    // A polygon object without its points or polygons is no object at all: both are had, or nothing.
    if (pcnt < 0 || vcnt < 0 || !host::Faults::Allow(host::AllocKind::Object) ||
        !host::Faults::Allow(host::AllocKind::VariableData))
        return nullptr;
    auto* op = new PolygonObject();
    // pcnt points and vcnt polygons, the polygons starting with every index 0.
    op->_points.resize(size_t(pcnt));
    op->_hasPoints = true;
    op->_polygons.resize(size_t(vcnt), CPolygon(0, 0, 0, 0));
    return op;
}
} // namespace cinema

namespace host
{
BaseMaterial* MaterialOf(const TextureTag* tag, const BaseDocument* doc)
{
    return dynamic_cast<BaseMaterial*>(ResolveLink(HostNodeAccess::MaterialMarker(tag), doc));
}

bool HasColorProperties(const BaseObject* op)
{
    return HostNodeAccess::HasColor(op);
}
} // namespace host
