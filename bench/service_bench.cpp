// The state at a load and the service checks on the benchmark column: one
// state (target under 1 ms at 5k fibers), and Check Member on 1000
// combinations followed by the state at the load and the service checks of
// every carried one, beside the check alone (target: under twice its time).

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/load_check.h"
#include "analysis/load_state.h"
#include "analysis/service_check.h"
#include "mesh/fiber_mesh.h"
#include "square_column.h"

namespace velt {
namespace {

SectionModel column(int meshSize)
{
    SectionModel m = bench::squareColumn();
    meshSection(m, std::to_string(meshSize), MeshGrades{5, 1, 1});
    m.FORCES.reset();
    for (int i = 1; i <= 1000; ++i) {
        TFORCE f;
        f.COMB_NAME = "C" + std::to_string(i);
        f.P = -(-5000.0 + 20 * i);  // the file counts compression negative
        f.MX = (i % 7 - 3) * 400.0;
        f.MY = (i % 11 - 5) * 300.0;
        m.FORCES.append(f);
    }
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

void BM_CheckMember1000Alone(benchmark::State& state)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    SolverState st;
    for (auto _ : state)
        checkMember(m, st, CheckMinimums{});
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_CheckMember1000Alone)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckMember1000WithService(benchmark::State& state)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    SolverState st;
    const ServiceLimits limits;
    int carried = 0;
    for (auto _ : state) {
        checkMember(m, st, CheckMinimums{});
        carried = 0;
        for (const CombinationService& c : checkServiceOfCombinations(m, limits, st))
            carried += c.outcome == CombinationService::Outcome::Checked ? 1 : 0;
    }
    state.counters["fibers"] = m.NFIB();
    state.counters["carried"] = carried;
}
BENCHMARK(BM_CheckMember1000WithService)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velt

BENCHMARK_MAIN();
