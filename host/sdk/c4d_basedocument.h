// Documents and the execution pass.
#pragma once

#include "c4d_basematerial.h"
#include "c4d_baseobject.h"

#include <vector>

namespace cinema
{
class HOST_API BaseDocument : public BaseList2D
{
public:
    ~BaseDocument() override;
    static BaseDocument* Alloc();
    static void Free(BaseDocument*& doc);

    // Inserts op under parent (top level when nullptr) after pred (first when nullptr).
    void InsertObject(BaseObject* op, BaseObject* parent, BaseObject* pred, Bool checkNames = false,
                      Bool sendNotification = true);
    BaseObject* GetFirstObject() const { return _firstObject; }
    // Inserts mat after pred (first when nullptr).
    void InsertMaterial(BaseMaterial* mat, BaseMaterial* pred = nullptr, Bool checkNames = false);
    BaseMaterial* GetFirstMaterial() const { return _firstMaterial; }
    BaseMaterial* SearchMaterial(const String& name) const;

    // The folder the document was saved to or opened from, and its file name; empty for a new document.
    Filename GetDocumentPath() const { return _path; }
    Filename GetDocumentName() const { return _name; }
    // Records an undo step for data before it changes.
    Bool AddUndo(UNDOTYPE type, void* data, Bool allowFromThread = false);

    // The execution pass (plug-ins that asked for it, by priority) and then the cache builds of generators.
    Bool ExecutePasses(BaseThread* bt, Bool animation, Bool expressions, Bool caches, BUILDFLAGS flags);

private:
    friend class HostNodeAccess;
    BaseDocument();
    BaseObject* _firstObject = nullptr;
    BaseMaterial* _firstMaterial = nullptr;
    Filename _path, _name;
};

class HOST_API PriorityList
{
public:
    void Add(BaseList2D* node, Int32 priority, EXECUTIONFLAGS flags);

private:
    friend class HostNodeAccess;
    struct Entry
    {
        BaseList2D* node;
        Int32 priority;
    };
    std::vector<Entry> _entries;
};
} // namespace cinema
