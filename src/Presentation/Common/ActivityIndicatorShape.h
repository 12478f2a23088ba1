#pragma once

#include <QColor>
#include <QSizeF>

#include <memory>

namespace vimble {

class ShapeLayer;

/// The shapes spinner animations are built from.
enum class ActivityIndicatorShape {
    circle,
    circleSemi,
    ring,
    ringTwoHalfVertical,
    ringTwoHalfHorizontal,
    ringThirdFour,
    rectangle,
    triangle,
    line,
    pacman,
    stroke,
};

/// A new layer of the shape, as large as `size`, at (0, 0), filled or stroked in `color`.
std::unique_ptr<ShapeLayer> layerWith(ActivityIndicatorShape shape, QSizeF size, const QColor& color);

} // namespace vimble
