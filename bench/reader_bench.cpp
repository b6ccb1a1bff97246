// Reading the largest V2000 record against a bare line-by-line read of the same file.
#include "sdfreader.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace
{
const char* const kFile = TESSARY_SOURCE_DIR "/examples/carbon-999.mol";

// The floor: the same file read line by line through the same buffer, nothing parsed.
void BM_GetlineBaseline(benchmark::State& state)
{
    static char line[9999];
    for (auto _ : state)
    {
        std::ifstream in(kFile);
        Int lines = 0;
        while (in.getline(line, sizeof line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_GetlineBaseline);

void BM_ReadSdf(benchmark::State& state)
{
    ElementTable table;
    LoadElementTable(table, Filename(TESSARY_SOURCE_DIR "/res"));
    AtomArray atoms;
    BondArray bonds;
    SdfReader reader;
    for (auto _ : state)
    {
        reader.ReadSdf(nullptr, Filename(kFile), table, atoms, bonds);
        benchmark::DoNotOptimize(atoms.GetCount());
    }
    state.counters["atoms"] = double(atoms.GetCount());
    state.counters["bonds"] = double(bonds.GetCount());
}
BENCHMARK(BM_ReadSdf);
} // namespace
