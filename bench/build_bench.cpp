// Load plus full cache build through the module file, by molecule size, and the glTF export.
#include "gltf_export.h"
#include "host.h"
#include "polygons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace cinema;

namespace
{
// A zig-zag chain of n carbons with n - 1 single bonds: the same shape at every size, so times compare.
std::string ChainFile(int n)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("tessary-chain-" + std::to_string(n) + ".mol")).string();
    std::ofstream out(path);
    out << "Chain " << n << "\n  tessary-bench\n\n";
    char line[128];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
    out << line;
    for (int i = 0; i < n; ++i)
    {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", i * 1.25,
                      (i % 2) * 0.8, 0.0);
        out << line;
    }
    for (int i = 1; i < n; ++i)
    {
        std::snprintf(line, sizeof line, "%3d%3d  1  0  0  0  0\n", i, i + 1);
        out << line;
    }
    out << "M  END\n";
    return path;
}

struct Session
{
    host::Module module;
    BaseDocument* doc = nullptr;
    BaseObject* op = nullptr;

    Session()
    {
        module.Load(TESSARY_MODULE_PATH);
        module.Start();
        doc = BaseDocument::Alloc();
        op = BaseObject::Alloc(1060013);
        doc->InsertObject(op, nullptr);
    }
    ~Session()
    {
        BaseDocument::Free(doc);
        module.Unload();
    }
};

void BM_LoadAndBuild(benchmark::State& state)
{
    const std::string file = ChainFile(int(state.range(0)));
    Session s;
    host::SetUserParameter(s.op, 20000, GeData(Filename(file.c_str())));
    for (auto _ : state)
    {
        host::PressButton(s.op, 20001);
        s.doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
        benchmark::DoNotOptimize(s.op->GetCache());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadAndBuild)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

void BM_ExportGlb999(benchmark::State& state)
{
    Session s;
    host::SetUserParameter(s.op, 20000, GeData(Filename(TESSARY_SOURCE_DIR "/examples/carbon-999.mol")));
    host::PressButton(s.op, 20001);
    s.doc->ExecutePasses(nullptr, true, true, true, BUILDFLAGS::NONE);
    const std::string out = (std::filesystem::temp_directory_path() / "tessary-bench.glb").string();
    for (auto _ : state)
    {
        const host::MeshScene scene = host::BuildPolygons(s.op->GetCache(), s.doc);
        std::string error;
        ExportGlb(scene, out, &error);
    }
}
BENCHMARK(BM_ExportGlb999)->Unit(benchmark::kMillisecond);
} // namespace
