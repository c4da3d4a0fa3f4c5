#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace kvl {

// Runs the benchmarks inside a GUI application, offscreen unless told
// otherwise: the PDF writer draws with the platform's fonts.
inline int RunGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kvl
