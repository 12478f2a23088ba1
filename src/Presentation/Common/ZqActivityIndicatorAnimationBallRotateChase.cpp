/*
 * Builds the five-ball chase indicator. `setUpAnimation` adds five circle sublayers, each `width /
 * 5` across, and gives each one an endless animation from `rotateAnimation` that moves it along a
 * circle centred in the layer. The balls differ only by their rate, which shifts each ball's
 * easing curve and scale range, so they drift apart and meet again.
 */
#include "Presentation/Common/ZqActivityIndicatorAnimationBallRotateChase.h"

#include "Platform/Animation/ShapeLayer.h"
#include "Presentation/Common/ActivityIndicatorShape.h"

#include <QWidget>

#include <cmath>

namespace vimble {

namespace {

constexpr std::chrono::milliseconds kRoundDuration(1500);
constexpr int kBallCount = 5;

} // namespace

void ZqActivityIndicatorAnimationBallRotateChase::setUpAnimation(QWidget& layer, QSizeF size, const QColor& color)
{
    // For example, a width of 50 gives a diameter of 10 and a path radius of (50 − 10) / 2 = 20.
    // This keeps each ball inside the size.
    const qreal diameter = size.width() / kBallCount;
    for (int i = 0; i < kBallCount; ++i) {
        // The rates are 0, 0.2, 0.4, 0.6 and 0.8.
        const float rate = float(i) / float(kBallCount);
        std::unique_ptr<ShapeLayer> ball = layerWith(ActivityIndicatorShape::circle, QSizeF(diameter, diameter), color);
        LayerAnimation round = rotateAnimation(rate, layer.width() / 2.0, layer.height() / 2.0,
                                               QSizeF(size.width() - diameter, size.height() - diameter));
        // The frame sits at the origin; the position path moves the ball.
        ball->setFrame(QRectF(0, 0, diameter, diameter));
        ball->addAnimation(QStringLiteral("animation"), std::move(round));
        ShapeLayer::addSublayer(layer, std::move(ball));
    }
}

LayerAnimation ZqActivityIndicatorAnimationBallRotateChase::rotateAnimation(float rate, qreal x, qreal y, QSizeF size)
{
    QPainterPath circle;
    // The arc sweeps a full 2π from 3π/2, so it ends where it starts and the repeat has no jump.
    ShapeLayer::addArc(circle, QPointF(x, y), size.width() / 2, 3 * M_PI / 2, 3 * M_PI / 2 + 2 * M_PI, true);
    LayerAnimation round;
    round.duration = kRoundDuration;
    // The first control point's y grows with the rate: 0.15 for the first ball, 0.95 for the last.
    round.timing = TimingFunction::cubicBezier(QPointF(0.5, 0.15f + rate), QPointF(0.25, 1.0));
    round.repeatsForever = true;
    // The first ball scales from 1 to 0.2, and the last from 0.2 to 1.0.
    round.scale = Keyframes<qreal>({ 1.0f - rate, 0.2f + rate });
    round.positionPath = circle;
    return round;
}

} // namespace vimble
