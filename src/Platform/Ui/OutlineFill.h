#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPixmap>

#include <optional>

class QPainter;

namespace vimble {

/// An outline filled with a brush, with smooth (antialiased) edges, kept as a picture: filling a
/// rounded outline rasterises its curves every time, where drawing the picture again only copies
/// it. Made anew when the outline, the brush or the device's pixel ratio changes.
class OutlineFill {
public:
    void paint(QPainter& painter, const QPainterPath& outline, const QBrush& brush, qreal devicePixelRatio);
    /// Fills `outline`, or straight `rect` (no picture needed) where there is none.
    void paint(QPainter& painter, const std::optional<QPainterPath>& outline, const QRectF& rect, const QBrush& brush,
               qreal devicePixelRatio);

private:
    QPixmap picture_;
    QPainterPath outline_;
    QBrush brush_;
    qreal devicePixelRatio_ = 0;
};

} // namespace vimble
