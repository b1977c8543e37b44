// The desktop program's start: from a new process to the main window built,
// shown and painted once (the splash still over it). Each run starts this
// binary again with --start-once; the child goes through what the program's
// main() does (without the user's settings) and prints when its section view
// first painted. Reported: the wall time from starting the process to that
// line, and the child's own phases.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/application.h"
#include "ui/section_view.h"
#include "ui/workspace.h"

namespace {

std::string self;

int startOnce(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velt::identifyApplication();
    const qint64 application = clock.elapsed();
    velt::Workspace workspace;
    velt::ApplicationWindows windows = velt::startUp(workspace, 1000);
    const qint64 built = clock.elapsed();
    windows.main->show();
    auto* view = windows.main->findChild<velt::SectionView*>();
    if (!view)
        return 1;
    QObject::connect(view, &velt::SectionView::painted, &app, [&] {
        std::printf("ready %lld %lld %lld\n", static_cast<long long>(application), static_cast<long long>(built),
                    static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    return QApplication::exec();
}

void BM_MainWindowReady(benchmark::State& state)
{
    long long application = 0, built = 0, painted = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* child = popen((self + " --start-once").c_str(), "r");
        if (!child) {
            state.SkipWithError("cannot start the program");
            return;
        }
        char line[256] = {};
        bool ready = false;
        while (std::fgets(line, sizeof line, child))
            if (std::sscanf(line, "ready %lld %lld %lld", &application, &built, &painted) == 3) {
                ready = true;
                break;
            }
        const auto end = std::chrono::steady_clock::now();
        pclose(child);
        if (!ready) {
            state.SkipWithError("the main window did not paint");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["application_ms"] = static_cast<double>(application);
    state.counters["built_ms"] = static_cast<double>(built);
    state.counters["painted_ms"] = static_cast<double>(painted);
}
BENCHMARK(BM_MainWindowReady)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start-once") == 0)
        return startOnce(argc, argv);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
