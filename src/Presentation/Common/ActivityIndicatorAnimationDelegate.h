#pragma once

#include <QColor>
#include <QSizeF>

class QWidget;

namespace vimble {

/// One spinner animation: it adds its animated shape layers to a view.
class ActivityIndicatorAnimationDelegate {
public:
    virtual ~ActivityIndicatorAnimationDelegate() = default;

    /// Adds the animation's layers to `layer` (the view whose layers they become), drawn in a
    /// square of `size` in the view's middle, in `color`.
    virtual void setUpAnimation(QWidget& layer, QSizeF size, const QColor& color) = 0;
};

} // namespace vimble
