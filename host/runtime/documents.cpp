// Documents: their objects and materials, and the passes a document runs (execution, then cache builds).
#include "nodes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cinema
{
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

void BaseDocument::InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred, Bool, Bool)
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

void BaseDocument::InsertMaterial(BaseMaterial* mat, BaseMaterial* pred, Bool)
{
    if (mat == nullptr)
        return;
    mat->Remove();
    if (pred != nullptr)
    {
        mat->InsertAfter(pred);
        return;
    }
    // Without a predecessor this host appends, so materials keep the order they were added in.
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
// What a cache build may not change: every node of the document with its dirty counts.
struct NodeState
{
    const BaseList2D* node;
    UInt32 data, matrix;
    bool operator==(const NodeState&) const = default;
};

std::vector<NodeState> DocumentState(BaseDocument* doc)
{
    std::vector<NodeState> state;
    for (const BaseList2D* n : host::DocumentNodes(doc))
        state.push_back({n, n->GetDirty(DIRTYFLAGS::DATA), n->GetDirty(DIRTYFLAGS::MATRIX)});
    return state;
}

// The host builds caches on worker threads, where the scene is read, never written: a build that changed a
// node of the document broke that rule.
void CheckUnchanged(const std::vector<NodeState>& before, const std::vector<NodeState>& after, const BaseObject* op)
{
    if (before == after)
        return;
    std::string changed = "the document's nodes";
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!(before[i] == after[i]))
        {
            changed = "'" + std::string(host::TextOf(before[i].node->GetName())) + "'";
            break;
        }
    host::HostErrors::Report("the cache build of '" + std::string(host::TextOf(op->GetName())) + "' wrote into " +
                             changed + " of its document");
}
} // namespace

Bool BaseDocument::ExecutePasses(BaseThread*, Bool, Bool expressions, Bool caches, BUILDFLAGS)
{
    // The passes run on a worker thread of the host's; the caller waits for them.
    host::OnWorkerThread([&](BaseThread* bt) {
        if (expressions)
        {
            PriorityList list;
            host::ForEachObject(_firstObject, [&](BaseObject* op) {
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
            host::ForEachObject(_firstObject, [&](BaseObject* op) {
                auto* data = op->GetNodeData<ObjectData>();
                if (data == nullptr || (op->GetInfo() & OBJECT_GENERATOR) == 0)
                    return;
                HierarchyHelp hh(this, 1.0, bt);
                const std::vector<NodeState> before = DocumentState(this);
                BaseObject* result = data->GetVirtualObjects(op, &hh);
                CheckUnchanged(before, DocumentState(this), op);
                // No result keeps no cache: the next pass builds again.
                HostNodeAccess::SetCache(op, result, this);
            });
        }
    });
    return true;
}

void PriorityList::Add(BaseList2D* node, Int32 priority, EXECUTIONFLAGS)
{
    if (node != nullptr)
        _entries.push_back({node, priority});
}
} // namespace cinema
