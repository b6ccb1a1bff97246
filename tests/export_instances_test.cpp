// Multi-instance objects in the polygons, the glTF export and the preview: one node with EXT_mesh_gpu_instancing
// in the file, read back through tinygltf; the same picture as the objects they stand for.
#include "bigmolecule.h"
#include "exportcheck.h"
#include "gltf_export.h"
#include "modulefixture.h"
#include "moleculeparts.h"
#include "polygons.h"
#include "preview.h"

#include "oxtessary.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>

using namespace cinema;
using namespace exportcheck;

namespace
{
const char* const kExtension = "EXT_mesh_gpu_instancing";

// The floats of an accessor, as many per element as its type has components.
std::vector<float> Floats(const tinygltf::Model& model, int index, int components)
{
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    EXPECT_EQ(a.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    EXPECT_EQ(tinygltf::GetNumComponentsInType(uint32_t(a.type)), components);
    const tinygltf::BufferView& view = model.bufferViews[size_t(a.bufferView)];
    EXPECT_EQ(view.target, 0); // instance data is no vertex data
    std::vector<float> out(a.count * size_t(components));
    std::memcpy(out.data(), model.buffers[size_t(view.buffer)].data.data() + view.byteOffset + a.byteOffset,
                out.size() * sizeof(float));
    return out;
}

// The instances of a node in the file: each as a matrix of its translation, rotation and scale.
struct FileInstances
{
    std::vector<Matrix4> matrices;
    std::vector<float> colors; // three a colour, or none
    bool turned = false;       // rotations and scales were written
};

FileInstances InstancesOf(const tinygltf::Model& model, const tinygltf::Node& node)
{
    FileInstances out;
    const auto found = node.extensions.find(kExtension);
    if (found == node.extensions.end())
        return out;
    const tinygltf::Value& attributes = found->second.Get("attributes");
    const auto index = [&](const char* name)
    { return attributes.Has(name) ? attributes.Get(name).GetNumberAsInt() : -1; };
    EXPECT_GE(index("TRANSLATION"), 0);
    const std::vector<float> t = Floats(model, index("TRANSLATION"), 3);
    out.turned = index("ROTATION") >= 0;
    EXPECT_EQ(out.turned, index("SCALE") >= 0);
    const std::vector<float> r = out.turned ? Floats(model, index("ROTATION"), 4) : std::vector<float>();
    const std::vector<float> s = out.turned ? Floats(model, index("SCALE"), 3) : std::vector<float>();
    if (index("_COLOR_0") >= 0)
        out.colors = Floats(model, index("_COLOR_0"), 3);
    for (size_t i = 0; i * 3 < t.size(); ++i)
    {
        tinygltf::Node one;
        one.translation = {t[i * 3], t[i * 3 + 1], t[i * 3 + 2]};
        if (out.turned)
        {
            one.rotation = {r[i * 4], r[i * 4 + 1], r[i * 4 + 2], r[i * 4 + 3]};
            EXPECT_NEAR(std::sqrt(double(r[i * 4]) * r[i * 4] + double(r[i * 4 + 1]) * r[i * 4 + 1] +
                                  double(r[i * 4 + 2]) * r[i * 4 + 2] + double(r[i * 4 + 3]) * r[i * 4 + 3]),
                        1.0, 1e-6);
            one.scale = {s[i * 3], s[i * 3 + 1], s[i * 3 + 2]};
        }
        out.matrices.push_back(FileMatrix(one));
    }
    return out;
}

Matrix4 FromHost(const Matrix& m)
{
    return {m.sqmat.v1.x, m.sqmat.v1.y, m.sqmat.v1.z, 0, m.sqmat.v2.x, m.sqmat.v2.y, m.sqmat.v2.z, 0,
            m.sqmat.v3.x, m.sqmat.v3.y, m.sqmat.v3.z, 0, m.off.x,      m.off.y,      m.off.z,      1};
}

// Within what single floats hold of the matrix's largest part (a long bond's axis, a far atom's place).
void ExpectNearMatrix(const Matrix4& got, const Matrix4& want, const std::string& what)
{
    double largest = 1.0;
    for (double v : want)
        largest = std::max(largest, std::fabs(v));
    for (size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-6 * largest) << what << " [" << k << "]";
}
} // namespace

class ExportInstancesTest : public testutil::ModuleTest
{
protected:
    std::string Export(const host::MeshScene& scene, const std::string& name)
    {
        return ExportInto(scene, dir.Path(), name);
    }

    testutil::TempDir dir;
};

TEST_F(ExportInstancesTest, EachMultiInstanceObjectIsOneInstancedNodeThatReadsBack)
{
    const std::string file =
        dir.Write("block.mol", bigmolecule::MolfileText(bigmolecule::Make(3000), "Block", true));
    BaseObject* op = LoadMolecule(file);
    Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
    Set(op, OXTESSARY_BUILD_AS, GeData(Int32(OXTESSARY_BUILD_AS_INSTANCES)));
    const BaseObject* root = Build(op);
    ASSERT_NE(root, nullptr);
    const host::MeshScene scene = host::BuildPolygons(root, doc);
    const tinygltf::Model model = ReadGlb(Export(scene, "block.glb"));
    EXPECT_NE(std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), kExtension),
              model.extensionsUsed.end());
    // Used, not required: a reader that does not know it reads the file and draws each mesh once.
    EXPECT_EQ(std::find(model.extensionsRequired.begin(), model.extensionsRequired.end(), kExtension),
              model.extensionsRequired.end());
    ASSERT_EQ(model.nodes.size(), scene.nodes.size());

    Int instances = 0, instancedNodes = 0;
    size_t n = 0;
    for (const BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        // Node order is the hierarchy's: the root, then its children in turn (none of the instances has any).
        const tinygltf::Node& node = model.nodes[++n];
        EXPECT_EQ(node.name, host::TextOf(c->GetName()));
        const auto* instance = dynamic_cast<const InstanceObject*>(c);
        if (instance == nullptr)
        {
            EXPECT_TRUE(node.extensions.empty());
            continue;
        }
        ++instancedNodes;
        EXPECT_GE(node.mesh, 0);
        const FileInstances read = InstancesOf(model, node);
        const maxon::BaseArray<Matrix>& matrices = *instance->GetInstanceMatrices();
        ASSERT_EQ(read.matrices.size(), size_t(matrices.GetCount())) << node.name;
        instances += matrices.GetCount();
        // Spheres are only moved; tubes turned and stretched along the bond.
        const bool tube = instance->GetReferenceObject(doc)->GetType() == Osweep;
        EXPECT_EQ(read.turned, tube) << node.name;
        EXPECT_TRUE(read.colors.empty());
        for (Int i = 0; i < matrices.GetCount(); i += 97)
            ExpectNearMatrix(read.matrices[size_t(i)], FromHost(matrices[i]),
                             node.name + " " + std::to_string(i));
    }
    const testutil::Parts parts = testutil::PartsOf(root, doc);
    EXPECT_EQ(instances, Int(parts.atoms.size() + parts.bonds.size()));
    EXPECT_EQ(parts.atoms.size(), 3000u * 2); // every atom with its nucleus
    EXPECT_GE(instancedNodes, 2 * 5 + 3); // five elements with their nuclei, three bond orders at least

    if (ValidatorInstalled())
    {
        const ValidatorRun run = RunValidator((dir.Path() / "block.glb").string());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
    }
}

TEST_F(ExportInstancesTest, GlobalMatricesColoursAndTurnsReachTheFileWhereTheyStand)
{
    // A parent moved and scaled away from the origin; below it a multi-instance object whose matrices are
    // global, with colours, one of them turned and stretched.
    BaseObject* parent = BaseObject::Alloc(Onull);
    parent->SetRelPos(Vector(100, 0, 0));
    doc->InsertObject(parent, nullptr, nullptr);
    BaseContainer sphere;
    sphere.SetFloat(PRIM_SPHERE_RAD, 5.0);
    BaseObject* reference = GeneratePrimitive(nullptr, Osphere, sphere, 1.0, false, nullptr);
    ASSERT_NE(reference, nullptr);
    reference->SetRelPos(Vector(-50, 0, 0)); // an instance does not take its reference's place
    reference->InsertUnder(parent);
    InstanceObject* instance = InstanceObject::Alloc();
    instance->SetRelPos(Vector(0, 10, 0));
    instance->SetParameter(ConstDescID(DescLevel(INSTANCEOBJECT_RENDERINSTANCE_MODE)),
                           GeData(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE), DESCFLAGS_SET::NONE);
    ASSERT_EQ(instance->SetReferenceObject(reference), maxon::OK);
    maxon::BaseArray<Matrix> global;
    global.Append(Matrix(Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)))
        iferr_ignore("");
    global.Append(Matrix(Vector(7, 8, 9), Vector(0, 0, -3), Vector(0, 1, 0), Vector(1, 0, 0)))
        iferr_ignore("");
    global.Append(Matrix(Vector(-20, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)))
        iferr_ignore("");
    ASSERT_EQ(instance->SetInstanceMatrices(global), maxon::OK);
    maxon::BaseArray<maxon::Color64> colors;
    colors.Append(maxon::Color64(1.0, 0.0, 0.0)) iferr_ignore("");
    colors.Append(maxon::Color64(0.0, 2.0, 0.5)) iferr_ignore(""); // held to 1
    ASSERT_EQ(instance->SetInstanceColors(colors), maxon::OK);     // the third instance takes the reference's
    ObjectColorProperties look;
    look.color = Vector(0.2, 0.3, 0.4);
    look.usecolor = ID_BASEOBJECT_USECOLOR_AUTOMATIC;
    reference->SetColorProperties(&look);
    instance->InsertUnderLast(parent);

    const host::MeshScene scene = host::BuildPolygons(parent, doc);
    ASSERT_EQ(scene.nodes.size(), 3u);
    const host::MeshNode& node = scene.nodes[2];
    ASSERT_TRUE(node.multiInstance);
    ASSERT_EQ(node.instances.size(), 3u);
    EXPECT_EQ(node.mesh, scene.nodes[1].mesh); // the reference's own mesh
    // In the world, each instance stands at its global matrix, whatever the parents and the node.
    const Matrix4 world = World(scene, 2);
    for (size_t i = 0; i < 3; ++i)
        ExpectNearMatrix(Multiply(world, host::InstanceTransform(node, i)), FromHost(global[Int(i)]),
                         "instance " + std::to_string(i));
    EXPECT_EQ(host::InstanceColor(node, 1), Vector(0, 1, 0.5));
    EXPECT_EQ(host::InstanceColor(node, 2), Vector(0.2, 0.3, 0.4));

    const tinygltf::Model model = ReadGlb(Export(scene, "global.glb"));
    ASSERT_EQ(model.nodes.size(), 3u);
    const FileInstances read = InstancesOf(model, model.nodes[2]);
    ASSERT_EQ(read.matrices.size(), 3u);
    EXPECT_TRUE(read.turned);
    const Matrix4 fileWorld = Multiply(FileMatrix(model.nodes[0]), FileMatrix(model.nodes[2]));
    for (size_t i = 0; i < 3; ++i)
        ExpectNearMatrix(Multiply(fileWorld, read.matrices[i]), FromHost(global[Int(i)]),
                         "file instance " + std::to_string(i));
    EXPECT_EQ(read.colors, (std::vector<float>{1, 0, 0, 0, 1, 0.5f, 0.2f, 0.3f, 0.4f}));
    if (ValidatorInstalled())
    {
        const ValidatorRun run = RunValidator((dir.Path() / "global.glb").string());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" 0 errors, 0 warnings"), std::string::npos) << run.output;
    }

    // A transform that is no number cannot be written: the export says so.
    global[1].off = Vector(std::nan(""), 0, 0);
    ASSERT_EQ(instance->SetLocalInstanceMatrices(global), maxon::OK);
    std::string error;
    EXPECT_FALSE(
        host::ExportGlb(host::BuildPolygons(parent, doc), (dir.Path() / "nan.glb").string(), &error));
    EXPECT_NE(error.find("instance (1)"), std::string::npos) << error;
}

TEST_F(ExportInstancesTest, HiddenObjectsAndInstancesOfNothingShowNothing)
{
    BaseObject* root = BaseObject::Alloc(Onull);
    doc->InsertObject(root, nullptr, nullptr);
    BaseObject* hidden = BaseObject::Alloc(Onull);
    hidden->SetRenderMode(MODE_OFF);
    hidden->InsertUnder(root);
    BaseContainer sphere;
    BaseObject* reference = GeneratePrimitive(nullptr, Osphere, sphere, 1.0, false, nullptr);
    reference->InsertUnder(hidden);
    BaseObject* shownAgain = GeneratePrimitive(nullptr, Osphere, sphere, 1.0, false, nullptr);
    shownAgain->SetRenderMode(MODE_ON); // shown, whatever its parent says
    shownAgain->InsertUnderLast(hidden);
    const auto instances = [&](Int count, BaseObject* of, Int32 editor)
    {
        InstanceObject* instance = InstanceObject::Alloc();
        instance->SetParameter(ConstDescID(DescLevel(INSTANCEOBJECT_RENDERINSTANCE_MODE)),
                               GeData(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE), DESCFLAGS_SET::NONE);
        instance->SetReferenceObject(of) iferr_ignore("");
        maxon::BaseArray<Matrix> m;
        for (Int i = 0; i < count; ++i)
            m.Append(Matrix(Vector(Float(i) * 300, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)))
                iferr_ignore("");
        instance->SetLocalInstanceMatrices(std::move(m)) iferr_ignore("");
        instance->SetEditorMode(editor);
        instance->InsertUnderLast(root);
    };
    instances(3, reference, MODE_UNDEF); // shows the hidden reference three times
    instances(0, reference, MODE_UNDEF); // no instance: nothing
    instances(3, nullptr, MODE_UNDEF);   // no reference: nothing
    instances(3, reference, MODE_OFF);   // hidden itself: nothing

    const host::MeshScene scene = host::BuildPolygons(root, doc);
    ASSERT_EQ(scene.nodes.size(), 8u);
    EXPECT_EQ(scene.nodes[2].mesh, -1); // the hidden reference
    EXPECT_GE(scene.nodes[3].mesh, 0);  // shown again under its hidden parent
    EXPECT_EQ(scene.nodes[4].mesh, scene.nodes[3].mesh);
    EXPECT_EQ(scene.nodes[4].instances.size(), 3u);
    EXPECT_EQ(scene.nodes[5].instances.size(), 0u);
    EXPECT_EQ(scene.nodes[6].mesh, -1);
    EXPECT_EQ(scene.nodes[7].mesh, -1);
    EXPECT_EQ(scene.TriangleCount(), 4 * Int64(scene.meshes[size_t(scene.nodes[3].mesh)].triangles.size()));

    const tinygltf::Model model = ReadGlb(Export(scene, "hidden.glb"));
    ASSERT_EQ(model.nodes.size(), 8u);
    EXPECT_EQ(InstancesOf(model, model.nodes[4]).matrices.size(), 3u);
    for (size_t i : {2u, 5u, 6u, 7u})
    {
        EXPECT_EQ(model.nodes[i].mesh, -1) << i;
        EXPECT_TRUE(model.nodes[i].extensions.empty()) << i;
    }
}

TEST_F(ExportInstancesTest, BothBuildsDrawTheSamePictureOfEveryBundledExample)
{
    for (const auto& entry : std::filesystem::directory_iterator(testutil::SourcePath("examples")))
    {
        SCOPED_TRACE(entry.path().filename().string());
        BaseObject* op = LoadMolecule(entry.path().string());
        Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
        Set(op, OXTESSARY_XRAY, GeData(true));
        host::PreviewImage pictures[2];
        for (int k = 0; k < 2; ++k)
        {
            Set(op, OXTESSARY_BUILD_AS,
                GeData(Int32(k == 0 ? OXTESSARY_BUILD_AS_OBJECTS : OXTESSARY_BUILD_AS_INSTANCES)));
            const host::MeshScene scene = host::BuildPolygons(Build(op), doc);
            host::PreviewOptions options;
            options.width = 240;
            options.height = 180;
            std::string error;
            ASSERT_TRUE(host::RenderPreviewImage(scene, options, &pictures[k], &error)) << error;
        }
        EXPECT_TRUE(pictures[0].rgb == pictures[1].rgb);
        size_t background = 0;
        for (size_t i = 0; i + 2 < pictures[0].rgb.size(); i += 3)
            background +=
                pictures[0].rgb[i] == pictures[0].rgb[i + 1] && pictures[0].rgb[i] == pictures[0].rgb[i + 2];
        EXPECT_LT(background, pictures[0].rgb.size() / 3); // the molecule is in the picture
        BaseObject::Free(op);
    }
}
