#pragma once

#include <QtGlobal>

class QWidget;

namespace vimble {

/// A widget's opacity, 0 to 1, the way the screens fade and dim their views.
class ViewAlpha {
public:
    ViewAlpha() = delete;

    static qreal alpha(const QWidget& widget);
    /// 1 removes the effect, so an opaque widget costs nothing to paint (a rounded widget drawn
    /// through a picture keeps its layer's, see `ViewLayer`).
    static void setAlpha(QWidget& widget, qreal alpha);
};

} // namespace vimble
