// ReadSdf against a bare line-by-line read of the same file: the largest V2000 example, and a generated
// V3000 file of 100,000 atoms.
#include "bigmolecule.h"
#include "sdfreader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace cinema;

namespace
{
const std::string kV2000 = TESSARY_SOURCE_DIR "/examples/carbon-999.mol";

const std::string& V3000File()
{
    return bigmolecule::TemporaryMolfile(100000);
}

// The floor: the same file read line by line through a buffer of the reader's size, nothing parsed.
void BM_GetlineBaseline(benchmark::State& state, const std::string& (*file)())
{
    static char line[9999];
    const std::string& path = file();
    for (auto _ : state)
    {
        std::ifstream in(path);
        Int lines = 0;
        while (in.getline(line, sizeof line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

void BM_ReadSdf(benchmark::State& state, const std::string& (*file)())
{
    ElementTable table;
    LoadElementTable(table, Filename(TESSARY_SOURCE_DIR "/res"));
    AtomList atoms;
    BondList bonds;
    SdfReader reader;
    const Filename name(file().c_str());
    for (auto _ : state)
    {
        reader.ReadSdf(nullptr, name, table, atoms, bonds);
        benchmark::DoNotOptimize(atoms.GetCount());
    }
    state.counters["atoms"] = double(atoms.GetCount());
    state.counters["bonds"] = double(bonds.GetCount());
}

const std::string& V2000File()
{
    return kV2000;
}

BENCHMARK_CAPTURE(BM_GetlineBaseline, v2000_999, V2000File);
BENCHMARK_CAPTURE(BM_ReadSdf, v2000_999, V2000File);
BENCHMARK_CAPTURE(BM_GetlineBaseline, v3000_100000, V3000File)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSdf, v3000_100000, V3000File)->Unit(benchmark::kMillisecond);
} // namespace
