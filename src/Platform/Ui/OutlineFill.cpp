/*
 * Fills a path with a brush by rendering it once into a cached pixmap, then drawing that pixmap on
 * later calls until the path, the brush or the pixel ratio differs.
 */
#include "Platform/Ui/OutlineFill.h"

#include <QPainter>

#include <cmath>

namespace vimble {

void OutlineFill::paint(QPainter& painter, const QPainterPath& outline, const QBrush& brush, qreal devicePixelRatio)
{
    if (brush.style() == Qt::NoBrush || outline.isEmpty())
        return;
    const QRectF bounds = outline.boundingRect();
    if (picture_.isNull() || outline != outline_ || brush != brush_ || devicePixelRatio != devicePixelRatio_) {
        // The pixmap is sized in device pixels and rounded up so no edge is clipped: a 10.5 by 4
        // outline at ratio 2 gives 21 by 8.
        picture_ = QPixmap(QSize(int(std::ceil(bounds.width() * devicePixelRatio)),
                                 int(std::ceil(bounds.height() * devicePixelRatio))));
        picture_.setDevicePixelRatio(devicePixelRatio);
        picture_.fill(Qt::transparent);
        QPainter filler(&picture_);
        filler.setRenderHint(QPainter::Antialiasing);
        // Shifting by the bounds' top-left puts the outline at the pixmap's origin, and drawing
        // the pixmap at that same point undoes the shift.
        filler.translate(-bounds.topLeft());
        filler.fillPath(outline, brush);
        filler.end();
        outline_ = outline;
        brush_ = brush;
        devicePixelRatio_ = devicePixelRatio;
    }
    painter.drawPixmap(bounds.topLeft(), picture_);
}

void OutlineFill::paint(QPainter& painter, const std::optional<QPainterPath>& outline, const QRectF& rect,
                        const QBrush& brush, qreal devicePixelRatio)
{
    if (outline)
        paint(painter, *outline, brush, devicePixelRatio);
    else
        painter.fillRect(rect, brush);
}

} // namespace vimble
