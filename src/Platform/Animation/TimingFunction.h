#pragma once

#include <QEasingCurve>
#include <QPointF>

namespace vimble {

/// How an animation's progress runs over its duration: an easing curve, or a damped spring that
/// may overshoot its end before it settles there.
class TimingFunction {
public:
    static TimingFunction linear();
    static TimingFunction easeIn();
    static TimingFunction easeOut();
    static TimingFunction easeInEaseOut();
    /// The cubic Bézier from (0, 0) to (1, 1) with the two control points.
    static TimingFunction cubicBezier(QPointF first, QPointF second);
    /// A spring with `damping` from just above 0 (bouncy) to 1 (no overshoot), starting at
    /// `initialVelocity` (1 covers the whole distance in one second at that speed), that settles
    /// by the end of the animation's `duration` in seconds.
    static TimingFunction spring(qreal damping, qreal initialVelocity, qreal duration);

    /// Eased progress for `progress` from 0 to 1; exactly 0 at 0 and 1 at 1.
    qreal valueForProgress(qreal progress) const;

private:
    struct Spring {
        qreal damping;
        qreal velocity; // in distances per duration
    };

    explicit TimingFunction(QEasingCurve curve);
    explicit TimingFunction(Spring spring);

    QEasingCurve curve_;
    bool isSpring_ = false;
    Spring spring_ {};
};

} // namespace vimble
