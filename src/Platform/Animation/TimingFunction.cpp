/*
 * Maps an animation's linear progress to eased progress, through either a Qt easing curve made of
 * one cubic Bézier segment or a closed-form damped spring. The named factories build curves.
 * spring() stores a clamped damping and a velocity rescaled to the animation's duration.
 * valueForProgress pins both ends before it picks the curve or the spring formula.
 */
#include "Platform/Animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

QEasingCurve bezierCurve(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment starts at the curve's own origin (0, 0) and ends at (1, 1), so the two control
    // points only shape the middle.
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

// How fast the spring's swing dies away: to a thousandth of the distance by the end.
const qreal kSpringDecay = std::log(1000.0);

} // namespace

TimingFunction::TimingFunction(QEasingCurve curve)
    : curve_(std::move(curve))
{
}

TimingFunction::TimingFunction(Spring spring)
    : isSpring_(true)
    , spring_(spring)
{
}

TimingFunction TimingFunction::linear()
{
    return TimingFunction(QEasingCurve(QEasingCurve::Linear));
}

TimingFunction TimingFunction::easeIn()
{
    return TimingFunction(bezierCurve({ 0.42, 0 }, { 1, 1 }));
}

TimingFunction TimingFunction::easeOut()
{
    return TimingFunction(bezierCurve({ 0, 0 }, { 0.58, 1 }));
}

TimingFunction TimingFunction::easeInEaseOut()
{
    return TimingFunction(bezierCurve({ 0.42, 0 }, { 0.58, 1 }));
}

TimingFunction TimingFunction::cubicBezier(QPointF first, QPointF second)
{
    return TimingFunction(bezierCurve(first, second));
}

TimingFunction TimingFunction::spring(qreal damping, qreal initialVelocity, qreal duration)
{
    // The velocity is rescaled from distances per second to distances per duration:
    // initialVelocity 2 over 0.5 s gives 1. A negative duration counts as 0.
    return TimingFunction(Spring { std::clamp(damping, 0.01, 1.0), initialVelocity * std::max(duration, 0.0) });
}

qreal TimingFunction::valueForProgress(qreal progress) const
{
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    if (!isSpring_)
        return curve_.valueForProgress(progress);

    // The offset from the end follows a damped oscillator that starts one whole distance away.
    const qreal zeta = spring_.damping;
    // Choosing omega so that zeta times omega is ln 1000 makes the envelope 1/1000 at progress 1
    // for any damping; at zeta 0.5 it is about 0.03 at progress 0.5.
    const qreal omega = kSpringDecay / zeta;
    const qreal envelope = std::exp(-zeta * omega * progress);
    // Damping is clamped to at most 1, so this is the critically damped branch. Both branches
    // start at 0 with a slope equal to the stored velocity.
    if (zeta >= 1.0)
        return 1 + (-1 + (spring_.velocity - omega) * progress) * envelope;
    const qreal dampedOmega = omega * std::sqrt(1 - zeta * zeta);
    const qreal sine = (spring_.velocity - zeta * omega) / dampedOmega;
    return 1 + envelope * (-std::cos(dampedOmega * progress) + sine * std::sin(dampedOmega * progress));
}

} // namespace vimble
