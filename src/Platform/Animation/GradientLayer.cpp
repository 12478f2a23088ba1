/*
 * Turns the layer's colours, locations and unit-square end points into a Qt linear gradient laid
 * over a given rectangle, and fills that rectangle with it. `paint` builds a new gradient through
 * `gradient` on every call, so each setter shows at the next paint.
 */
#include "Platform/Animation/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace vimble {

QLinearGradient GradientLayer::gradient(const QRectF& rect) const
{
    const auto inRect = [&rect](QPointF unit) {
        return QPointF(rect.left() + unit.x() * rect.width(), rect.top() + unit.y() * rect.height());
    };
    QLinearGradient gradient(inRect(startPoint_), inRect(endPoint_));
    gradient.setSpread(QGradient::PadSpread);
    // Locations count only when there is exactly one per colour; otherwise the colours are spread
    // evenly, so three colours sit at 0, 0.5 and 1.
    const bool located = locations_.size() == colors_.size();
    QGradientStops stops;
    for (qsizetype i = 0; i < colors_.size(); ++i) {
        const qreal spread = colors_.size() > 1 ? qreal(i) / qreal(colors_.size() - 1) : 0.0;
        stops.append({ std::clamp(located ? locations_.at(i) : spread, 0.0, 1.0), colors_.at(i) });
    }
    // Qt wants its stops in order; equal locations keep their given order.
    std::stable_sort(stops.begin(), stops.end(), [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    gradient.setStops(stops);
    return gradient;
}

void GradientLayer::paint(QPainter& painter, const QRectF& rect) const
{
    if (colors_.isEmpty())
        return;
    painter.fillRect(rect, gradient(rect));
}

} // namespace vimble
