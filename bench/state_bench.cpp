// The state of the section at a load for the 1000 × 1000 mm column meshed to
// about 80,000 fibers: computing it (every fiber's strain and stress, the
// forces, the neutral axis, the extremes) and drawing it, on one core.
// Stepping through combinations with the arrow keys does both at every step,
// so together they must stay under 50 ms to feel immediate.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "analysis/load_check.h"
#include "analysis/section_state.h"
#include "draw/section_state_view.h"
#include "mesh/fiber_mesh.h"
#include "gui_bench_main.h"
#include "square_column.h"

using namespace velt;

namespace {

// The column at 5 mm with four combinations checked on those fibers.
struct Fixture {
    SectionModel model;
    AnalysisResults results;

    Fixture()
    {
        model = velt::bench::squareColumn();
        meshSection(model, "5", MeshGrades{5, 1, 1});
        for (const auto& [P, MX, MY] : {std::tuple{-8000.0, 1500.0, 900.0},
                                        {-3000.0, -2500.0, 1200.0},
                                        {-15000.0, 300.0, -2000.0},
                                        {1000.0, 1200.0, 1100.0}})
            model.FORCES.append(TFORCE{P, MX, MY, "C", 0});
        SolverState st;
        const CheckMinimums mins;
        const CheckResult check = checkMember(model, st, mins);
        keepCheckStates(results, model, check, mins);
        results.CRIT_SOURCE = model.MESH_SOURCE;
    }
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

void BM_StateCompute(benchmark::State& state)
{
    const Fixture& f = fixture();
    int comb = 0;
    for (auto _ : state) {
        const SectionState s = sectionState(f.model, f.results, {StateOrigin::Combination, comb % 4 + 1});
        benchmark::DoNotOptimize(s.forces);
        ++comb;
    }
    state.counters["fibers"] = f.model.NFIB();
}
BENCHMARK(BM_StateCompute)->Unit(benchmark::kMillisecond);

// One step to the next combination in a window of W × H: the state, its
// fiber layer and the whole picture.
void BM_StateComputeAndDraw(benchmark::State& state)
{
    const Fixture& f = fixture();
    const int W = static_cast<int>(state.range(0)), H = W * 3 / 4;
    QImage image(W, H, QImage::Format_RGB32);
    const PaintContext context{QRect(0, 0, W, H), 1};
    int comb = 0;
    for (auto _ : state) {
        const SectionState s = sectionState(f.model, f.results, {StateOrigin::Combination, comb % 4 + 1});
        QPainter p(&image);
        drawSectionState(p, context, f.model, s);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        ++comb;
    }
    state.counters["fibers"] = f.model.NFIB();
}
BENCHMARK(BM_StateComputeAndDraw)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace

VELT_GUI_BENCHMARK_MAIN()
