// The state at a load on the benchmark column (target under 1 ms at 5k
// fibers). Check Member with the service checks of every combination is
// BM_CheckMemberWithService1000 in analysis_bench, beside the check alone.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/load_state.h"
#include "mesh/fiber_mesh.h"
#include "square_column.h"

namespace velt {
namespace {

SectionModel column(int meshSize)
{
    SectionModel m = bench::squareColumn();
    meshSection(m, std::to_string(meshSize), MeshGrades{5, 1, 1});
    return m;
}

void BM_StateAtLoad(benchmark::State& state)
{
    const SectionModel m = column(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sectionStateAtLoad(m, 8000, 900, -600));
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_StateAtLoad)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velt

BENCHMARK_MAIN();
