// Edits of users and scripts that reach the object in unusual orders, and are kept: colour edits around
// preset switches and saves, slots made or remade by a script.
#include "modulefixture.h"

using namespace cinema;
using testutil::Color;
using testutil::Data;

namespace
{
const std::string kBenzene = testutil::SourcePath("examples/benzene.mol"); // C and H
const Vector kRed(1, 0, 0);

// The display colour and the texture tags of the first generated child with this name.
const BaseObject* Named(const BaseObject* root, const char* name)
{
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
        if (c->GetName() == String(name))
            return c;
    ADD_FAILURE() << "no " << name;
    return root;
}
} // namespace

class EditsTest : public testutil::ModuleTest
{
protected:
    BaseObject* Edited()
    {
        BaseObject* op = LoadMolecule(kBenzene);
        Set(op, OXTESSARY_COLOR_SOURCE, GeData(Int32(1)));
        Set(op, OXTESSARY_CARBON_COLOR, GeData(kRed));
        return op;
    }
    testutil::TempDir dir;
};

TEST_F(EditsTest, AColourEditSurvivesPresetSwitchesBeforeAnyPass)
{
    // Switched by the attribute manager and by a script, and back, with no execution pass between.
    for (bool script : {false, true})
    {
        SCOPED_TRACE(script ? "script" : "attribute manager");
        BaseObject* op = Edited();
        for (Int32 preset : {2, 0})
        {
            if (script)
            {
                host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(preset));
                doc->ExecutePasses(nullptr, true, true, false, BUILDFLAGS::NONE);
            }
            else
                Set(op, OXTESSARY_PRESET, GeData(preset));
        }
        EXPECT_EQ(op->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), kRed);
        EXPECT_EQ(Color(Named(Build(op), "C")).color, kRed);
        EXPECT_EQ(Data(op)->presets[0].carbon, kRed);
        EXPECT_NE(Data(op)->presets[2].carbon, kRed);
    }
}

TEST_F(EditsTest, AColourEditSavedBeforeAnyPassOpensAsItWasSet)
{
    BaseObject* op = Edited();
    const std::string scene = (dir.Path() / "edit.tsc").string();
    ASSERT_TRUE(host::SaveScene(doc, scene));
    BaseDocument* opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    BaseObject* reopened = opened->GetFirstObject();
    EXPECT_EQ(reopened->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR), kRed);
    opened->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    EXPECT_EQ(Color(Named(reopened->GetCache(), "C")).color, kRed);
    EXPECT_EQ(Data(reopened)->presets[0].carbon, kRed);
    host::CloseDocument(opened);

    // A preset switched by a script before the save still shows its own colours on open.
    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(2)));
    doc->ExecutePasses(nullptr, true, true, false, BUILDFLAGS::NONE);
    host::SetScriptParameter(op, OXTESSARY_PRESET, GeData(Int32(3)));
    ASSERT_TRUE(host::SaveScene(doc, scene));
    opened = host::OpenScene(scene);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFirstObject()->GetDataInstance()->GetVector(OXTESSARY_CARBON_COLOR),
              Data(op)->presets[3].carbon);
    host::CloseDocument(opened);
}

TEST_F(EditsTest, SlotsMadeByAScriptBuildAtOnceAndRemadeSlotsStartFresh)
{
    BaseObject* op = LoadMolecule(kBenzene);
    BaseMaterial* mat = NewMaterial("Carbon");
    BaseContainer* bc = op->GetDataInstance();
    bc->SetInt32(OXTESSARY_MATERIAL_COUNT, 1);
    bc->SetString(OXTESSARY_MATERIAL_SYMBOL, String("C"));
    bc->SetLink(OXTESSARY_MATERIAL_LINK, mat);
    // A build before any pass, and one after, both texture carbon.
    doc->ExecutePasses(nullptr, false, false, true, BUILDFLAGS::NONE);
    EXPECT_EQ(testutil::TagTypes(Named(op->GetCache(), "C")), (std::vector<Int32>{Ttexture, Tphong, Tuvw}));
    EXPECT_EQ(testutil::TagTypes(Named(Build(op), "C")), (std::vector<Int32>{Ttexture, Tphong, Tuvw}));
    EXPECT_EQ(Data(op)->materialSlotCount, 1);

    // Edited, removed, and made again by a script: its starting values, not the removed slot's.
    bc->SetBool(OXTESSARY_MATERIAL_USE, false);
    bc->SetFloat(OXTESSARY_MATERIAL_TILES_U, 4.0);
    host::PressButton(op, OXTESSARY_REMOVE_MATERIAL);
    host::SetScriptParameter(op, OXTESSARY_MATERIAL_COUNT, GeData(Int32(1)));
    Build(op);
    EXPECT_TRUE(bc->GetBool(OXTESSARY_MATERIAL_USE));
    EXPECT_EQ(bc->GetFloat(OXTESSARY_MATERIAL_TILES_U), 1.0);
    EXPECT_EQ(Data(op)->materialSlotCount, 1);
}
