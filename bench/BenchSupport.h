#pragma once

// What the benchmarks share. Windows they paint as a person sees them: shown and exposed, so that
// repainting a view paints its rows into the window's backing store. A window only shown, never
// exposed (no event loop turn after show()), paints nothing when repainted: its views only lay out.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace vimble::bench {

/// Whether a benchmark's windows paint what they show, or only lay it out.
enum class Painting { painted, unpainted };

/// Shows `window`; when painted, waits until the platform exposes it (five seconds at the most: a
/// window never exposed shows in the benchmarks' counts of what was painted).
inline void showWindow(QWidget& window, Painting painting)
{
    window.show();
    if (painting == Painting::unpainted)
        return;
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

/// Paints `view` now, as a window does between steps of a scroll, then delivers the events the
/// step posted, as an event loop would; undelivered events would pile up for the run.
inline void paintNow(QWidget& view)
{
    view.repaint();
    QCoreApplication::sendPostedEvents();
}

/// How long `pass` takes, for benchmarks that time two sides in turns within one iteration.
template <class Pass>
double millisecondsOf(Pass&& pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Runs `first` and `second` once each per iteration, in turns, so that both meet the same load of
/// a shared machine, which separate benchmarks would not; reports each one's mean milliseconds
/// ("<name>_ms") and the first's time as a multiple of the second's ("<first>_to_<second>").
template <class First, class Second>
void timeInTurns(benchmark::State& state, const std::string& firstName, First&& first, const std::string& secondName,
                 Second&& second)
{
    double firstTotal = 0;
    double secondTotal = 0;
    for (auto _ : state) {
        firstTotal += millisecondsOf(first);
        secondTotal += millisecondsOf(second);
    }
    const double passes = double(state.iterations());
    state.counters[firstName + "_ms"] = firstTotal / passes;
    state.counters[secondName + "_ms"] = secondTotal / passes;
    state.counters[firstName + "_to_" + secondName] = firstTotal / secondTotal;
}

/// The main of a benchmark of widgets: runs the benchmarks the command line asks for, offscreen
/// unless another platform is set.
inline int runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vimble::bench
