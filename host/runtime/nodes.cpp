// Scene nodes: the links between nodes (markers), the lists every node sits in, and named nodes with their
// containers, dirty counts and animation tracks. Objects, tags and materials are in objects.cpp, documents in
// documents.cpp.
#include "nodes.h"

#include "markers.h"

#include <algorithm>
#include <cmath>

namespace host
{
namespace
{
MarkerTable& Markers()
{
    // A function-local static, built on its first use, so it exists before the first node is
    // constructed.
    static MarkerTable markers;
    return markers;
}
} // namespace

BaseList2D* FindNodeByMarker(Int64 marker)
{
    return Markers().Find(marker);
}

BaseList2D* ResolveLink(Int64 marker, const BaseDocument* doc)
{
    // Marker 0 means no link: Enter starts at 1 and SetMarker refuses 0, so 0 is never looked up.
    BaseList2D* node = marker != 0 ? FindNodeByMarker(marker) : nullptr;
    // With a document given, a node in another document or in none counts as unresolved; with a
    // null document any live node answers.
    if (node == nullptr || (doc != nullptr && node->GetDocument() != doc))
        return nullptr;
    return node;
}

std::vector<BaseList2D*> DocumentNodes(BaseDocument* doc)
{
    std::vector<BaseList2D*> nodes;
    // Order: objects depth first, each followed by its tags, then the top-level materials.
    ForEachObject(doc->GetFirstObject(), [&](BaseObject* op) {
        nodes.push_back(op);
        for (BaseTag* tag = op->GetFirstTag(); tag != nullptr; tag = tag->GetNext())
            nodes.push_back(tag);
    });
    for (BaseMaterial* mat = doc->GetFirstMaterial(); mat != nullptr; mat = mat->GetNext())
        nodes.push_back(mat);
    return nodes;
}

bool IsInstanceOf(const BaseList2D* node, Int32 type)
{
    if (node->GetType() == type)
        return true;
    // Any material answers to Mbase whatever its own type; every other type must match exactly.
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
    // Remove moves _down to the next sibling, so the loop ends once the list is empty; objects go
    // through BaseObject::Free, which also frees their children, tags and node data.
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
    // Only a node at the top of a document carries _document; nodes under a parent reach it
    // through their root.
    BaseDocument* doc = node->_document;
    if (doc == nullptr)
        return;
    // A node heading the object or material list hands that place to its next sibling; a node
    // elsewhere only needs the sibling links that Remove fixes.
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
    // A first child passes _down to its next sibling and a last child passes _downLast to its
    // predecessor; the only child clears both.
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
    // The node leaves its old list, then becomes the first child: the old first child follows it,
    // and if the parent had none it is also the last.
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
    // Read after Remove, so a node that was itself the last child is not taken as its own anchor.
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
    // A node in a document's top list carries the document; one placed among children carries none
    // and finds it through its root.
    _document = node->_up == nullptr ? node->_document : nullptr;
    _next = node;
    _pred = node->_pred;
    if (_pred != nullptr)
        _pred->_next = this;
    else if (_up != nullptr)
        _up->_down = this;
    else if (_document != nullptr)
    {
        // A top-level node with no predecessor becomes the head of whichever document list node
        // headed before.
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
    // The new node always has a predecessor, so no list head changes; only the parent's last-child
    // pointer may move.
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
    host::NodeMessages::Record(this, type); // of any node: generated objects hear their updates too
    // Without node data every message answers true.
    if (_nodeData != nullptr)
        return _nodeData->Message(this, type, data);
    return true;
}

BaseDocument* GeListNode::GetDocument() const
{
    // Tags and tracks sit in no node tree: they take the document of the object or node that owns
    // them, or none when unowned.
    if (auto* tag = dynamic_cast<const BaseTag*>(this))
        return tag->GetObject() != nullptr ? tag->GetObject()->GetDocument() : nullptr;
    if (auto* track = dynamic_cast<const CTrack*>(this))
        return track->GetOwner() != nullptr ? track->GetOwner()->GetDocument() : nullptr;
    if (auto* doc = dynamic_cast<const BaseDocument*>(this))
        return const_cast<BaseDocument*>(doc);
    const GeListNode* n = this;
    // Other nodes climb to their root and read only its _document, so a child of a detached tree
    // answers null.
    while (n->_up != nullptr)
        n = n->_up;
    return n->_document;
}

// ---- BaseList2D

BaseList2D::BaseList2D(Int32 type) : GeListNode(type), _marker(host::Markers().Enter(this)) {}

BaseList2D::~BaseList2D()
{
    for (CTrack* t : _tracks)
    {
        // With _owner cleared, CTrack::Remove returns at once, so _tracks is not changed while
        // this loop walks it.
        t->_owner = nullptr;
        delete t;
    }
    // The marker is released; a page left with no node is freed.
    host::Markers().Erase(_marker);
}

void BaseList2D::SetMarker(Int64 marker)
{
    if (marker == 0 || marker == _marker)
        return;
    // Example: this node holds 7 and asks for 5, which node B holds. 7 is erased, B is entered
    // under a fresh marker, and Adopt then clears the paged slot for 5 that B still filled and
    // maps 5 to this node.
    host::Markers().Erase(_marker);
    // A node that held the marker before keeps working under a new one.
    if (BaseList2D* other = host::FindNodeByMarker(marker))
        other->_marker = host::Markers().Enter(other);
    _marker = marker;
    host::Markers().Adopt(marker, this);
}

Bool BaseList2D::IsInstanceOf(Int32 type) const
{
    return host::IsInstanceOf(this, type);
}

void BaseList2D::SetName(const maxon::String& name, Bool setDirty)
{
    _name = name;
    // A name change counts as a data change only when setDirty asks for it.
    if (setDirty)
        ++_dirtyData;
}

namespace
{
// A texture tag's tiles are no stored values: the tag keeps the length of one tile (1 / tiles) and converts
// in SetParameter and GetParameter. The other id of each pair, or 0.
Int32 TileLengthId(const BaseList2D* node, Int32 id)
{
    if (node->GetType() != Ttexture)
        return 0;
    // Only a texture tag's two tile ids map: TILESX to LENGTHX, TILESY to LENGTHY.
    return id == TEXTURETAG_TILESX ? TEXTURETAG_LENGTHX : id == TEXTURETAG_TILESY ? TEXTURETAG_LENGTHY : 0;
}
} // namespace

Bool BaseList2D::SetParameter(const DescID& id, const GeData& value, DESCFLAGS_SET flags)
{
    // Only the first level of the id is used as the container id; deeper levels are ignored.
    if (id.GetDepth() < 1)
        return false;
    if (const Int32 lengthId = TileLengthId(this, id[0].id))
    {
        // Example: 4 tiles stores a length of 0.25. With 0 or non-finite tiles nothing is stored
        // and no post-set message is sent.
        const Float tiles = value.GetFloat();
        if (tiles == 0.0 || !std::isfinite(tiles))
            return false; // no tile length answers it
        _data.SetFloat(lengthId, 1.0 / tiles);
    }
    else
        _data.SetData(id[0].id, value);
    // Whoever sets a parameter, the node hears of it afterwards.
    DescriptionPostSetValue post;
    post.descid = &id;
    post.flags = flags;
    // Sent after the store, so the node's handler reads the new value; its answer does not change
    // the result.
    Message(MSG_DESCRIPTION_POSTSETPARAMETER, &post);
    return true;
}

Bool BaseList2D::GetParameter(const DescID& id, GeData& value, DESCFLAGS_GET) const
{
    if (id.GetDepth() < 1)
        return false;
    if (const Int32 lengthId = TileLengthId(this, id[0].id))
    {
        // A missing length counts as 1.0, one tile; a stored length of 0 reads back as 0 tiles.
        const Float length = _data.GetFloat(lengthId, 1.0);
        value = GeData(length != 0.0 ? 1.0 / length : 0.0);
        return true;
    }
    // Any id with depth answers true, stored or not.
    value = _data.GetData(id[0].id);
    return true;
}

void BaseList2D::SetDirty(DIRTYFLAGS flags)
{
    // The flag is compared whole, so a combined value counts toward neither counter.
    if (flags == DIRTYFLAGS::DATA)
        ++_dirtyData;
    else if (flags == DIRTYFLAGS::MATRIX)
        ++_dirtyMatrix;
}

UInt32 BaseList2D::GetDirty(DIRTYFLAGS flags) const
{
    // A change of the node's own container counts as a change of its data.
    return flags == DIRTYFLAGS::MATRIX ? _dirtyMatrix : _dirtyData + _data.GetDirty();
}

const CTrack* BaseList2D::FindCTrack(const DescID& id) const
{
    // A track belongs to its parameter's full id: the host finds it by every level's id and type, and a type
    // of 0 asked for is no wildcard here, unlike the comparison of two ids.
    auto same = [](const DescID& a, const DescID& b) {
        if (a.GetDepth() != b.GetDepth())
            return false;
        for (Int32 i = 0; i < a.GetDepth(); ++i)
            if (a[i].id != b[i].id || a[i].dtype != b[i].dtype || a[i].creator != b[i].creator)
                return false;
        return true;
    };
    // Tracks are searched in _tracks order; the first match wins.
    for (CTrack* t : _tracks)
        if (same(t->GetDescriptionID(), id))
            return t;
    return nullptr;
}

const CTrack* BaseList2D::GetFirstCTrack() const
{
    return _tracks.empty() ? nullptr : _tracks.front();
}

void BaseList2D::InsertTrackSorted(CTrack* track)
{
    if (track == nullptr)
        return;
    // The track leaves its previous owner first, so it is never in two lists; it is appended at
    // the end, and no order by id is kept.
    track->Remove();
    track->_owner = this;
    _tracks.push_back(track);
}

// ---- tracks

CTrack* CTrack::Alloc(BaseList2D* owner, const DescID& id)
{
    // Created without an owner so that InsertTrackSorted sets it; with a null owner the caller
    // keeps the track.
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
    // Every occurrence of this track is dropped from the owner's list.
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
} // namespace cinema
