// Drawing speed of the pictures at a large window size (1600 × 1200): each
// curve plot, the section plan and one redraw of the turned P-M-M surface,
// for the 1000 × 1000 mm column meshed to about 80,000 fibers. The curves
// are computed once on a coarser mesh of the same column; only the drawing
// is timed. A redraw must stay well under 16 ms for panning, turning and
// resizing to feel immediate.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

#include "analysis/load_check.h"
#include "analysis/mm_curve.h"
#include "analysis/mphi_curve.h"
#include "analysis/pm_curve.h"
#include "analysis/pmm_surface.h"
#include "view/pmm_view.h"
#include "draw/curve_plots.h"
#include "draw/pmm_surface_view.h"
#include "draw/section_plan.h"
#include "mesh/fiber_mesh.h"
#include "model/step_limits.h"
#include "gui_bench_main.h"
#include "square_column.h"

using namespace velt;

namespace {

constexpr int kW = 1600, kH = 1200;
constexpr int kCombinations = 1000;

// The column at 5 mm (about 80,000 fibers) with 1000 load combinations,
// checked, and the results of every analysis computed at 50 mm.
struct Fixture {
    SectionModel model;
    AnalysisResults results;

    Fixture()
    {
        SectionModel coarse = velt::bench::squareColumn();
        meshSection(coarse, "50", MeshGrades{5, 1, 1});
        for (int i = 0; i < kCombinations; ++i) {
            const double a = 2 * M_PI * i / kCombinations;
            coarse.FORCES.append(TFORCE{-5000.0 - 10.0 * (i % 700), 2000 * std::sin(a), 2000 * std::cos(a),
                                        "C" + std::to_string(i + 1), 0});
        }
        SolverState st;
        runPmmSurface(coarse, results, st);
        runPmAnalysis(coarse, results, st, -30);
        runMmAnalysis(coarse, results, st, "5000");
        runMphiAnalysis(coarse, results, st, MphiInput{});
        checkMember(coarse, st, CheckMinimums{});

        model = velt::bench::squareColumn();
        meshSection(model, "5", MeshGrades{5, 1, 1});
        model.FORCES = coarse.FORCES;
        model.CRIT_COMB = coarse.CRIT_COMB;
    }
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

// Times `draw` painting into a fresh painter on a 1600 × 1200 image.
template <class Draw>
void drawing(benchmark::State& state, Draw&& draw)
{
    const Fixture& f = fixture();
    QImage image(kW, kH, QImage::Format_RGB32);
    const PaintContext context{QRect(0, 0, kW, kH), 1};
    for (auto _ : state) {
        QPainter p(&image);
        draw(p, context);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fibers"] = f.model.NFIB();
}

void BM_PmPlot(benchmark::State& state)
{
    drawing(state, [](QPainter& p, const PaintContext& c) {
        GEN_PM_CURVE_IMAGE(p, c, fixture().results, fixture().model, LoadMarkers{true, true});
    });
}
BENCHMARK(BM_PmPlot)->Unit(benchmark::kMillisecond);

void BM_MmPlot(benchmark::State& state)
{
    drawing(state, [](QPainter& p, const PaintContext& c) {
        GEN_MM_CURVE_IMAGE(p, c, fixture().results, fixture().model, LoadMarkers{true, true});
    });
}
BENCHMARK(BM_MmPlot)->Unit(benchmark::kMillisecond);

void BM_MphiPlot(benchmark::State& state)
{
    drawing(state, [](QPainter& p, const PaintContext& c) { GEN_M_fai_CURVE_IMAGE(p, c, fixture().results); });
}
BENCHMARK(BM_MphiPlot)->Unit(benchmark::kMillisecond);

void BM_SectionPlan(benchmark::State& state)
{
    drawing(state, [](QPainter& p, const PaintContext& c) { drawSectionPlan(p, c, fixture().model); });
}
BENCHMARK(BM_SectionPlan)->Unit(benchmark::kMillisecond);

// One step of turning the view with the mouse: the view changes, the nodes
// are projected again and the whole picture is redrawn.
void BM_PmmSurfaceTurn(benchmark::State& state)
{
    PmmSurface surface = fixture().results.PMM;
    PmmView view;
    pmmDraw(surface, view, 1, 1, 1, kW, kH);
    pmmMouseDown(view, PmmButton::Left, 0, 0);
    int x = 0;
    drawing(state, [&](QPainter& p, const PaintContext& c) {
        x += 7;
        pmmMouseMove(view, x, x / 2, kW, kH);
        drawPmmSurface(p, c, surface, view);
    });
    state.counters["lines"] = surface.NPMMLINE();
}
BENCHMARK(BM_PmmSurfaceTurn)->Unit(benchmark::kMillisecond);

// The largest surface the window can be asked for (MAX_PM_STEPS axial-force
// levels: about 120,000 nodes and 240,000 lines), shaped like a column's
// (round in the moments, pointed at both ends of P), with the checked
// combinations marked, turned with the mouse at the window's own picture
// size (614 × 517) and at the large one. Each turn is kept in view, as the
// window does.
PmmSurface largestSurface()
{
    const int n = MAX_PM_STEPS, points = 2 * n + 2;
    PmmSurface s;
    s.PMM_P.assign(6, std::vector<double>(points + 1, 0));
    s.PMM_MX = s.PMM_MY = s.PMM_P;
    s.PMM_OK.assign(6, std::vector<char>(points + 1, 1));
    for (int c = 0; c < 6; ++c) {
        const double a = pmmCurveAngle(c) * M_PI / 180;
        for (int L = 0; L <= n; ++L) {
            const double t = static_cast<double>(L) / n, P = -4000 + 24000 * t;
            const double r = 3000 * std::sin(M_PI * t) * (1 - 0.4 * t);
            for (int side = 0; side < 2; ++side) {
                const int j = side == 0 ? L + 1 : 2 * n + 2 - L;
                const double sign = side == 0 ? 1 : -1;
                s.PMM_P[c][j] = P;
                s.PMM_MX[c][j] = sign * r * std::sin(a);
                s.PMM_MY[c][j] = sign * 0.8 * r * std::cos(a);
            }
        }
    }
    s.LIMIT = 0.0035;
    return s;
}

void BM_PmmLargestSurfaceTurn(benchmark::State& state)
{
    const int W = static_cast<int>(state.range(0)), H = static_cast<int>(state.range(1));
    static PmmSurface surface = largestSurface();
    const PaintContext context{QRect(0, 0, W, H), 1};
    const PmmMargins margins = pmmMargins(context, &fixture().model);
    PmmView view = pmmStartView();
    pmmDraw(surface, view, 1, 1, 1, W, H, margins);
    pmmMouseDown(view, PmmButton::Left, 0, 0);
    QImage image(W, H, QImage::Format_RGB32);
    int x = 0;
    for (auto _ : state) {
        x += 7;
        pmmMouseMove(view, x, x / 2, W, H);
        pmmKeepInView(surface, view, W, H, margins);
        QPainter p(&image);
        drawPmmSurface(p, context, surface, view, &fixture().model);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = surface.NPMMLINE();
    state.counters["loads"] = fixture().model.NFORCE();
}
BENCHMARK(BM_PmmLargestSurfaceTurn)->Args({614, 517})->Args({kW, kH})->Unit(benchmark::kMillisecond);

}  // namespace

VELT_GUI_BENCHMARK_MAIN()
