// Documents: their objects and materials, and the passes a document runs (execution, then cache builds).
#include "nodes.h"

#include <algorithm>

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

Bool BaseDocument::ExecutePasses(BaseThread* bt, Bool, Bool expressions, Bool caches, BUILDFLAGS)
{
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
            BaseObject* result = data->GetVirtualObjects(op, &hh);
            HostNodeAccess::SetCache(op, result, this);
        });
    }
    return true;
}

void PriorityList::Add(BaseList2D* node, Int32 priority, EXECUTIONFLAGS)
{
    if (node != nullptr)
        _entries.push_back({node, priority});
}
} // namespace cinema
