// Scene files of the stand-in host: materials, then the object tree with containers and own streams.
#include "host.h"
#include "nodes.h"

using namespace cinema;

namespace host
{
namespace
{
// Written after the magic tag and compared for equality on reading, so a file with any other
// version is refused.
constexpr Int32 kSceneVersion = 1;
// Lists deeper than this fail as damaged. Every object writes a child list, even an empty one, so
// a leaf in the list at depth 64 would need a list at depth 65; objects may therefore nest 64
// levels, in lists 0 to 63.
constexpr Int32 kMaxDepth = 64;
const char* const kMagic = "tessary-scene";

// Each object goes out as type, marker, name, position, container, its plugin's disk level and its
// own data as one byte block, followed by its children written the same way. The sibling count
// comes first, and ReadObjects reads the fields back in exactly this order.
void WriteObjects(host::Stream& hf, const BaseObject* first)
{
    // The count is taken in a separate walk because it must precede the records.
    Int32 count = 0;
    for (const BaseObject* op = first; op != nullptr; op = op->GetNext())
        ++count;
    hf.WriteInt32(count);
    for (const BaseObject* op = first; op != nullptr; op = op->GetNext())
    {
        hf.WriteInt32(op->GetType());
        hf.WriteInt64(HostNodeAccess::Marker(op));
        hf.WriteString(op->GetName());
        hf.WriteVector(op->GetRelPos());
        hf.WriteContainer(op->GetData());
        const ObjectPlugin* plugin = Registry::FindObjectPlugin(op->GetType());
        // An object with no registered plugin writes level 0; the reader hands the level to the
        // node's Read.
        hf.WriteInt32(plugin != nullptr ? plugin->record.diskLevel : 0);
        // The node data writes into a memory stream of its own, so the record carries it as one
        // block that a reader can take whole, even when it cannot make that object type.
        host::Stream own;
        own.OpenWriteMemory();
        if (NodeData* data = op->GetNodeData())
            data->Write(op, &own);
        hf.WriteBytes(own.GetBuffer());
        WriteObjects(hf, op->GetDown());
    }
}

// Reads `count` objects and inserts them under parent (top level of doc when nullptr), in file order.
bool ReadObjects(host::Stream& hf, BaseDocument* doc, BaseObject* parent, bool keepMarkers, Int32 depth,
                 std::vector<BaseObject*>& read, std::string* error)
{
    Int32 count = 0;
    // A failed count read, a negative count and a list that is too deep all end the read with the
    // same message.
    if (!hf.ReadInt32(&count) || count < 0 || depth > kMaxDepth)
    {
        if (error != nullptr)
            *error = "damaged object list";
        return false;
    }
    // At top level, new objects go after the last object already there, so a merge appends them in
    // file order; under a parent, InsertUnderLast keeps the order itself.
    BaseObject* pred = nullptr;
    if (parent == nullptr)
        for (BaseObject* op = doc->GetFirstObject(); op != nullptr; op = op->GetNext())
            pred = op;
    for (Int32 i = 0; i < count; ++i)
    {
        Int32 type = 0, level = 0;
        Int64 marker = 0;
        String name;
        Vector pos;
        BaseContainer data;
        std::vector<UChar> own;
        // The fields are read without individual checks; the stream's error state, tested once
        // after the record, catches a failure in any of them.
        hf.ReadInt32(&type);
        hf.ReadInt64(&marker);
        hf.ReadString(&name);
        hf.ReadVector(&pos);
        hf.ReadContainer(&data, true);
        hf.ReadInt32(&level);
        hf.ReadBytes(&own);
        if (hf.GetError() != FILEERROR::NONE)
        {
            if (error != nullptr)
                *error = "damaged object record";
            return false;
        }
        // When Alloc gives nullptr, the record has already been consumed and its data is dropped.
        BaseObject* op = BaseObject::Alloc(type);
        if (op != nullptr)
        {
            // When opening, every marker is kept; when merging, a marker is set only if no node is
            // found with it, so a merged object never takes a marker already in use.
            if (keepMarkers || FindNodeByMarker(marker) == nullptr)
                HostNodeAccess::SetMarker(op, marker);
            op->SetName(name, false);
            op->SetRelPos(pos);
            op->SetData(data);
            if (NodeData* nd = op->GetNodeData())
            {
                host::Stream stream;
                stream.OpenReadMemory(std::move(own));
                // The node data reads from its own block, so it cannot read past its record into
                // the next one.
                nd->Read(op, &stream, level);
            }
            if (parent != nullptr)
                op->InsertUnderLast(parent);
            else
                doc->InsertObject(op, nullptr, pred);
            // pred advances only at top level, where it marks the insertion point for the next
            // sibling.
            pred = parent == nullptr ? op : pred;
            read.push_back(op);
        }
        // The children are read even when their parent could not be made, so the stream stays in step.
        BaseObject* holder = op;
        BaseObject* orphanParent = nullptr;
        // When the object could not be made, a temporary null object takes its children so their
        // records are consumed; it is freed afterwards, and the children are not added to read.
        if (holder == nullptr)
        {
            orphanParent = BaseObject::Alloc(Onull);
            holder = orphanParent;
        }
        std::vector<BaseObject*> children;
        // A failed child list stops the whole read, and whatever was inserted so far stays in the
        // document.
        bool ok = holder != nullptr && ReadObjects(hf, doc, holder, keepMarkers, depth + 1, children, error);
        if (orphanParent != nullptr)
            BaseObject::Free(orphanParent);
        else
            read.insert(read.end(), children.begin(), children.end());
        if (!ok)
            return false;
    }
    return true;
}

// Reads the magic tag and version, then the material count and records, then the top-level object
// list.
bool ReadScene(host::Stream& hf, BaseDocument* doc, bool merge, std::vector<BaseObject*>& read, std::string* error)
{
    String magic;
    Int32 version = 0;
    hf.ReadString(&magic);
    hf.ReadInt32(&version);
    // Both values must match exactly: only files with this tag and version 1 are read.
    if (magic != String(kMagic) || version != kSceneVersion)
    {
        if (error != nullptr)
            *error = "not a scene file of this host";
        return false;
    }
    Int32 materials = 0;
    if (!hf.ReadInt32(&materials) || materials < 0)
    {
        if (error != nullptr)
            *error = "damaged material list";
        return false;
    }
    // A stream error ends the material loop early; the object count read that follows then fails
    // and reports a damaged object list.
    for (Int32 i = 0; i < materials && hf.GetError() == FILEERROR::NONE; ++i)
    {
        Int32 type = 0;
        Int64 marker = 0;
        String name;
        BaseContainer data;
        hf.ReadInt32(&type);
        hf.ReadInt64(&marker);
        hf.ReadString(&name);
        hf.ReadContainer(&data, true);
        BaseMaterial* mat = BaseMaterial::Alloc(type);
        // As with objects, a merge keeps a material's marker only when no node already has it.
        if (!merge || FindNodeByMarker(marker) == nullptr)
            HostNodeAccess::SetMarker(mat, marker);
        mat->SetName(name, false);
        mat->SetData(data);
        doc->InsertMaterial(mat);
    }
    // Markers are kept outright when opening and checked against existing nodes when merging.
    return ReadObjects(hf, doc, nullptr, !merge, 0, read, error);
}

// Each object gets a fresh DocumentInfoData with the event kind, the document and whether the GUI
// may be used.
void SendDocumentInfo(BaseDocument* doc, const std::vector<BaseObject*>& objects, Int32 kind)
{
    for (BaseObject* op : objects)
    {
        DocumentInfoData info;
        info.type = kind;
        info.doc = doc;
        info.gui_allowed = host::GuiAllowed();
        op->Message(MSG_DOCUMENTINFO, &info);
    }
}

// The document event to every object of the document (gathered first, so a handler may change the tree).
void SendDocumentInfo(BaseDocument* doc, Int32 kind)
{
    std::vector<BaseObject*> objects;
    ForEachObject(doc->GetFirstObject(), [&](BaseObject* op) { objects.push_back(op); });
    SendDocumentInfo(doc, objects, kind);
}
} // namespace

// The const_cast is needed because the events go through Message on the document's objects. The
// file name changes only when the write succeeded, while SAVE_AFTER is sent either way.
bool SaveScene(const BaseDocument* constDoc, const std::string& path, std::string* error)
{
    // Saving is an event of the document's life that every object hears of, before and after.
    auto* doc = const_cast<BaseDocument*>(constDoc);
    SendDocumentInfo(doc, MSG_DOCUMENTINFO_TYPE_SAVE_BEFORE);
    const bool saved = WriteScene(doc, path, error);
    if (saved)
        HostNodeAccess::SetDocumentFile(doc, Filename(host::MakeString(std::string_view(path))));
    SendDocumentInfo(doc, MSG_DOCUMENTINFO_TYPE_SAVE_AFTER);
    return saved;
}

// The writes go unchecked; a failure anywhere surfaces when Close reports it, and the caller gets
// one message naming the path.
bool WriteScene(const BaseDocument* doc, const std::string& path, std::string* error)
{
    host::Stream hf;
    hf.OpenWriteFile(Filename(host::MakeString(std::string_view(path))));
    hf.WriteString(String(kMagic));
    hf.WriteInt32(kSceneVersion);
    // The materials are counted by a first walk because the count must precede the records.
    Int32 materials = 0;
    for (BaseMaterial* m = doc->GetFirstMaterial(); m != nullptr; m = m->GetNext())
        ++materials;
    hf.WriteInt32(materials);
    for (BaseMaterial* m = doc->GetFirstMaterial(); m != nullptr; m = m->GetNext())
    {
        hf.WriteInt32(m->GetType());
        hf.WriteInt64(HostNodeAccess::Marker(m));
        hf.WriteString(m->GetName());
        hf.WriteContainer(m->GetData());
    }
    WriteObjects(hf, doc->GetFirstObject());
    if (!hf.Close())
    {
        if (error != nullptr)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

// A document is made only after the file opens. When its content fails to read, the partly filled
// document is freed and nullptr is returned, with the error set by the reader.
BaseDocument* OpenScene(const std::string& path, std::string* error)
{
    host::Stream hf;
    if (!hf.OpenReadFile(Filename(host::MakeString(std::string_view(path)))))
    {
        if (error != nullptr)
            *error = "cannot open " + path;
        return nullptr;
    }
    BaseDocument* doc = BaseDocument::Alloc();
    std::vector<BaseObject*> objects;
    if (!ReadScene(hf, doc, false, objects, error))
    {
        BaseDocument::Free(doc);
        return nullptr;
    }
    // The file name is set before the events, so LOAD handlers can already see where the document
    // came from.
    HostNodeAccess::SetDocumentFile(doc, Filename(host::MakeString(std::string_view(path))));
    // LOAD reaches only the objects read from the file; SETACTIVE is then sent to the tree as it
    // stands after those handlers ran.
    SendDocumentInfo(doc, objects, MSG_DOCUMENTINFO_TYPE_LOAD);
    SendDocumentInfo(doc, MSG_DOCUMENTINFO_TYPE_SETACTIVE); // an opened document becomes the active one
    return doc;
}

// Objects hear REMOVE while the document still exists; a null document is ignored.
void CloseDocument(BaseDocument*& doc)
{
    if (doc == nullptr)
        return;
    SendDocumentInfo(doc, MSG_DOCUMENTINFO_TYPE_REMOVE);
    BaseDocument::Free(doc);
}

// Reads into an existing document, adding materials and appending top-level objects, and keeps
// markers only where they are free.
bool MergeScene(BaseDocument* doc, const std::string& path, std::string* error)
{
    host::Stream hf;
    if (!hf.OpenReadFile(Filename(host::MakeString(std::string_view(path)))))
    {
        if (error != nullptr)
            *error = "cannot open " + path;
        return false;
    }
    std::vector<BaseObject*> objects;
    bool ok = ReadScene(hf, doc, true, objects, error);
    // The MERGE event goes to every object read, even when a later record failed, since those
    // objects stay in the document.
    SendDocumentInfo(doc, objects, MSG_DOCUMENTINFO_TYPE_MERGE);
    return ok;
}
} // namespace host
