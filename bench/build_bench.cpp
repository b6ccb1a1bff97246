// Load plus full cache build through the module file, by molecule size, and the stages of the command line's
// main job after it (polygons, glTF export, preview picture) on the same molecules.
#include "bigmolecule.h"
#include "gltf_export.h"
#include "host.h"
#include "polygons.h"
#include "preview.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace cinema;

namespace
{
struct Session
{
    host::Module module;
    BaseDocument* doc = nullptr;
    BaseObject* op = nullptr;

    explicit Session(int atoms)
    {
        module.Load(TESSARY_MODULE_PATH);
        module.Start();
        doc = BaseDocument::Alloc();
        op = BaseObject::Alloc(1060013);
        doc->InsertObject(op, nullptr, nullptr);
        host::SetUserParameter(op, 20000, GeData(Filename(bigmolecule::TemporaryMolfile(atoms).c_str())));
    }
    ~Session()
    {
        BaseDocument::Free(doc);
        module.Unload();
    }
    void LoadAndBuild()
    {
        host::PressButton(op, 20001);
        doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    }
};

void BM_LoadAndBuild(benchmark::State& state)
{
    Session s(int(state.range(0)));
    for (auto _ : state)
    {
        s.LoadAndBuild();
        benchmark::DoNotOptimize(s.op->GetCache());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadAndBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_Polygons(benchmark::State& state)
{
    Session s(int(state.range(0)));
    s.LoadAndBuild();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::BuildPolygons(s.op->GetCache(), s.doc));
}
BENCHMARK(BM_Polygons)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportGlb(benchmark::State& state)
{
    Session s(int(state.range(0)));
    s.LoadAndBuild();
    const host::MeshScene scene = host::BuildPolygons(s.op->GetCache(), s.doc);
    const std::string out = (std::filesystem::temp_directory_path() / "tessary-bench.glb").string();
    for (auto _ : state)
    {
        std::string error;
        host::ExportGlb(scene, out, &error);
    }
    std::filesystem::remove(out);
    state.counters["meshes"] = double(scene.meshes.size());
}
BENCHMARK(BM_ExportGlb)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Preview(benchmark::State& state)
{
    Session s(int(state.range(0)));
    s.LoadAndBuild();
    const host::MeshScene scene = host::BuildPolygons(s.op->GetCache(), s.doc);
    for (auto _ : state)
    {
        host::PreviewImage image;
        std::string error;
        host::RenderPreviewImage(scene, host::PreviewOptions{}, &image, &error);
        benchmark::DoNotOptimize(image.rgb.data());
    }
    state.counters["triangles"] = double(scene.TriangleCount());
}
BENCHMARK(BM_Preview)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
