// Scene nodes: lists, objects, tags, materials, tracks, documents and the passes a document runs.
#include "nodes.h"

#include <algorithm>
#include <unordered_map>

namespace host
{
namespace
{
std::unordered_map<Int64, BaseList2D*>& Markers()
{
    static std::unordered_map<Int64, BaseList2D*> markers;
    return markers;
}
Int64 g_nextMarker = 1;
} // namespace

BaseList2D* FindNodeByMarker(Int64 marker)
{
    auto it = Markers().find(marker);
    return it != Markers().end() ? it->second : nullptr;
}

BaseList2D* ResolveLink(Int64 marker, const BaseDocument* doc)
{
    BaseList2D* node = marker != 0 ? FindNodeByMarker(marker) : nullptr;
    if (node == nullptr || (doc != nullptr && node->GetDocument() != doc))
        return nullptr;
    return node;
}

bool IsInstanceOf(const BaseList2D* node, Int32 type)
{
    if (node->GetType() == type)
        return true;
    return type == Mbase && dynamic_cast<const BaseMaterial*>(node) != nullptr;
}
} // namespace host

namespace cinema
{
// ---- lists

GeListNode::~GeListNode()
{
    FreeChildren();
}

void GeListNode::FreeChildren()
{
    while (_down != nullptr)
    {
        GeListNode* child = _down;
        child->Remove();
        if (auto* op = dynamic_cast<BaseObject*>(child))
            BaseObject::Free(op);
        else
            delete child;
    }
}

void HostNodeAccess::UnlinkTopLevel(GeListNode* node)
{
    BaseDocument* doc = node->_document;
    if (doc == nullptr)
        return;
    if (doc->_firstObject == node)
        doc->_firstObject = static_cast<BaseObject*>(node->_next);
    if (doc->_firstMaterial == node)
        doc->_firstMaterial = static_cast<BaseMaterial*>(node->_next);
    node->_document = nullptr;
}

void GeListNode::Remove()
{
    if (_up == nullptr)
        HostNodeAccess::UnlinkTopLevel(this);
    if (_up != nullptr && _up->_down == this)
        _up->_down = _next;
    if (_up != nullptr && _up->_downLast == this)
        _up->_downLast = _pred;
    if (_pred != nullptr)
        _pred->_next = _next;
    if (_next != nullptr)
        _next->_pred = _pred;
    _up = _next = _pred = nullptr;
}

void GeListNode::InsertUnder(GeListNode* parent)
{
    if (parent == nullptr || parent == this)
        return;
    Remove();
    _up = parent;
    _next = parent->_down;
    if (_next != nullptr)
        _next->_pred = this;
    else
        parent->_downLast = this;
    parent->_down = this;
}

void GeListNode::InsertUnderLast(GeListNode* parent)
{
    if (parent == nullptr || parent == this)
        return;
    Remove();
    GeListNode* last = parent->GetDownLast();
    if (last == nullptr)
    {
        InsertUnder(parent);
        return;
    }
    InsertAfter(last);
}

void GeListNode::InsertBefore(GeListNode* node)
{
    if (node == nullptr || node == this)
        return;
    Remove();
    _up = node->_up;
    _document = node->_up == nullptr ? node->_document : nullptr;
    _next = node;
    _pred = node->_pred;
    if (_pred != nullptr)
        _pred->_next = this;
    else if (_up != nullptr)
        _up->_down = this;
    else if (_document != nullptr)
    {
        if (HostNodeAccess::FirstObject(_document) == node)
            HostNodeAccess::FirstObject(_document) = static_cast<BaseObject*>(this);
        else if (HostNodeAccess::FirstMaterial(_document) == node)
            HostNodeAccess::FirstMaterial(_document) = static_cast<BaseMaterial*>(this);
    }
    node->_pred = this;
}

void GeListNode::InsertAfter(GeListNode* node)
{
    if (node == nullptr || node == this)
        return;
    Remove();
    _up = node->_up;
    _document = node->_up == nullptr ? node->_document : nullptr;
    _pred = node;
    _next = node->_next;
    if (_next != nullptr)
        _next->_pred = this;
    else if (_up != nullptr)
        _up->_downLast = this;
    node->_next = this;
}

Bool GeListNode::Message(Int32 type, void* data)
{
    // An update asks the host to build the object's cache again.
    if (type == MSG_UPDATE)
        if (auto* op = dynamic_cast<BaseObject*>(this))
            HostNodeAccess::InvalidateCache(op);
    if (_nodeData != nullptr)
        host::NodeMessages::Record(this, type);
    if (_nodeData != nullptr)
        return _nodeData->Message(this, type, data);
    return true;
}

BaseDocument* GeListNode::GetDocument() const
{
    if (auto* tag = dynamic_cast<const BaseTag*>(this))
        return tag->GetObject() != nullptr ? tag->GetObject()->GetDocument() : nullptr;
    if (auto* track = dynamic_cast<const CTrack*>(this))
        return track->GetOwner() != nullptr ? track->GetOwner()->GetDocument() : nullptr;
    if (auto* doc = dynamic_cast<const BaseDocument*>(this))
        return const_cast<BaseDocument*>(doc);
    const GeListNode* n = this;
    while (n->_up != nullptr)
        n = n->_up;
    return n->_document;
}

// ---- BaseList2D

BaseList2D::BaseList2D(Int32 type) : GeListNode(type), _marker(host::g_nextMarker++)
{
    host::Markers()[_marker] = this;
}

BaseList2D::~BaseList2D()
{
    for (CTrack* t : _tracks)
    {
        t->_owner = nullptr;
        delete t;
    }
    host::Markers().erase(_marker);
}

void BaseList2D::SetMarker(Int64 marker)
{
    if (marker == 0 || marker == _marker)
        return;
    host::Markers().erase(_marker);
    // A node that held the marker before keeps working under a new one.
    if (BaseList2D* other = host::FindNodeByMarker(marker))
    {
        other->_marker = host::g_nextMarker++;
        host::Markers()[other->_marker] = other;
    }
    _marker = marker;
    host::Markers()[_marker] = this;
    if (marker >= host::g_nextMarker)
        host::g_nextMarker = marker + 1;
}

Bool BaseList2D::IsInstanceOf(Int32 type) const
{
    return host::IsInstanceOf(this, type);
}

void BaseList2D::SetName(const String& name, Bool setDirty)
{
    _name = name;
    if (setDirty)
        ++_dirtyData;
}

Bool BaseList2D::SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET)
{
    if (id.GetDepth() < 1)
        return false;
    _data.SetData(id[0].id, value);
    return true;
}

Bool BaseList2D::GetParameter(const DescID& id, GeData& value, DESCFLAGS_GET) const
{
    if (id.GetDepth() < 1)
        return false;
    value = _data.GetData(id[0].id);
    return true;
}

void BaseList2D::SetDirty(DIRTYFLAGS flags)
{
    if (flags == DIRTYFLAGS::DATA)
        ++_dirtyData;
    else if (flags == DIRTYFLAGS::MATRIX)
        ++_dirtyMatrix;
}

UInt32 BaseList2D::GetDirty(DIRTYFLAGS flags) const
{
    return flags == DIRTYFLAGS::MATRIX ? _dirtyMatrix : _dirtyData;
}

CTrack* BaseList2D::FindCTrack(const DescID& id) const
{
    for (CTrack* t : _tracks)
        if (t->GetDescriptionID() == id)
            return t;
    return nullptr;
}

CTrack* BaseList2D::GetFirstCTrack() const
{
    return _tracks.empty() ? nullptr : _tracks.front();
}

void BaseList2D::InsertTrackSorted(CTrack* track)
{
    if (track == nullptr)
        return;
    track->Remove();
    track->_owner = this;
    _tracks.push_back(track);
}

// ---- tracks

CTrack* CTrack::Alloc(BaseList2D* owner, const DescID& id)
{
    auto* track = new CTrack(nullptr, id);
    if (owner != nullptr)
        owner->InsertTrackSorted(track);
    return track;
}

void CTrack::Remove()
{
    if (_owner == nullptr)
        return;
    auto& tracks = _owner->_tracks;
    tracks.erase(std::remove(tracks.begin(), tracks.end(), this), tracks.end());
    _owner = nullptr;
}

void CTrack::Free(CTrack*& track)
{
    if (track == nullptr)
        return;
    track->Remove();
    delete track;
    track = nullptr;
}

// ---- tags

BaseTag* BaseTag::Alloc(Int32 type)
{
    if (!host::Faults::Allow(host::AllocKind::Tag))
        return nullptr;
    if (type == Ttexture)
        return new TextureTag();
    return new BaseTag(type);
}

void BaseTag::Remove()
{
    if (_object == nullptr)
        return;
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
    return static_cast<TextureTag*>(BaseTag::Alloc(Ttexture));
}

void TextureTag::SetMaterial(BaseMaterial* mat)
{
    _material = mat != nullptr ? HostNodeAccess::Marker(mat) : 0;
}

BaseMaterial* TextureTag::GetMaterial(Bool ignoredoc) const
{
    const BaseObject* op = GetObject();
    const BaseDocument* doc = ignoredoc || op == nullptr ? nullptr : op->GetDocument();
    if (!ignoredoc && doc == nullptr)
        return nullptr;
    return host::MaterialOf(this, doc);
}

// ---- materials

BaseMaterial* BaseMaterial::Alloc(Int32 type)
{
    auto* mat = new BaseMaterial(type);
    mat->GetDataInstance()->SetVector(MATERIAL_COLOR_COLOR, Vector(0.8, 0.8, 0.8));
    return mat;
}

void BaseMaterial::Free(BaseMaterial*& mat)
{
    if (mat == nullptr)
        return;
    mat->Remove();
    delete mat;
    mat = nullptr;
}

// ---- objects

BaseObject::~BaseObject()
{
    while (_firstTag != nullptr)
    {
        BaseTag* tag = _firstTag;
        BaseTag::Free(tag);
    }
    if (_cache != nullptr)
        BaseObject::Free(_cache);
}

BaseObject* BaseObject::Alloc(Int32 type)
{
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
        if (!data->Init(op, false))
        {
            BaseObject::Free(op);
            return nullptr;
        }
        return op;
    }
    if (type == Ospline)
        return SplineObject::Alloc(0, SPLINETYPE::LINEAR);
    if (!host::Faults::Allow(host::AllocKind::Object))
        return nullptr;
    return new BaseObject(type);
}

void BaseObject::Free(BaseObject*& op)
{
    if (op == nullptr)
        return;
    op->Remove();
    op->FreeChildren();
    if (NodeData* data = op->GetNodeData())
    {
        data->Free(op);
        HostNodeAccess::SetNodeData(op, nullptr);
        data->~NodeData();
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

void BaseObject::SetColorProperties(const ObjectColorProperties* props)
{
    if (props == nullptr)
        return;
    _color = *props;
    _hasColor = true;
}

void BaseObject::GetColorProperties(ObjectColorProperties* props) const
{
    if (props != nullptr)
        *props = _color;
}

Bool BaseObject::CheckCache(const HierarchyHelp*) const
{
    return _cache == nullptr || _cacheInvalid;
}

Bool BaseObject::IsDirty(DIRTYFLAGS flags) const
{
    if (flags != DIRTYFLAGS::DATA)
        return false;
    return GetDirty(DIRTYFLAGS::DATA) != _cacheDirty;
}

void HostNodeAccess::SetCache(BaseObject* op, BaseObject* cache, BaseDocument* doc)
{
    if (cache != op->_cache)
    {
        BaseObject::Free(op->_cache);
        op->_cache = cache;
        if (cache != nullptr)
        {
            cache->Remove();
            cache->_document = doc;
        }
    }
    op->_cacheDirty = op->GetDirty(DIRTYFLAGS::DATA);
    op->_cacheInvalid = false;
}

SplineObject* SplineObject::Alloc(Int32 pointCount, SPLINETYPE type)
{
    if (pointCount < 0 || !host::Faults::Allow(host::AllocKind::Object))
        return nullptr;
    auto* spline = new SplineObject(type);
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

BaseObject* GeneratePrimitive(const BaseDocument*, Int32 type, const BaseContainer& bc, Float, Bool, BaseThread*)
{
    BaseObject* op = BaseObject::Alloc(type);
    if (op != nullptr)
        op->SetData(bc);
    return op;
}

// ---- documents

BaseDocument::BaseDocument() : BaseList2D(0) {}

BaseDocument::~BaseDocument()
{
    while (_firstObject != nullptr)
    {
        BaseObject* op = _firstObject;
        BaseObject::Free(op);
    }
    while (_firstMaterial != nullptr)
    {
        BaseMaterial* mat = _firstMaterial;
        BaseMaterial::Free(mat);
    }
}

BaseDocument* BaseDocument::Alloc()
{
    return new BaseDocument();
}

void BaseDocument::Free(BaseDocument*& doc)
{
    delete doc;
    doc = nullptr;
}

void BaseDocument::InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred)
{
    if (op == nullptr)
        return;
    if (pred != nullptr)
    {
        op->InsertAfter(pred);
        return;
    }
    if (parent != nullptr)
    {
        op->InsertUnder(parent);
        return;
    }
    op->Remove();
    if (_firstObject != nullptr)
        op->InsertBefore(_firstObject);
    else
    {
        _firstObject = op;
        HostNodeAccess::SetDocument(op, this);
    }
}

void BaseDocument::InsertMaterial(BaseMaterial* mat)
{
    if (mat == nullptr)
        return;
    mat->Remove();
    if (_firstMaterial == nullptr)
    {
        _firstMaterial = mat;
        HostNodeAccess::SetDocument(mat, this);
        return;
    }
    GeListNode* last = _firstMaterial;
    while (last->GetNext() != nullptr)
        last = last->GetNext();
    mat->InsertAfter(last);
}

BaseMaterial* BaseDocument::SearchMaterial(const String& name) const
{
    for (BaseMaterial* m = _firstMaterial; m != nullptr; m = m->GetNext())
        if (m->GetName() == name)
            return m;
    return nullptr;
}

namespace
{
template <typename F>
void ForEachObject(BaseObject* op, F&& f)
{
    for (; op != nullptr; op = op->GetNext())
    {
        f(op);
        ForEachObject(op->GetDown(), f);
    }
}
} // namespace

Bool BaseDocument::ExecutePasses(BaseThread* bt, Bool, Bool expressions, Bool caches, BUILDFLAGS)
{
    if (expressions)
    {
        PriorityList list;
        ForEachObject(_firstObject, [&](BaseObject* op) {
            auto* data = op->GetNodeData<ObjectData>();
            if (data != nullptr && (op->GetInfo() & OBJECT_CALL_ADDEXECUTION) != 0)
                data->AddToExecution(op, &list);
        });
        auto entries = HostNodeAccess::Entries(list);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.priority < b.priority; });
        for (const auto& e : entries)
            if (auto* op = dynamic_cast<BaseObject*>(e.node))
                op->GetNodeData<ObjectData>()->Execute(op, this, bt, e.priority, EXECUTIONFLAGS::NONE);
    }
    if (caches)
    {
        ForEachObject(_firstObject, [&](BaseObject* op) {
            auto* data = op->GetNodeData<ObjectData>();
            if (data == nullptr || (op->GetInfo() & OBJECT_GENERATOR) == 0)
                return;
            HierarchyHelp hh(this, 1.0, bt);
            BaseObject* result = data->GetVirtualObjects(op, &hh);
            HostNodeAccess::SetCache(op, result, this);
        });
    }
    return true;
}

void PriorityList::Add(GeListNode* node, Int32 priority, EXECUTIONFLAGS)
{
    if (node != nullptr)
        _entries.push_back({node, priority});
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
