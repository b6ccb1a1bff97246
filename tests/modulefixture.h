// Tests through the module file: the stand-in host loads it and starts it through its entry.
#pragma once

#include "host.h"
#include "oxtessary.h"
#include "tessobj.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace testutil
{
constexpr cinema::Int32 kMoleculeId = 1060013;

// The molecule object's own data behind a host object.
inline MoleculeObject* Data(cinema::BaseObject* op)
{
    return op->GetNodeData<MoleculeObject>();
}

inline cinema::ObjectColorProperties Color(const cinema::BaseObject* op)
{
    cinema::ObjectColorProperties props;
    op->GetColorProperties(&props);
    return props;
}

// The types of the object's tags, first to last.
inline std::vector<cinema::Int32> TagTypes(const cinema::BaseObject* op)
{
    std::vector<cinema::Int32> out;
    for (cinema::BaseTag* t = op->GetFirstTag(); t != nullptr; t = t->GetNext())
        out.push_back(t->GetType());
    return out;
}

// A copy of the built module with its res folder in a temporary folder, for tests that change resources.
struct ModuleCopy
{
    TempDir dir;
    std::string modulePath;
    std::filesystem::path res;

    // The copy goes into the named folder of a fresh temporary folder.
    explicit ModuleCopy(const std::string& folder = "")
    {
        const std::filesystem::path built(TESSARY_MODULE_PATH);
        const std::filesystem::path into = dir.Path() / folder;
        std::filesystem::create_directories(into);
        modulePath = (into / built.filename()).string();
        std::filesystem::copy_file(built, modulePath);
        res = into / "res";
        std::filesystem::copy(built.parent_path() / "res", res, std::filesystem::copy_options::recursive);
    }
};

// The module loaded and started, one document, and helpers to make molecule objects in it.
class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::HostLog::Clear();
        host::NodeMessages::Clear();
        host::Faults::Clear();
        ASSERT_TRUE(module.Load(ModulePath())) << module.Error();
        ASSERT_EQ(module.Start(), 1);
        host::HostLog::Clear(); // the start-up console line
        doc = cinema::BaseDocument::Alloc();
    }

    void TearDown() override
    {
        host::Faults::Clear();
        host::CloseDocument(doc);
        module.Unload();
    }

    virtual std::string ModulePath() { return TESSARY_MODULE_PATH; }

    // A new molecule object at the top of the document.
    cinema::BaseObject* NewMolecule()
    {
        cinema::BaseObject* op = cinema::BaseObject::Alloc(kMoleculeId);
        if (op != nullptr)
            doc->InsertObject(op, nullptr, nullptr);
        return op;
    }

    // A molecule object that has loaded the file.
    cinema::BaseObject* LoadMolecule(const std::string& path)
    {
        cinema::BaseObject* op = NewMolecule();
        if (op == nullptr)
            return nullptr;
        host::SetUserParameter(op, 20000, cinema::GeData(cinema::Filename(cinema::String(path.c_str()))));
        host::PressButton(op, 20001);
        return op;
    }

    // Runs the document's execution pass and cache builds; answers the object's cache.
    cinema::BaseObject* Build(cinema::BaseObject* op)
    {
        doc->ExecutePasses(nullptr, true, true, true, cinema::BUILDFLAGS::NONE);
        return op->GetCache();
    }

    void Set(cinema::BaseObject* op, cinema::Int32 id, const cinema::GeData& value)
    {
        host::SetUserParameter(op, id, value);
    }

    cinema::BaseMaterial* NewMaterial(const char* name, const cinema::Vector& color = cinema::Vector(0.8))
    {
        cinema::BaseMaterial* mat = cinema::BaseMaterial::Alloc(Mmaterial);
        mat->SetName(cinema::String(name));
        mat->GetDataInstance()->SetVector(MATERIAL_COLOR_COLOR, color);
        doc->InsertMaterial(mat);
        return mat;
    }

    // A material slot as the user makes one: add, show the description, type the symbol, link the material.
    void AddSlot(cinema::BaseObject* op, const char* symbol, cinema::BaseMaterial* material)
    {
        host::PressButton(op, OXTESSARY_ADD_MATERIAL);
        cinema::Description description;
        cinema::DESCFLAGS_DESC flags = cinema::DESCFLAGS_DESC::NONE;
        host::BuildDescription(op, description, flags);
        const cinema::Int32 base = 20 * (op->GetDataInstance()->GetInt32(OXTESSARY_MATERIAL_COUNT) - 1);
        Set(op, OXTESSARY_MATERIAL_SYMBOL + base, cinema::GeData(cinema::String(symbol)));
        op->GetDataInstance()->SetLink(OXTESSARY_MATERIAL_LINK + base, material);
    }

    host::Module module;
    cinema::BaseDocument* doc = nullptr;
};

// The module loaded from a copy of its own, for tests that change its resources.
class ModuleCopyTest : public ModuleTest
{
protected:
    std::string ModulePath() override { return copy.modulePath; }

    ModuleCopy copy;
};
} // namespace testutil
