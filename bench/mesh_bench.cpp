// Meshing speed: a 1000 × 1000 mm column with 20 bars at several mesh sizes,
// a 1200 mm circular column at 10 mm, and a concrete block holding many small
// steel plates, checked (Check Section) and meshed as the batch program does:
// the time should grow about as the number of plates.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "mesh/fiber_mesh.h"
#include "model/polygon_properties.h"
#include "model/section_check.h"
#include "square_column.h"

using namespace velt;
using velt::bench::squareColumn;

namespace {

SectionModel circularColumn()
{
    SectionModel m = FormCreate();
    m.CONC_POLY.setNPoint(24);
    for (int i = 0; i < 24; ++i) {
        const double a = (i + 1) * 15.0 * M_PI / 180;
        m.CONC_POLY.PT[static_cast<std::size_t>(i)] = {600 * std::cos(a), 600 * std::sin(a)};
    }
    for (int i = 1; i <= 20; ++i) {
        const double a = i * 18.0 * M_PI / 180;
        m.BARS.append(TBAR{540 * std::cos(a), 540 * std::sin(a), 32});
    }
    recomputeGeometry(m);
    return m;
}

void report(benchmark::State& state, const SectionModel& m)
{
    state.counters["nodes"] = m.MASS_NODES.count();
    state.counters["triangles"] = m.NSHELL();
    state.counters["fibers"] = m.NFIB();
    state.counters["nodes/s"] = benchmark::Counter(m.MASS_NODES.count(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MeshSquareColumn(benchmark::State& state)
{
    SectionModel m = squareColumn();
    const std::string size = std::to_string(state.range(0));
    for (auto _ : state)
        meshSection(m, size, MeshGrades{});
    report(state, m);
}
BENCHMARK(BM_MeshSquareColumn)->Arg(100)->Arg(50)->Arg(20)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_MeshCircularColumn10mm(benchmark::State& state)
{
    SectionModel m = circularColumn();
    for (auto _ : state)
        meshSection(m, "10", MeshGrades{});
    report(state, m);
}
BENCHMARK(BM_MeshCircularColumn10mm)->Unit(benchmark::kMillisecond);

// A square block with n 50 mm plates on a 100 mm pitch inside it.
SectionModel platesInBlock(int n)
{
    SectionModel m = FormCreate();
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    const double edge = side * 100.0 + 100;
    m.CONC_POLY.setNPoint(4);
    m.CONC_POLY.PT[0] = {-100, -100};
    m.CONC_POLY.PT[1] = {edge, -100};
    m.CONC_POLY.PT[2] = {edge, edge};
    m.CONC_POLY.PT[3] = {-100, edge};
    for (int k = 0; k < n; ++k) {
        const double x = (k / side) * 100.0, y = (k % side) * 100.0;
        TPOLYSHAPE p;
        p.setNPoint(4);
        p.PT[0] = {x, y};
        p.PT[1] = {x + 50, y};
        p.PT[2] = {x + 50, y + 50};
        p.PT[3] = {x, y + 50};
        m.STEEL_POLY.append(p);
    }
    recomputeGeometry(m);
    return m;
}

void BM_CheckAndMeshManySteelPlates(benchmark::State& state)
{
    SectionModel m = platesInBlock(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(checkSection(m));
        meshSection(m, "50", MeshGrades{});
    }
    report(state, m);
}
BENCHMARK(BM_CheckAndMeshManySteelPlates)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
