// Runtime-internal helpers shared by the runtime's units.
#pragma once

#include "c4d.h"
#include "host.h"

#include <vector>

namespace host
{
// The live node with this marker, or nullptr.
BaseList2D* FindNodeByMarker(Int64 marker);
bool IsInstanceOf(const BaseList2D* node, Int32 type);

// Every node of the document that hears scene-wide messages: objects (depth first) each with its tags, then the
// materials. Gathered first, so a caller may change the tree while it goes through them.
std::vector<BaseList2D*> DocumentNodes(BaseDocument* doc);

// Calls f on op, its following siblings and all their children, depth first.
template <typename F>
void ForEachObject(BaseObject* op, F&& f)
{
    for (; op != nullptr; op = op->GetNext())
    {
        f(op);
        ForEachObject(op->GetDown(), f);
    }
}
}

namespace cinema
{
// The runtime's access to node internals the public interface does not offer.
class HostNodeAccess
{
public:
    static void SetNodeData(GeListNode* node, NodeData* data) { node->_nodeData = data; }
    static void SetDocument(GeListNode* node, BaseDocument* doc) { node->_document = doc; }
    static BaseDocument* TopDocument(const GeListNode* node) { return node->_document; }
    static void SetInfo(BaseObject* op, Int32 info) { op->_info = info; }
    static void InvalidateCache(BaseObject* op) { op->_cacheInvalid = true; }
    // Takes over a freshly built cache (the old one is freed when it differs) and marks it current.
    static void SetCache(BaseObject* op, BaseObject* cache, BaseDocument* doc);
    static BaseObject*& FirstObject(BaseDocument* doc) { return doc->_firstObject; }
    static BaseMaterial*& FirstMaterial(BaseDocument* doc) { return doc->_firstMaterial; }
    // The folder and name a document was saved to or opened from.
    static void SetDocumentFile(BaseDocument* doc, const Filename& file)
    {
        doc->_path = file.GetDirectory();
        doc->_name = file.GetFile();
    }
    static void UnlinkTopLevel(GeListNode* node);
    static Int64 Marker(const BaseList2D* node) { return node->GetMarker(); }
    static void SetMarker(BaseList2D* node, Int64 marker) { node->SetMarker(marker); }
    static Int64 MaterialMarker(const TextureTag* tag) { return tag->_material; }
    static Bool HasColor(const BaseObject* op) { return op->_hasColor; }
    static const std::vector<PriorityList::Entry>& Entries(const PriorityList& list) { return list._entries; }
};
} // namespace cinema
