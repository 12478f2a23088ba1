/*
 * Builds and drives the button's spinner arc: the host button sizes it, starts it with animation
 * and ends it with stopAnimation.
 */
#include "Presentation/Common/SpinnerLayer.h"

#include <cmath>

namespace vimble {

namespace {

constexpr std::chrono::milliseconds kTurnDuration(400);

} // namespace

SpinnerLayer::SpinnerLayer(qreal height, QWidget& host)
    : ShapeLayer(&host)
{
    setFillColor(std::nullopt);
    setStrokeColor(spinnerColor_);
    setLineWidth(1);
    // Only the first 40% of the circular path is stroked, and that part is the visible arc.
    setStrokeEnd(0.4);
    setHidden(true);
    setButtonHeight(height);
}

void SpinnerLayer::setSpinnerColor(const QColor& color)
{
    spinnerColor_ = color;
    setStrokeColor(color);
}

void SpinnerLayer::setButtonHeight(qreal height)
{
    setFrame(QRectF(0, 0, height, height));
    QPainterPath arc;
    // A full circle starting at the top, with a quarter of the height as radius: height 44 gives
    // radius 11 centred at 22, 22.
    addArc(arc, QPointF(height / 2, height / 2), height / 4, -M_PI / 2, 3 * M_PI / 2, true);
    setPath(arc);
}

void SpinnerLayer::animation()
{
    setHidden(false);
    LayerAnimation turn;
    turn.duration = kTurnDuration;
    turn.timing = TimingFunction::linear();
    turn.repeatsForever = true;
    turn.rotation = Keyframes<qreal>({ 0, 2 * M_PI });
    addAnimation(QStringLiteral("transform.rotation.z"), std::move(turn));
}

void SpinnerLayer::stopAnimation()
{
    setHidden(true);
    removeAllAnimations();
    setRotation(0);
}

} // namespace vimble
