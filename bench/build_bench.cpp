// Load plus full cache build through the module file, by molecule size, the cache build alone, and the stages of
// the command line's main job after it (polygons, glTF export, preview picture) on the same molecules, each built
// as objects (<kObjects>) and as multi-instances (<kInstances>). Each reports the process's peak resident memory
// during the benchmark (peak_MB).
#include "bigmolecule.h"
#include "gltf_export.h"
#include "host.h"
#include "polygons.h"
#include "preview.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace cinema;

namespace
{
// Linux keeps the peak resident size of a process (VmHWM) and resets it to the present size on request. Memory
// that earlier benchmarks freed is handed back first, so that a benchmark's peak is close to its own; for exact
// figures run one benchmark per process (--benchmark_filter).
void ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // in kB
    return 0.0;
}

// Build As: one object per atom and bond, or one multi-instance object per element and bond order.
enum Mode
{
    kObjects = 1,
    kInstances = 2,
};

struct Session
{
    host::Module module;
    BaseDocument* doc = nullptr;
    BaseObject* op = nullptr;

    Session(int atoms, int mode)
    {
        module.Load(TESSARY_MODULE_PATH);
        module.Start();
        doc = BaseDocument::Alloc();
        op = BaseObject::Alloc(1060013);
        doc->InsertObject(op, nullptr, nullptr);
        host::SetUserParameter(op, 20100, GeData(Int32(mode)));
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

// From the second run on, the previous cache stays until the new one replaces it, as in the host.
// The sizes each stage is measured at: objects up to 100,000 atoms, instances up to a million.
void ObjectSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void InstanceSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

template <int MODE>
void BM_LoadAndBuild(benchmark::State& state)
{
    ResetPeakMemory();
    Session s(int(state.range(0)), MODE);
    for (auto _ : state)
    {
        s.LoadAndBuild();
        benchmark::DoNotOptimize(s.op->GetCache());
    }
    state.SetComplexityN(state.range(0));
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_TEMPLATE(BM_LoadAndBuild, kObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_LoadAndBuild, kInstances)->Apply(InstanceSizes)->Complexity(benchmark::oN);

// The cache build alone, the molecule loaded once: what an edit of a parameter costs.
template <int MODE>
void BM_CacheBuild(benchmark::State& state)
{
    ResetPeakMemory();
    Session s(int(state.range(0)), MODE);
    s.LoadAndBuild();
    for (auto _ : state)
    {
        s.op->SetDirty(DIRTYFLAGS::DATA);
        s.doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
        benchmark::DoNotOptimize(s.op->GetCache());
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_TEMPLATE(BM_CacheBuild, kObjects)->Apply(ObjectSizes);
BENCHMARK_TEMPLATE(BM_CacheBuild, kInstances)->Apply(InstanceSizes);

template <int MODE>
void BM_Polygons(benchmark::State& state)
{
    ResetPeakMemory();
    Session s(int(state.range(0)), MODE);
    s.LoadAndBuild();
    for (auto _ : state)
        benchmark::DoNotOptimize(host::BuildPolygons(s.op->GetCache(), s.doc));
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_TEMPLATE(BM_Polygons, kObjects)->Apply(ObjectSizes);
BENCHMARK_TEMPLATE(BM_Polygons, kInstances)->Apply(InstanceSizes);

template <int MODE>
void BM_ExportGlb(benchmark::State& state)
{
    ResetPeakMemory();
    Session s(int(state.range(0)), MODE);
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
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_TEMPLATE(BM_ExportGlb, kObjects)->Apply(ObjectSizes);
BENCHMARK_TEMPLATE(BM_ExportGlb, kInstances)->Apply(InstanceSizes);

template <int MODE>
void BM_Preview(benchmark::State& state)
{
    ResetPeakMemory();
    Session s(int(state.range(0)), MODE);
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
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_TEMPLATE(BM_Preview, kObjects)->Apply(ObjectSizes);
BENCHMARK_TEMPLATE(BM_Preview, kInstances)->Apply(InstanceSizes);
} // namespace
