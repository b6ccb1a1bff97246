// The files and materials a molecule object reports to the host: Save Project with Assets, renamed files,
// Remove Unused Materials.
#include "modulefixture.h"

#include <filesystem>

using namespace cinema;
using testutil::Data;

namespace
{
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol");
} // namespace

class AssetsTest : public testutil::ModuleTest
{
protected:
    // A molecule loaded from a copy of benzene in a folder of its own.
    BaseObject* FromItsOwnFolder()
    {
        std::filesystem::create_directories(dir.Path() / "from");
        std::filesystem::copy_file(kBenzene, molfile);
        return LoadMolecule(molfile.string());
    }

    testutil::TempDir dir;
    const std::filesystem::path molfile = dir.Path() / "from" / "benzene.mol";
};

TEST_F(AssetsTest, TheMolfileIsReportedOnce)
{
    BaseObject* op = FromItsOwnFolder();
    NewMolecule(); // no file: nothing to report
    const std::vector<host::Asset> assets = host::CollectAssets(doc);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].file, molfile.string());
    EXPECT_EQ(assets[0].owner, op);
    EXPECT_EQ(assets[0].parameterId, OXTESSARY_FILE);
}

TEST_F(AssetsTest, SaveProjectWithAssetsTakesTheMolfileAlong)
{
    BaseObject* op = FromItsOwnFolder();
    const std::filesystem::path project = dir.Path() / "project";
    std::string error;
    ASSERT_TRUE(host::SaveProject(doc, project.string(), "scene.tsc", &error)) << error;
    // The parameter keeps the name alone: the file lies beside the document.
    EXPECT_EQ(host::TextOf(op->GetDataInstance()->GetFilename(OXTESSARY_FILE).GetString()), "benzene.mol");
    EXPECT_TRUE(std::filesystem::exists(project / "benzene.mol"));

    // Opened on another machine, where the first folder is gone.
    std::filesystem::remove_all(dir.Path() / "from");
    BaseDocument* opened = host::OpenScene((project / "scene.tsc").string());
    ASSERT_NE(opened, nullptr);
    BaseObject* reopened = opened->GetFirstObject();
    EXPECT_EQ(Data(reopened)->atoms.GetCount(), 12);
    EXPECT_TRUE(host::HostLog::Messages().empty());
    const std::vector<host::Asset> assets = host::CollectAssets(opened);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].file, (project / "benzene.mol").string());
    host::CloseDocument(opened);
}

TEST_F(AssetsTest, ARenamedMolfileIsFollowed)
{
    BaseObject* op = FromItsOwnFolder();
    EXPECT_EQ(host::RenameAsset(doc, "/elsewhere/other.mol", "/elsewhere/new.mol"), 0);
    const std::string renamed = (dir.Path() / "from" / "renamed.mol").string();
    EXPECT_EQ(host::RenameAsset(doc, molfile.string(), renamed), 1);
    EXPECT_EQ(host::TextOf(op->GetDataInstance()->GetFilename(OXTESSARY_FILE).GetString()), renamed);
}

TEST_F(AssetsTest, SlotMaterialsAreMarkedAsUsedAndFollowedWhenReplaced)
{
    BaseObject* op = LoadMolecule(kBenzene);
    BaseMaterial* carbon = NewMaterial("Carbon");
    NewMaterial("Unused");
    BaseMaterial* other = NewMaterial("Other");
    AddSlot(op, "C", carbon);
    // A material replaced by another (as the material manager's replace does): the slot follows.
    MarkMaterials replace;
    replace.omat = carbon;
    replace.nmat = other;
    op->Message(MSG_MULTI_MARKMATERIALS, &replace);
    EXPECT_EQ(op->GetDataInstance()->GetLink(OXTESSARY_MATERIAL_LINK, doc), other);
    // Remove Unused Materials keeps the slot's material.
    EXPECT_EQ(host::RemoveUnusedMaterials(doc), 2);
    EXPECT_EQ(doc->GetFirstMaterial(), other);
    EXPECT_EQ(other->GetNext(), nullptr);
}
