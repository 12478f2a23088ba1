#pragma once

// Windows that benchmarks paint as a person sees them: shown and exposed, so that repainting a
// view paints its rows into the window's backing store. A window only shown, never exposed (no
// event loop turn after show()), paints nothing when repainted: its views only lay out.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace vimble::bench {

/// Whether a benchmark's windows paint what they show, or only lay it out.
enum class Painting { painted, unpainted };

/// Shows `window`; when painted, waits until the platform exposes it. False when that never comes.
inline bool showWindow(QWidget& window, Painting painting)
{
    window.show();
    if (painting == Painting::unpainted)
        return true;
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

/// Paints `view` now, as a window does between steps of a scroll, then delivers the events the
/// step posted, as an event loop would; undelivered events would pile up for the run.
inline void paintNow(QWidget& view)
{
    view.repaint();
    QCoreApplication::sendPostedEvents();
}

} // namespace vimble::bench
