// Molecules with hostile numbers still export: what the module hands the host is finite, so the exporter,
// which refuses anything else, accepts the scene.
#include "gltf_export.h"
#include "modulefixture.h"
#include "polygons.h"

#include "oxtessary.h"

#include <filesystem>

using namespace cinema;

// Loads a molfile whose atoms carry infinite, not-a-number and near-largest-double coordinates,
// builds it through the module fixture at two scales, and exports the mesh scene made from the
// built hierarchy as a binary glTF file. The fixture supplies the document and the load, set and
// build calls, and the temporary directory holds the molfile and the export, which each pass
// overwrites.
class HostileExportTest : public testutil::ModuleTest
{
protected:
    testutil::TempDir dir;
};

TEST_F(HostileExportTest, NonFiniteAndExtremeCoordinatesExport)
{
    const std::string atoms = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "       inf    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "    0.0000       nan    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "   1.0e308    1.0000   -1.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                              "  -1.0e308    1.0000    1.0000 S   0  0  0  0  0  0  0  0  0  0  0  0\n";
    // Every bond touches at least one hostile atom, including 4 to 5 between the two extreme ones.
    const std::string bonds = "  1  2  2  0\n  1  3  1  0\n  1  4  1  0\n  4  5  1  0\n  1  5  3  0\n";
    // The counts line's two leading fields, 5 and 5, must match the atom and bond lines that
    // follow.
    const std::string file =
        dir.Write("hostile.mol", "Hostile\n\n\n  5  5  0  0  0  0  0  0  0  0999 V2000\n" + atoms + bonds + "M  END\n");
    // At 100, 1e308 times the scale leaves the double range; at 1e-10 it gives 1e298 and stays
    // finite.
    for (Float scale : {100.0, 1e-10})
    {
        SCOPED_TRACE(scale);
        BaseObject* op = LoadMolecule(file);
        ASSERT_NE(op, nullptr);
        Set(op, OXTESSARY_SCALE, GeData(scale));
        Set(op, OXTESSARY_SHOW_NUCLEUS, GeData(true));
        const BaseObject* root = Build(op);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->GetDown(), nullptr); // carbon stands at least
        // The exporter refuses any non-finite number, so this export fails if one reached the
        // scene.
        const host::MeshScene scene = host::BuildPolygons(root, doc);
        const std::string path = (dir.Path() / "hostile.glb").string();
        std::string error;
        EXPECT_TRUE(host::ExportGlb(scene, path, &error)) << error;
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}
