#pragma once

#include "Platform/Animation/ShapeLayer.h"

namespace vimble {

/// The arc an action button spins while its request runs: two fifths of a circle, a quarter of
/// the button's height in radius, in a square as high as the button at its left edge.
class SpinnerLayer final : public ShapeLayer {
    Q_OBJECT

public:
    /// A hidden spinner for a button of `height`, on top of `host`'s layers.
    SpinnerLayer(qreal height, QWidget& host);

    QColor spinnerColor() const { return spinnerColor_; }
    void setSpinnerColor(const QColor& color);

    /// Fits the spinner to a button of `height`.
    void setButtonHeight(qreal height);
    /// Shows the spinner and turns it endlessly, once every 0.4 s.
    void animation();
    /// Hides it and ends the turning.
    void stopAnimation();

private:
    QColor spinnerColor_ = Qt::white;
};

} // namespace vimble
