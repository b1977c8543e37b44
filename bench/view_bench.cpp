// Redrawing the section view (DRAW_STRU with every layer and switch on) of
// the 1000 × 1000 mm column with an encased steel I, meshed to about 80,000
// fibers, with five bars selected: fitted to the view, zoomed in eight times
// far (the picture mostly outside the view) and zoomed in so far that every
// fiber centre is drawn. A redraw must stay under 16 ms on one core so that
// panning and zooming follow the mouse.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"
#include "view/view_fit.h"
#include "view/view_transform.h"
#include "square_column.h"
#include "draw/section_picture.h"
#include "gui_bench_main.h"

using namespace velt;

namespace {

// The view of the designed main window, and a large screen.
struct ViewSize {
    int W, H;
};
constexpr ViewSize kSizes[] = {{863, 700}, {1600, 1200}};

SectionModel meshedColumn()
{
    SectionModel m = velt::bench::squareColumn();
    TPOLYSHAPE steel;
    const TPOS pts[] = {{-150, -200}, {150, -200}, {150, -180}, {10, -180}, {10, 180},   {150, 180},
                        {150, 200},   {-150, 200}, {-150, 180}, {-10, 180}, {-10, -180}, {-150, -180}};
    steel.setNPoint(12);
    for (int i = 0; i < 12; ++i)
        steel.PT[static_cast<std::size_t>(i)] = pts[i];
    m.STEEL_POLY.append(steel);
    recomputeGeometry(m);
    meshSection(m, "5", MeshGrades{5, 1, 1});
    for (int b = 1; b <= 5; ++b)
        m.SEL.append(b);
    return m;
}

const SectionModel& column()
{
    static const SectionModel m = meshedColumn();
    return m;
}

// Args: view size index, zoom steps in (each × 1.1 after fitting). Every
// frame moves the view by a pixel, as a pan does, so that each one draws the
// fibers anew.
void BM_SectionViewRedraw(benchmark::State& state)
{
    const ViewSize size = kSizes[state.range(0)];
    SectionModel m = column();
    fitView(m, size.W, size.H);
    for (int i = 0; i < state.range(1); ++i)
        zoomIn(m);
    QImage image(size.W, size.H, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        panView(m, (step++ % 2) ? -1 : 1, 0);
        QPainter p(&image);
        DRAW_STRU(p, sectionViewContext(m, QRect(0, 0, size.W, size.H)), m);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fibers"] = m.NFIB();
    state.counters["px_per_mm"] = m.VIEW_SCALE;
}
// Fitted; 2.4 times larger (9 steps: the whole section in view, every mesh
// line drawn); 8.1 times (22 steps); 45 times (40 steps).
BENCHMARK(BM_SectionViewRedraw)
    ->ArgsProduct({{0, 1}, {0, 9, 22, 40}})
    ->ArgNames({"size", "zoom_steps"})
    ->Unit(benchmark::kMillisecond);

// A redraw with the view as it was (the selection, the rubber band or the
// ring under the cursor changed): the fibers are not drawn again. Args: zoom
// steps, at 1600 × 1200.
void BM_SectionViewRedrawSameView(benchmark::State& state)
{
    const ViewSize size = kSizes[1];
    SectionModel m = column();
    fitView(m, size.W, size.H);
    for (int i = 0; i < state.range(0); ++i)
        zoomIn(m);
    QImage image(size.W, size.H, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        m.SEL.setCount(0);
        m.SEL.append(1 + step++ % 5);
        QPainter p(&image);
        DRAW_STRU(p, sectionViewContext(m, QRect(0, 0, size.W, size.H)), m);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fibers"] = m.NFIB();
}
BENCHMARK(BM_SectionViewRedrawSameView)->Arg(0)->Arg(9)->Arg(22)->ArgName("zoom_steps")->Unit(benchmark::kMillisecond);

}  // namespace

VELT_GUI_BENCHMARK_MAIN()
