// The files a scene uses and the materials it marks: MSG_GETALLASSETS, Save Project with Assets
// (MSG_MULTI_CLEARSUGGESTEDFOLDER), renamed files (MSG_RENAMETEXTURES) and Remove Unused Materials
// (MSG_MULTI_MARKMATERIALS).
#include "nodes.h"

#include <filesystem>

namespace cinema
{
// Gives CollectAssets the entries an AssetData has gathered, in the order Add accepted them.
class HostAssetAccess
{
public:
    static const std::vector<AssetData::Entry>& Entries(const AssetData& assets) { return assets._entries; }
};

// An empty filename is refused with false. A file already listed for the same node is accepted
// without a second entry, but the same file under another node is listed again, so each owner
// keeps its own parameter id.
Bool AssetData::Add(const Filename& fn, BaseList2D* bl, Int32 parameterId, Bool)
{
    if (!fn.IsPopulated())
        return false;
    for (const Entry& e : _entries)
        if (e.file == fn && e.owner == bl)
            return true; // each file once for its node
    _entries.push_back({fn, bl, parameterId});
    return true;
}

// Marks only in the mark pass, where msgData is null; a call that carries translation data leaves
// the material unmarked.
void MarkMaterials::Mark(BaseMaterial* mat, void* msgData)
{
    if (mat != nullptr && msgData == nullptr)
        mat->SetBit(BIT_MATMARK);
}

// The link resolves only to a material (Mbase). Without translation data the material is just
// marked. With it, only a link to mm->omat is rewritten to mm->nmat, and the node is told with
// MSG_CHANGE so it sees the new link.
void MarkMaterials::HandleMaterialInContainer(GeListNode* node, Int32 id, BaseContainer* bc, void* msgData,
                                              BaseDocument* doc)
{
    auto* mat = static_cast<BaseMaterial*>(bc->GetLink(id, doc, Mbase));
    if (mat == nullptr)
        return;
    if (!IsTranslation(msgData))
    {
        Mark(mat, msgData);
        return;
    }
    const auto* mm = static_cast<const MarkMaterials*>(msgData);
    if (mm->omat != mat)
        return;
    if (doc != nullptr)
        doc->AddUndo(UNDOTYPE::CHANGE_SMALL, node);
    bc->SetLink(id, mm->nmat);
    node->Message(MSG_CHANGE);
}

// Clearing the suggested folder keeps only the file part, so "tex/wood.tif" becomes "wood.tif",
// and a bare name comes back unchanged. A rename needs an exact match with oldname, and each match
// adds one to changecnt, which RenameAsset returns.
maxon::Result<Filename> HandleModifyFilenameMessage(Int32 msgType, const void* msgData, const Filename& filename,
                                                    BaseList2D*)
{
    if (msgType == MSG_MULTI_CLEARSUGGESTEDFOLDER && filename.GetDirectory().IsPopulated())
        return filename.GetFile();
    if (msgType == MSG_RENAMETEXTURES && msgData != nullptr)
    {
        auto* rename = static_cast<RenameTextureMessage*>(const_cast<void*>(msgData));
        if (filename == rename->oldname)
        {
            ++rename->changecnt;
            return rename->newname;
        }
    }
    return filename;
}

Bool BaseDocument::AddUndo(UNDOTYPE, void* data, Bool)
{
    // No history is kept, so success means only that there was something to record.
    return data != nullptr; // this host keeps no undo history
}
} // namespace cinema

namespace host
{
// Every node of the document adds its files to one AssetData, so duplicates are merged across the
// whole scene.
std::vector<Asset> CollectAssets(BaseDocument* doc)
{
    AssetData assets(doc, nullptr, ASSETDATA_FLAG::NONE);
    for (BaseList2D* node : DocumentNodes(doc))
        node->Message(MSG_GETALLASSETS, &assets);
    std::vector<Asset> out;
    for (const auto& e : cinema::HostAssetAccess::Entries(assets))
        out.push_back({std::string(TextOf(e.file.GetString())), e.owner, e.parameterId});
    return out;
}

bool SaveProject(BaseDocument* doc, const std::string& folder, const std::string& sceneName, std::string* error)
{
    namespace fs = std::filesystem;
    // The error code is not checked here; a folder that could not be made shows up as a failed
    // copy below.
    std::error_code ec;
    fs::create_directories(fs::path(folder), ec);
    for (const Asset& asset : CollectAssets(doc))
    {
        const fs::path from = fs::path(asset.file);
        const fs::path to = fs::path(folder) / from.filename();
        // When the target does not exist yet, equivalent reports an error through ec and yields
        // false, so the file is copied.
        if (!fs::exists(from, ec) || fs::equivalent(from, to, ec))
            continue; // a missing asset stays missing; one already there stays
        if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec))
        {
            if (error != nullptr)
                *error = "cannot copy " + asset.file + " to " + folder;
            return false;
        }
    }
    // The files now lie beside the document: every node drops their folders.
    for (BaseList2D* node : DocumentNodes(doc))
        node->Message(MSG_MULTI_CLEARSUGGESTEDFOLDER, nullptr);
    // The folders are cleared before saving, so the written scene refers to the files beside it;
    // error is set here only for a failed copy, and SaveScene reports its own.
    return SaveScene(doc, (fs::path(folder) / fs::path(sceneName)).string(), error);
}

Int32 RenameAsset(BaseDocument* doc, const std::string& oldName, const std::string& newName)
{
    RenameTextureMessage rename;
    rename.oldname = Filename(MakeString(oldName));
    rename.newname = Filename(MakeString(newName));
    rename.doc = doc;
    for (BaseList2D* node : DocumentNodes(doc))
        node->Message(MSG_RENAMETEXTURES, &rename);
    return rename.changecnt;
}

// Marks are cleared first; otherwise a mark left by an earlier pass would keep a material that is
// no longer used.
Int32 RemoveUnusedMaterials(BaseDocument* doc)
{
    for (BaseMaterial* mat = doc->GetFirstMaterial(); mat != nullptr; mat = mat->GetNext())
        mat->DelBit(BIT_MATMARK);
    for (BaseList2D* node : DocumentNodes(doc))
    {
        // Materials send no mark message, so a material cannot keep itself or another material
        // alive.
        if (dynamic_cast<BaseMaterial*>(node) != nullptr)
            continue;
        node->Message(MSG_MULTI_MARKMATERIALS, nullptr);
        // Texture tags mark their materials as the host's own do.
        if (node->GetType() == Ttexture)
            MarkMaterials::Mark(static_cast<TextureTag*>(node)->GetMaterial(), nullptr);
    }
    Int32 removed = 0;
    for (BaseMaterial* mat = doc->GetFirstMaterial(); mat != nullptr;)
    {
        // The next material is taken before Free, which unlinks and frees the current one.
        BaseMaterial* next = mat->GetNext();
        if (!mat->GetBit(BIT_MATMARK))
        {
            BaseMaterial::Free(mat);
            ++removed;
        }
        mat = next;
    }
    return removed;
}
} // namespace host
