#pragma once

#include "Platform/Animation/LayerAnimation.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QRectF>

#include <map>
#include <memory>
#include <optional>

class QPainter;
class QWidget;

namespace vimble {

/// A shape a widget paints over its own content, in the manner of a shape layer: a path in the
/// layer's own coordinates, filled and stroked (with a dash pattern, or only the first part of its
/// outline), placed by its centre and turned and scaled about it, with animations kept by key.
///
/// A widget's layers are its `ShapeLayer` children, painted in the order they were added when
/// its paint event calls `paintSublayers`. Every change asks the widget to repaint.
class ShapeLayer : public QObject {
    Q_OBJECT

public:
    /// A new layer on top of `host`'s layers, or one not yet added to any: at (0, 0), empty,
    /// neither filled nor stroked.
    explicit ShapeLayer(QWidget* host = nullptr);

    /// Puts `layer` on top of `host`'s layers, animations and all.
    static ShapeLayer& addSublayer(QWidget& host, std::unique_ptr<ShapeLayer> layer);
    static QList<ShapeLayer*> sublayers(const QWidget& host);
    /// Removes every layer of `host`, animations and all.
    static void removeAllSublayers(QWidget& host);
    static void paintSublayers(QPainter& painter, const QWidget& host);

    /// Appends an arc about `centre` from `startAngle` to `endAngle` (radians from the x axis,
    /// growing clockwise on screen), drawn clockwise or not; a span of a whole turn or more is a
    /// full circle. Joins the path's current point to the arc's start with a line.
    static void addArc(QPainterPath& path, QPointF centre, qreal radius, qreal startAngle, qreal endAngle,
                       bool clockwise);

    /// The layer's rectangle in its host: its size, and its centre as the position.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QSizeF size() const { return size_; }
    QPointF position() const { return position_; }
    void setPosition(QPointF position);

    QPainterPath path() const { return path_; }
    void setPath(const QPainterPath& path);
    std::optional<QColor> fillColor() const { return fillColor_; }
    void setFillColor(const std::optional<QColor>& color);
    std::optional<QColor> strokeColor() const { return strokeColor_; }
    void setStrokeColor(const std::optional<QColor>& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    /// Lengths of dashes and gaps in turn; empty draws a solid line.
    QList<qreal> lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(const QList<qreal>& pattern);
    /// How much of the outline, from its start, the stroke covers: 0 to 1.
    qreal strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(qreal end);

    qreal scale() const { return scale_; }
    void setScale(qreal scale);
    qreal rotation() const { return rotation_; }
    void setRotation(qreal radians);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

    /// Runs `animation` under `key`, replacing the one of that key; it keeps changing the layer
    /// until it ends or is removed.
    void addAnimation(const QString& key, LayerAnimation animation);
    /// The animation under `key` while it runs, or while it holds its first frame with the
    /// animation switch off.
    const LayerAnimation* animation(const QString& key) const;
    void removeAllAnimations();

    void paint(QPainter& painter) const;

private:
    void changed();

    QPointF position_;
    QSizeF size_;
    QPainterPath path_;
    std::optional<QColor> fillColor_;
    std::optional<QColor> strokeColor_;
    qreal lineWidth_ = 1;
    QList<qreal> lineDashPattern_;
    qreal strokeEnd_ = 1;
    qreal scale_ = 1;
    qreal rotation_ = 0;
    bool hidden_ = false;
    std::map<QString, LayerAnimation> animations_;
};

} // namespace vimble
