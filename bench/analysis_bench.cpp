// Analysis speed on a realistic section: a 1000 × 1000 mm C40 column with 20
// 32 mm bars meshed at 25 mm (about 3700 fibers). Measures one solver pass
// (packed arrays against a sweep over the model's fiber records), one solve,
// and each analysis command.

#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/load_check.h"
#include "analysis/material_laws.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"

using namespace velt;

namespace {

const SectionModel& column()
{
    static const SectionModel model = [] {
        SectionModel m = FormCreate();
        m.CONC_POLY.setNPoint(4);
        m.CONC_POLY.PT[0] = {-500, -500};
        m.CONC_POLY.PT[1] = {500, -500};
        m.CONC_POLY.PT[2] = {500, 500};
        m.CONC_POLY.PT[3] = {-500, 500};
        const double c = 440;
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 5; ++k) {
                const double t = -c + 2 * c * k / 5;
                const TPOS p = side == 0   ? TPOS{t, -c}
                               : side == 1 ? TPOS{c, t}
                               : side == 2 ? TPOS{-t, c}
                                           : TPOS{-c, -t};
                m.BARS.append(TBAR{p.X, p.Y, 32});
            }
        recomputeGeometry(m, 1000, 800);
        meshSection(m, "25", MeshGrades{5, 1, 1}, 1000, 800);
        for (int i = 1; i <= 100; ++i)
            m.FORCES.append(TFORCE{-2000.0 - 80 * i, 50.0 + 7 * i, 900.0 - 11 * i, "C" + std::to_string(i), 0});
        return m;
    }();
    return model;
}

void fibersCounter(benchmark::State& state, double fibersPerIteration)
{
    state.counters["fibers"] = column().NFIB();
    state.counters["fibers/s"] = benchmark::Counter(fibersPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FiberPassPacked(benchmark::State& state)
{
    const FiberSection fs(column());
    double a = 0.001;
    for (auto _ : state) {
        const Vec3 SS = fs.sectionForces(vec3(a, 1e-6, 3e-6));
        benchmark::DoNotOptimize(SS);
        a += 1e-12;
    }
    fibersCounter(state, column().NFIB());
}
BENCHMARK(BM_FiberPassPacked);

// The same pass over the model's wide fiber records, with a branch on the
// kind per fiber: what the packed arrays save.
void BM_FiberPassModelRecords(benchmark::State& state)
{
    const SectionModel& m = column();
    double a = 0.001;
    for (auto _ : state) {
        double N = 0, MX = 0, MY = 0;
        for (const TFIB& f : m.FIBS) {
            const double eps = a + 1e-6 * f.X + 3e-6 * f.Y;
            const double s = f.TY == FIB_CONCRETE ? CONCRETE01(f.FC, f.EPS_0, eps) : STEEL01(STEEL_LAW_ES, f.FY1, eps);
            N += s * f.AREA;
            MX += s * f.AREA * f.X;
            MY += s * f.AREA * f.Y;
        }
        benchmark::DoNotOptimize(N);
        benchmark::DoNotOptimize(MX);
        benchmark::DoNotOptimize(MY);
        a += 1e-12;
    }
    fibersCounter(state, m.NFIB());
}
BENCHMARK(BM_FiberPassModelRecords);

void BM_PackSection(benchmark::State& state)
{
    for (auto _ : state) {
        FiberSection fs(column());
        benchmark::DoNotOptimize(fs);
    }
    fibersCounter(state, column().NFIB());
}
BENCHMARK(BM_PackSection);

void BM_LoadFractionSolve(benchmark::State& state)
{
    const FiberSection fs(column());
    SolverState st;
    for (auto _ : state)
        benchmark::DoNotOptimize(CALC_LOAD_FRACTION_TYPE1(fs, st, SECTION_CONCRETE, 5000, 300, 800, 0, 0, 0));
}
BENCHMARK(BM_LoadFractionSolve)->Unit(benchmark::kMicrosecond);

void BM_PmCurve(benchmark::State& state)
{
    SectionModel m = column();
    AnalysisResults r;
    SolverState st;
    for (auto _ : state)
        runPmAnalysis(m, r, st, -45);
}
BENCHMARK(BM_PmCurve)->Unit(benchmark::kMillisecond);

void BM_MmCurve(benchmark::State& state)
{
    SectionModel m = column();
    AnalysisResults r;
    SolverState st;
    for (auto _ : state)
        runMmAnalysis(m, r, st, "5000");
}
BENCHMARK(BM_MmCurve)->Unit(benchmark::kMillisecond);

void BM_CheckMember100(benchmark::State& state)
{
    SectionModel m = column();
    SolverState st;
    for (auto _ : state)
        checkMember(m, st, CheckMinimums{});
}
BENCHMARK(BM_CheckMember100)->Unit(benchmark::kMillisecond);

void BM_MphiCurve(benchmark::State& state)
{
    SectionModel m = column();
    AnalysisResults r;
    SolverState st;
    const MphiInput in{MphiAxis::AboutX, false, 3000, 0.0035, 20};
    for (auto _ : state)
        runMphiAnalysis(m, r, st, in);
}
BENCHMARK(BM_MphiCurve)->Unit(benchmark::kMillisecond);

void BM_PmmSurface(benchmark::State& state)
{
    SectionModel m = column();
    AnalysisResults r;
    SolverState st;
    for (auto _ : state)
        runPmmSurface(m, r, st);
}
BENCHMARK(BM_PmmSurface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
