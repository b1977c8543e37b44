/*
 * Expands to a whole main function that reads the benchmark options, starts Qt, then runs the
 * registered benchmarks.
 */
#pragma once
// main() of the benchmarks that paint: fonts need a GUI application; no
// display is needed.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// The platform must be set before QGuiApplication is constructed, which reads it; a non-empty
// value from the caller is kept. Qt holds qtArgc by reference, so it must outlive app.
#define VELT_GUI_BENCHMARK_MAIN()                               \
    int main(int argc, char** argv)                             \
    {                                                           \
        benchmark::Initialize(&argc, argv);                     \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) \
            return 1;                                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))     \
            qputenv("QT_QPA_PLATFORM", "offscreen");            \
        int qtArgc = 1;                                         \
        QGuiApplication app(qtArgc, argv);                      \
        benchmark::RunSpecifiedBenchmarks();                    \
        benchmark::Shutdown();                                  \
        return 0;                                               \
    }
