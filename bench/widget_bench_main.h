#pragma once
// main() of the benchmarks that need widgets: an application drawn off screen unless a
// platform is asked for, then every registered benchmark.

#include <QApplication>

#include <benchmark/benchmark.h>

inline int run_widget_benchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
