#pragma once

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Keyframes.h"

#include <QPointF>

#include <chrono>

class QWidget;

namespace vimble {

/// Fades and moves of widgets. A new fade or move of a widget finishes the one under way first,
/// so an interrupted fade still ends at its alpha and still completes (as cut short).
class ViewAnimation {
public:
    ViewAnimation() = delete;

    using Completion = Animation::Completion;

    /// From the widget's current alpha to `alpha`.
    static void fade(QWidget& view, qreal alpha, std::chrono::milliseconds duration, Completion completion = {},
                     TimingFunction timing = TimingFunction::easeInEaseOut());
    /// From the widget's current position to `position`, in its parent's coordinates.
    static void move(QWidget& view, QPoint position, std::chrono::milliseconds duration, Completion completion = {},
                     TimingFunction timing = TimingFunction::easeInEaseOut());
    /// Through `positions` (the first is where it starts), ending at the last.
    static void move(QWidget& view, Keyframes<QPointF> positions, std::chrono::milliseconds duration,
                     Completion completion = {}, TimingFunction timing = TimingFunction::easeInEaseOut());
};

} // namespace vimble
