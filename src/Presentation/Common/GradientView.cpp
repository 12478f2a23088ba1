/*
 * Keeps a gradient's two colours, stop locations and direction as properties, and writes each one
 * to the gradient layer when it is set. It paints the layer over the whole view, or inside the
 * view's layer outline when there is one. A resize, palette change or style change rewrites all
 * three, so values set before layout still reach the gradient.
 */
#include "Presentation/Common/GradientView.h"

#include "Platform/Ui/ViewLayer.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QEvent>
#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(GradientView)

GradientView::GradientView(QWidget* parent)
    : QWidget(parent)
{
}

void GradientView::setStartColor(const QColor& color)
{
    startColor_ = color;
    updateColors();
}

void GradientView::setEndColor(const QColor& color)
{
    endColor_ = color;
    updateColors();
}

void GradientView::setStartLocation(double location)
{
    startLocation_ = location;
    updateLocations();
}

void GradientView::setEndLocation(double location)
{
    endLocation_ = location;
    updateLocations();
}

void GradientView::setHorizontalMode(bool horizontal)
{
    horizontalMode_ = horizontal;
    updatePoints();
}

void GradientView::setDiagonalMode(bool diagonal)
{
    diagonalMode_ = diagonal;
    updatePoints();
}

void GradientView::updatePoints()
{
    if (horizontalMode_) {
        // Points are fractions of the bounds. The horizontal gradient runs from mid-left to
        // mid-right, and the diagonal one from the top-right corner to the bottom-left.
        gradientLayer_.setStartPoint(diagonalMode_ ? QPointF(1, 0) : QPointF(0, 0.5));
        gradientLayer_.setEndPoint(diagonalMode_ ? QPointF(0, 1) : QPointF(1, 0.5));
    } else {
        // The plain vertical gradient spans only the middle half of the height.
        gradientLayer_.setStartPoint(diagonalMode_ ? QPointF(0, 0) : QPointF(0.5, 0.25));
        // The vertical diagonal runs from the top-left corner to the bottom-right.
        gradientLayer_.setEndPoint(diagonalMode_ ? QPointF(1, 1) : QPointF(0.5, 0.75));
    }
    update();
}

void GradientView::updateLocations()
{
    gradientLayer_.setLocations({ startLocation_, endLocation_ });
    update();
}

void GradientView::updateColors()
{
    gradientLayer_.setColors({ startColor_, endColor_ });
    update();
}

void GradientView::applyAll()
{
    updatePoints();
    updateLocations();
    updateColors();
}

void GradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const std::optional<QPainterPath> outline = ViewLayer::outline(*this);
    // With an outline, the gradient is filled inside it only when there are colours. Without one,
    // the layer paints the full rectangle.
    if (outline && !gradientLayer_.colors().isEmpty())
        outlineFill_.paint(painter, *outline, gradientLayer_.gradient(QRectF(rect())), devicePixelRatioF());
    else if (!outline)
        gradientLayer_.paint(painter, QRectF(rect()));
}

void GradientView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyAll();
}

void GradientView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyAll();
}

} // namespace vimble
