// Analysis speed on a realistic section: the 1000 × 1000 mm C40 column with 20
// bars of 32 mm, meshed at 20 mm and at 10 mm (the argument). Each benchmark
// reports per run the solves, the solver passes over the fibers, and the time
// per pass; a bare loop that only sums area·X over the same fibers is the
// yardstick for a pass.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "mesh/fiber_mesh.h"
#include "square_column.h"

using namespace velt;

namespace {

// The column meshed at `size` mm with the default steps (P-M 30, Myy-Mzz
// 24), made once per size.
const SectionModel& column(int size)
{
    static std::map<int, SectionModel> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        SectionModel m = velt::bench::squareColumn();
        meshSection(m, std::to_string(size), MeshGrades{5, 1, 1});
        m.PM_STEPS = 30;
        m.MM_STEPS = 24;
        it = cache.emplace(size, std::move(m)).first;
    }
    return it->second;
}

// Counters per run of the benchmark: fibers, solves, passes and the time of
// one pass (the run's time spread over its passes).
void report(benchmark::State& state, int fibers, const SolveCounts& total)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["fibers"] = fibers;
    state.counters["solves"] = static_cast<double>(total.solves) / runs;
    state.counters["passes"] = static_cast<double>(total.passes) / runs;
    state.counters["unconverged"] = static_cast<double>(total.unconverged) / runs;
    state.counters["searched"] = static_cast<double>(total.searched) / runs;
    if (total.passes > 0)
        state.counters["time/pass"] = benchmark::Counter(static_cast<double>(total.passes),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The yardstick: Σ AREA·X over the fibers, as plain a loop as it gets.
void BM_BareLoop(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    std::vector<double> x, area;
    for (const TFIB& f : m.FIBS) {
        x.push_back(f.X);
        area.push_back(f.AREA);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(x.data());
        double sum = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            sum += area[i] * x[i];
        benchmark::DoNotOptimize(sum);
    }
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_BareLoop)->Arg(20)->Arg(10);

// The same sum in four interleaved partial sums, as the solver pass keeps
// its own, so the compiler can use vector registers: the strictest
// yardstick.
void BM_BareLoopFourSums(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    std::vector<double> x, area;
    for (const TFIB& f : m.FIBS) {
        x.push_back(f.X);
        area.push_back(f.AREA);
    }
    while (x.size() % 4 != 0) {
        x.push_back(0);
        area.push_back(0);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(x.data());
        double s[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < x.size(); i += 4)
            for (std::size_t k = 0; k < 4; ++k)
                s[k] += area[i + k] * x[i + k];
        double sum = (s[0] + s[1]) + (s[2] + s[3]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_BareLoopFourSums)->Arg(20)->Arg(10);

// One solver pass over every fiber: a plane with the whole section in
// compression, so no part of it is skipped.
void BM_SolverPass(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    const FiberSection fs(m);
    double a = 0.001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs.sectionForces(vec3(a, 1e-6, 3e-7)));
        a += 1e-12;
    }
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_SolverPass)->Arg(20)->Arg(10);

void BM_Solve(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    const FiberSection fs(m);
    SolverState st;
    for (auto _ : state)
        benchmark::DoNotOptimize(CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 5000, 300, 800, 0, 0, 0));
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_Solve)->Arg(20)->Arg(10)->Unit(benchmark::kMicrosecond);

// Runs a command on the column at the benchmark's mesh size, each run with
// the results and solver state of the last, as a window would. The commands
// spread their solves over the cores, so they are timed by the clock on the
// wall.
template <class Command>
void runCommand(benchmark::State& state, Command&& command)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    AnalysisResults r;
    SolverState st;
    for (auto _ : state)
        command(m, r, st);
    report(state, m.NFIB(), st.counts);
}

// The P-M curve with 30 steps at the window's default direction (Mxx, 0°)
// and at 30°, where the search at the tension end takes longest.
void BM_PmCurve(benchmark::State& state)
{
    const double ANG = static_cast<double>(state.range(1));
    runCommand(state, [&](SectionModel& m, AnalysisResults& r, SolverState& st) { runPmAnalysis(m, r, st, ANG); });
}
BENCHMARK(BM_PmCurve)->Args({20, 0})->Args({20, 30})->Args({10, 0})->Args({10, 30})->Unit(benchmark::kMillisecond)->UseRealTime();

// The Myy-Mzz contour with 24 steps at the window's default 1000 kN.
void BM_MmCurve(benchmark::State& state)
{
    runCommand(state, [](SectionModel& m, AnalysisResults& r, SolverState& st) { runMmAnalysis(m, r, st, "1000"); });
}
BENCHMARK(BM_MmCurve)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The M-Phi curve with the window's defaults: 1000 kN, 0.0035, 20 steps.
void BM_MphiCurve(benchmark::State& state)
{
    const MphiInput in{MphiAxis::AboutX, false, 1000, 0.0035, 20};
    runCommand(state, [&](SectionModel& m, AnalysisResults& r, SolverState& st) { runMphiAnalysis(m, r, st, in); });
}
BENCHMARK(BM_MphiCurve)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The six P-M curves of the surface, 30 steps each.
void BM_PmmSurface(benchmark::State& state)
{
    runCommand(state, [](SectionModel& m, AnalysisResults& r, SolverState& st) { runPmmSurface(m, r, st); });
}
BENCHMARK(BM_PmmSurface)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Check Member on 1000 combinations from heavy tension to near the squash
// load, with moments of both signs about both axes, and the default minimums.
void BM_CheckMember1000(benchmark::State& state)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    m.FORCES.reset();
    for (int i = 1; i <= 1000; ++i) {
        TFORCE f;
        f.COMB_NAME = "C" + std::to_string(i);
        f.P = -(-5000.0 + 20 * i);  // the file counts compression negative
        f.MX = (i % 7 - 3) * 400.0;
        f.MY = (i % 11 - 5) * 300.0;
        m.FORCES.append(f);
    }
    SolverState st;
    for (auto _ : state)
        checkMember(m, st, CheckMinimums{});
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMember1000)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
