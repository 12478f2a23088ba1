#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class QLinearGradient;
class QPainter;
class QRectF;

namespace vimble {

/// A linear gradient over a rectangle, in the manner of a gradient layer: colours at locations
/// along the line from `startPoint` to `endPoint`, both in the unit square of the rectangle
/// ((0, 0) its top left, (1, 1) its bottom right). Before the first location the first colour
/// holds, after the last the last one.
class GradientLayer {
public:
    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors) { colors_ = colors; }
    /// From 0 to 1, one per colour; empty spreads the colours evenly.
    QList<qreal> locations() const { return locations_; }
    void setLocations(const QList<qreal>& locations) { locations_ = locations; }
    QPointF startPoint() const { return startPoint_; }
    void setStartPoint(QPointF point) { startPoint_ = point; }
    QPointF endPoint() const { return endPoint_; }
    void setEndPoint(QPointF point) { endPoint_ = point; }

    /// The gradient laid over `rect`.
    QLinearGradient gradient(const QRectF& rect) const;
    /// Fills `rect`; without colours nothing is drawn.
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    QList<QColor> colors_;
    QList<qreal> locations_;
    QPointF startPoint_ { 0.5, 0 };
    QPointF endPoint_ { 0.5, 1 };
};

} // namespace vimble
