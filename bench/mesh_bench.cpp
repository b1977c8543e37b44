// Meshing speed: a 1000 × 1000 mm column with 20 bars at several mesh sizes,
// a 1200 mm circular column at 10 mm, and a concrete block holding many small
// steel plates, checked (Check Section) and meshed as the batch program does:
// the time should grow about as the number of plates. The warm benchmarks
// mesh again and again in one process; BM_MeshSquareColumnColdProcess meshes
// once in a new process each run, as the command line does, so that it pays
// for the page faults and the first touch of every table.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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

// The first mesh of a new process: each run starts this program again with
// --cold-mesh SIZE, which meshes the column once and prints the wall and
// processor time of that mesh alone (not the start of the process) and the
// node count.
void BM_MeshSquareColumnColdProcess(benchmark::State& state)
{
    // The shell popen starts would be /proc/self/exe by then.
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --cold-mesh " +
                                std::to_string(state.range(0));
    double nodes = 0, processor = 0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double seconds = -1, cpu = 0;
        if (child) {
            if (std::fscanf(child, "%lf %lf %lf", &seconds, &cpu, &nodes) != 3)
                seconds = -1;
            if (pclose(child) != 0)
                seconds = -1;
        }
        if (seconds < 0) {
            state.SkipWithError("the child process did not mesh");
            break;
        }
        state.SetIterationTime(seconds);
        processor += cpu;
    }
    state.counters["nodes"] = nodes;
    // The child's processor time for its mesh, ms: on a shared machine the
    // wall clock also counts the time it waited.
    state.counters["cpu_ms"] = 1000 * processor / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MeshSquareColumnColdProcess)->Arg(20)->Arg(5)->Unit(benchmark::kMillisecond)->UseManualTime();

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

// The child of BM_MeshSquareColumnColdProcess.
int meshOnceCold(const char* size)
{
    SectionModel m = squareColumn();
    const std::clock_t cpu0 = std::clock();
    const auto start = std::chrono::steady_clock::now();
    meshSection(m, size, MeshGrades{});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    std::printf("%.9f %.9f %d\n", took.count(), cpu, m.MASS_NODES.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--cold-mesh") == 0)
        return meshOnceCold(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
