// Analysis speed on a realistic section: the 1000 × 1000 mm C40 column with 20
// bars of 32 mm, meshed at 20 mm and at 10 mm (the argument). Each benchmark
// reports per run the solves, the solver passes over the fibers, and the time
// per pass. The pass the solver calls (forces and tangent) is timed beside a
// bare loop of the same work, and their ratio is reported.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "analysis/fiber_lanes.h"
#include "analysis/fiber_section.h"
#include "analysis/load_check.h"
#include "analysis/material_laws.h"
#include "analysis/parallel_solves.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "analysis/service_check.h"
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
    state.counters["coarse_passes"] = static_cast<double>(total.coarsePasses) / runs;
    if (total.passes > 0)
        state.counters["time/pass"] = benchmark::Counter(static_cast<double>(total.passes),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The yardstick for a pass: the same work as the solver's sweep (the forces
// and the tangent stiffness of every fiber by the same laws) as a plain loop
// over two arrays (concrete, steel) in eight partial sums, without tiles,
// skipping or per-tile constants, compiled for the widest vectors this
// processor has and without fused multiply-adds (the build's
// -ffp-contract=off), as the sweep is.
struct BareFibers {
    std::vector<double> cx, cy, ca, sx, sy, sa;  // concrete and steel, padded to 8 with zero area
    double fc = 0, e0 = 0, fy = 0;
};

// The column's fibers for the bare loop; empty where the column has more than
// one concrete or steel law (the loop takes one of each).
BareFibers bareFibers(const SectionModel& m)
{
    BareFibers b;
    bool first[2] = {true, true};
    for (const TFIB& f : m.FIBS) {
        const bool concrete = f.TY == FIB_CONCRETE;
        if (!concrete && f.TY != FIB_STEEL && f.TY != FIB_REBAR)
            continue;
        if (first[concrete]) {
            (concrete ? b.fc : b.fy) = concrete ? f.FC : f.FY1;
            if (concrete)
                b.e0 = f.EPS_0;
            first[concrete] = false;
        } else if (concrete ? (f.FC != b.fc || f.EPS_0 != b.e0) : f.FY1 != b.fy) {
            return BareFibers{};
        }
        (concrete ? b.cx : b.sx).push_back(f.X);
        (concrete ? b.cy : b.sy).push_back(f.Y);
        (concrete ? b.ca : b.sa).push_back(f.AREA);
    }
    for (auto* v : {&b.cx, &b.cy, &b.ca, &b.sx, &b.sy, &b.sa})
        while (v->size() % 8 != 0)
            v->push_back(0);
    return b;
}

// Built once per instruction set, the widest this processor runs chosen.
#define VELT_BARE_NS portable
#define VELT_BARE_LANES lanes::Portable
#include "bare_sweep_body.h"
#undef VELT_BARE_NS
#undef VELT_BARE_LANES
void bareSweepPortable(const BareFibers& b, double A, double B, double C, double* out)
{
    portable::bareBody(b, A, B, C, out);
}
#ifdef VELT_LANE_BUILDS
#pragma GCC push_options
#pragma GCC target("avx2")
#define VELT_BARE_NS avx2
#define VELT_BARE_LANES lanes::Avx2
#include "bare_sweep_body.h"
#undef VELT_BARE_NS
#undef VELT_BARE_LANES
void bareSweepAvx2(const BareFibers& b, double A, double B, double C, double* out) { avx2::bareBody(b, A, B, C, out); }
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
#define VELT_BARE_NS avx512
#define VELT_BARE_LANES lanes::Avx512
#include "bare_sweep_body.h"
#undef VELT_BARE_NS
#undef VELT_BARE_LANES
void bareSweepAvx512(const BareFibers& b, double A, double B, double C, double* out)
{
    avx512::bareBody(b, A, B, C, out);
}
#pragma GCC pop_options
#endif

using BareSweep = void (*)(const BareFibers&, double, double, double, double*);
const BareSweep bareSweep = [] {
#ifdef VELT_LANE_BUILDS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return &bareSweepAvx512;
    if (__builtin_cpu_supports("avx2"))
        return &bareSweepAvx2;
#endif
    return &bareSweepPortable;
}();

// A plane with the whole section in compression, so that no tile is skipped:
// every fiber of the pass is computed. The constant part moves by a rounding
// step each time, so no pass can be folded into the last.
constexpr double kPassB = 1e-6, kPassC = 3e-7;

// The bare loop alone.
void BM_BareLoop(benchmark::State& state)
{
    const BareFibers b = bareFibers(column(static_cast<int>(state.range(0))));
    if (b.cx.empty()) {
        state.SkipWithError("the column has more than one law of a kind");
        return;
    }
    double a = 0.001, out[9];
    for (auto _ : state) {
        bareSweep(b, a, kPassB, kPassC, out);
        benchmark::DoNotOptimize(out);
        a += 1e-12;
    }
    state.counters["fibers"] = static_cast<double>(b.cx.size() + b.sx.size());
}
BENCHMARK(BM_BareLoop)->Arg(20)->Arg(10);

// The pass the solver's iteration calls: forces and tangent stiffness.
void BM_SolverPass(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    const FiberSection fs(m);
    double a = 0.001;
    matrx2 tangent;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fs.sectionForces(vec3(a, kPassB, kPassC), tangent));
        benchmark::DoNotOptimize(tangent);
        a += 1e-12;
    }
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_SolverPass)->Arg(20)->Arg(10);

// The processor time of this thread: on a machine shared with other work the
// wall clock counts the time the thread was waiting.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The solver's pass and the bare loop timed side by side in one run, in
// alternating batches so that both see the same state of a shared machine:
// processor ns per pass of each ("sweep_ns", "bare_ns") and their ratio.
void BM_SolverPassAgainstBareLoop(benchmark::State& state)
{
    const SectionModel& m = column(static_cast<int>(state.range(0)));
    const FiberSection fs(m);
    const BareFibers b = bareFibers(m);
    if (b.cx.empty()) {
        state.SkipWithError("the column has more than one law of a kind");
        return;
    }
    constexpr int kBatch = 20;
    double a = 0.001, out[9];
    matrx2 tangent;
    double sweep = 0, bare = 0;  // seconds
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int k = 0; k < kBatch; ++k) {
            benchmark::DoNotOptimize(fs.sectionForces(vec3(a, kPassB, kPassC), tangent));
            benchmark::DoNotOptimize(tangent);
            a += 1e-12;
        }
        const double t1 = threadSeconds();
        for (int k = 0; k < kBatch; ++k) {
            bareSweep(b, a, kPassB, kPassC, out);
            benchmark::DoNotOptimize(out);
            a += 1e-12;
        }
        const double t2 = threadSeconds();
        sweep += t1 - t0;
        bare += t2 - t1;
    }
    const double passes = static_cast<double>(state.iterations()) * kBatch;
    const double sweepNs = sweep * 1e9 / passes;
    const double bareNs = bare * 1e9 / passes;
    state.counters["fibers"] = m.NFIB();
    state.counters["sweep_ns"] = sweepNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["sweep/bare"] = sweepNs / bareNs;
    state.SetLabel(std::string("sweep ") + sweepVariantName(sweepVariant()));
}
BENCHMARK(BM_SolverPassAgainstBareLoop)->Arg(20)->Arg(10);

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
BENCHMARK(BM_PmCurve)
    ->Args({20, 0})
    ->Args({20, 30})
    ->Args({10, 0})
    ->Args({10, 30})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same curve on one thread, timed by that thread's processor time: the
// whole work of the curve, which the load of a shared machine does not blur
// as it does the clock on the wall.
void BM_PmCurveOneThread(benchmark::State& state)
{
    const double ANG = static_cast<double>(state.range(1));
    setAnalysisThreads(1);
    runCommand(state, [&](SectionModel& m, AnalysisResults& r, SolverState& st) { runPmAnalysis(m, r, st, ANG); });
    setAnalysisThreads(0);
}
BENCHMARK(BM_PmCurveOneThread)->Args({20, 0})->Args({20, 30})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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

// The column with 1000 combinations from heavy tension to near the squash
// load, with moments of both signs about both axes.
SectionModel columnWith1000Loads(int meshSize)
{
    SectionModel m = column(meshSize);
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

// Check Member on 1000 combinations from heavy tension to near the squash
// load, with moments of both signs about both axes, and the default minimums.
void BM_CheckMember1000(benchmark::State& state)
{
    SectionModel m = columnWith1000Loads(static_cast<int>(state.range(0)));
    SolverState st;
    for (auto _ : state)
        checkMember(m, st, CheckMinimums{});
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMember1000)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same called from a thread of its own, as the Python module runs an
// analysis while its caller waits.
void BM_CheckMember1000FromAThread(benchmark::State& state)
{
    SectionModel m = columnWith1000Loads(static_cast<int>(state.range(0)));
    SolverState st;
    for (auto _ : state) {
        std::thread worker([&] { checkMember(m, st, CheckMinimums{}); });
        worker.join();
    }
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMember1000FromAThread)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from one thread kept for every run.
void BM_CheckMember1000FromOneKeptThread(benchmark::State& state)
{
    SectionModel m = columnWith1000Loads(static_cast<int>(state.range(0)));
    SolverState st;
    std::mutex lock;
    std::condition_variable wake;
    int asked = 0, done = 0;
    bool stop = false;
    std::thread worker([&] {
        std::unique_lock<std::mutex> l(lock);
        for (;;) {
            wake.wait(l, [&] { return stop || asked > done; });
            if (stop)
                return;
            l.unlock();
            checkMember(m, st, CheckMinimums{});
            l.lock();
            ++done;
            wake.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> l(lock);
        ++asked;
        wake.notify_all();
        wake.wait(l, [&] { return done == asked; });
    }
    {
        std::lock_guard<std::mutex> l(lock);
        stop = true;
    }
    wake.notify_all();
    worker.join();
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMember1000FromOneKeptThread)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one thread, timed by its processor time.
void BM_CheckMember1000OneThread(benchmark::State& state)
{
    setAnalysisThreads(1);
    BM_CheckMember1000(state);
    setAnalysisThreads(0);
}
BENCHMARK(BM_CheckMember1000OneThread)->Arg(20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Check Member on 100,000 combinations spread over the same range.
void BM_CheckMember100000(benchmark::State& state)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    m.FORCES.reset();
    for (int i = 1; i <= 100000; ++i) {
        TFORCE f;
        f.COMB_NAME = "C" + std::to_string(i);
        f.P = -(-5000.0 + 0.2 * i);
        f.MX = (i % 7 - 3) * 400.0;
        f.MY = (i % 11 - 5) * 300.0;
        m.FORCES.append(f);
    }
    SolverState st;
    for (auto _ : state)
        checkMember(m, st, CheckMinimums{});
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMember100000)->Arg(20)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same check followed by every combination's state at its own load and
// its service checks, as Check Member runs them in the load window.
void BM_CheckMemberWithService1000(benchmark::State& state)
{
    SectionModel m = column(static_cast<int>(state.range(0)));
    m.FORCES.reset();
    for (int i = 1; i <= 1000; ++i) {
        TFORCE f;
        f.COMB_NAME = "C" + std::to_string(i);
        f.P = -(-5000.0 + 20 * i);
        f.MX = (i % 7 - 3) * 400.0;
        f.MY = (i % 11 - 5) * 300.0;
        m.FORCES.append(f);
    }
    SolverState st;
    for (auto _ : state) {
        checkMember(m, st, CheckMinimums{});
        benchmark::DoNotOptimize(serviceOfCombinations(m, st, ServiceLimits{}));
    }
    report(state, m.NFIB(), st.counts);
}
BENCHMARK(BM_CheckMemberWithService1000)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
