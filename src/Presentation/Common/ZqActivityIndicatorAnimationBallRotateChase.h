#pragma once

#include "Platform/Animation/LayerAnimation.h"
#include "Presentation/Common/ActivityIndicatorAnimationDelegate.h"

namespace vimble {

/// Five balls that chase each other round a circle, each with its own easing, growing or
/// shrinking as they go, so that they bunch up and spread out.
class ZqActivityIndicatorAnimationBallRotateChase final : public ActivityIndicatorAnimationDelegate {
public:
    void setUpAnimation(QWidget& layer, QSizeF size, const QColor& color) override;

    /// One ball's endless round for `rate` (0 for the first ball, 0.2 more for each next one):
    /// once round the circle about (`x`, `y`) as wide as `size`, from the top, clockwise, in
    /// 1.5 s, scaling from 1 − rate to 0.2 + rate.
    static LayerAnimation rotateAnimation(float rate, qreal x, qreal y, QSizeF size);
};

} // namespace vimble
