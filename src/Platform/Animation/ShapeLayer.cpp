/*
 * Keeps a shape's geometry and style in fields and paints them through a painter transform built
 * from its position, rotation and scale. It also runs animations by key that rewrite those fields
 * on each frame. Layers are the host widget's direct QObject children, so the host owns them and
 * paints them in child order. Every setter and every frame calls `changed`, which asks the host to
 * repaint; a layer without a widget parent changes silently.
 */
#include "Platform/Animation/ShapeLayer.h"

#include "Platform/Animation/PathWalk.h"

#include <QPainter>
#include <QPen>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

// The first `end` of the outline, as a polyline about a point apart.
QPainterPath leadingPart(const QPainterPath& path, qreal end)
{
    // An end of 1 or more strokes the path as it is, curves and all; only a partial end is
    // flattened.
    if (end >= 1)
        return path;
    QPainterPath part;
    if (end <= 0 || path.isEmpty())
        return part;
    // About one step per unit of length shown, with at least eight: a 100-long outline at 0.25
    // gives 25 steps, while a 20-long one at 0.25 gives 8.
    const int steps = std::max(8, int(std::ceil(path.length() * end)));
    part.moveTo(path.pointAtPercent(0));
    for (int step = 1; step <= steps; ++step)
        part.lineTo(path.pointAtPercent(end * step / steps));
    return part;
}

} // namespace

ShapeLayer::ShapeLayer(QWidget* host)
    : QObject(host)
{
    changed();
}

ShapeLayer& ShapeLayer::addSublayer(QWidget& host, std::unique_ptr<ShapeLayer> layer)
{
    ShapeLayer& added = *layer.release();
    added.setParent(&host);
    added.changed();
    return added;
}

QList<ShapeLayer*> ShapeLayer::sublayers(const QWidget& host)
{
    return host.findChildren<ShapeLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

void ShapeLayer::removeAllSublayers(QWidget& host)
{
    qDeleteAll(sublayers(host));
    host.update();
}

void ShapeLayer::paintSublayers(QPainter& painter, const QWidget& host)
{
    for (const ShapeLayer* layer : sublayers(host))
        layer->paint(painter);
}

void ShapeLayer::addArc(QPainterPath& path, QPointF centre, qreal radius, qreal startAngle, qreal endAngle,
                        bool clockwise)
{
    const qreal turn = 2 * M_PI;
    qreal sweep = endAngle - startAngle;
    // Brings the sweep into the chosen direction: going from 0 to π/2 anticlockwise becomes -3π/2,
    // the long way round.
    if (std::abs(sweep) >= turn)
        sweep = clockwise ? turn : -turn;
    else if (clockwise && sweep < 0)
        sweep += turn;
    else if (!clockwise && sweep > 0)
        sweep -= turn;
    // Qt counts angles in degrees, growing counter-clockwise on screen.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const QPointF start(centre.x() + radius * std::cos(startAngle), centre.y() + radius * std::sin(startAngle));
    if (path.elementCount() == 0)
        path.moveTo(start);
    else
        path.lineTo(start);
    // Both angles are negated: a clockwise quarter turn starting at 0 becomes arcTo(box, 0, -90).
    path.arcTo(box, -qRadiansToDegrees(startAngle), -qRadiansToDegrees(sweep));
}

QRectF ShapeLayer::frame() const
{
    // The position is the centre, so a 40 by 20 layer at (100, 50) has the frame (80, 40, 40, 20).
    return QRectF(position_.x() - size_.width() / 2, position_.y() - size_.height() / 2, size_.width(), size_.height());
}

void ShapeLayer::setFrame(const QRectF& frame)
{
    size_ = frame.size();
    position_ = frame.center();
    changed();
}

void ShapeLayer::setPosition(QPointF position)
{
    position_ = position;
    changed();
}

void ShapeLayer::setPath(const QPainterPath& path)
{
    path_ = path;
    changed();
}

void ShapeLayer::setFillColor(const std::optional<QColor>& color)
{
    fillColor_ = color;
    changed();
}

void ShapeLayer::setStrokeColor(const std::optional<QColor>& color)
{
    strokeColor_ = color;
    changed();
}

void ShapeLayer::setLineWidth(qreal width)
{
    lineWidth_ = width;
    changed();
}

void ShapeLayer::setLineDashPattern(const QList<qreal>& pattern)
{
    lineDashPattern_ = pattern;
    changed();
}

void ShapeLayer::setStrokeEnd(qreal end)
{
    strokeEnd_ = std::clamp(end, 0.0, 1.0);
    changed();
}

void ShapeLayer::setScale(qreal scale)
{
    scale_ = scale;
    changed();
}

void ShapeLayer::setRotation(qreal radians)
{
    rotation_ = radians;
    changed();
}

void ShapeLayer::setHidden(bool hidden)
{
    hidden_ = hidden;
    changed();
}

namespace {

bool sameLayerPath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& x = a.elementAt(i);
        const QPainterPath::Element& y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

// Layers started together, such as a spinner's balls, usually move along the same path.
std::shared_ptr<const PathWalk> sharedPathWalk(const QPainterPath& path)
{
    static QPainterPath lastPath;
    static std::shared_ptr<const PathWalk> lastWalk;
    // Only the last path is cached, and a new path replaces it. Layers that already hold the old
    // walk keep it through their shared pointer.
    if (!lastWalk || !sameLayerPath(path, lastPath)) {
        lastPath = path;
        lastWalk = std::make_shared<const PathWalk>(path);
    }
    return lastWalk;
}

} // namespace

void ShapeLayer::addAnimation(const QString& key, LayerAnimation animation)
{
    // A false return means a completion deleted this layer, so the layer must not be touched.
    if (!Animation::finishRunning(*this, key))
        return;
    std::shared_ptr<const PathWalk> path = animation.positionPath ? sharedPathWalk(*animation.positionPath) : nullptr;
    Animation::Spec spec {
        animation.duration,
        animation.timing,
        animation.repeatsForever,
        [this, scale = animation.scale, rotation = animation.rotation, path = std::move(path)](qreal progress) {
            if (scale)
                scale_ = scale->valueAt(progress);
            if (rotation)
                rotation_ = rotation->valueAt(progress);
            // The walk is clamped to 0 to 1, so an overshoot holds the centre at the path's end
            // while scale and rotation run on.
            if (path)
                position_ = path->pointAtPercent(std::clamp(progress, 0.0, 1.0));
            changed();
        },
        [this, key, completion = std::move(animation.completion)](bool finished) {
            // The record is dropped before the completion runs, so a completion that adds a new
            // animation under the same key keeps that animation.
            animations_.erase(key);
            if (completion)
                completion(finished);
        },
    };
    // This is recorded before `run`: with the animation switch off, `run` may complete inside the
    // call, and its completion then erases this record.
    animations_.insert_or_assign(key, std::move(animation));
    Animation::run(*this, key, std::move(spec));
}

const LayerAnimation* ShapeLayer::animation(const QString& key) const
{
    const auto found = animations_.find(key);
    return found != animations_.end() ? &found->second : nullptr;
}

void ShapeLayer::removeAllAnimations()
{
    Animation::removeAll(*this);
    animations_.clear();
}

void ShapeLayer::paint(QPainter& painter) const
{
    if (hidden_ || path_.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Puts the centre at the position, turns and scales about it, then moves the origin to the
    // layer's top left, so the path is drawn in layer coordinates.
    painter.translate(position_);
    painter.rotate(qRadiansToDegrees(rotation_));
    painter.scale(scale_, scale_);
    painter.translate(-size_.width() / 2, -size_.height() / 2);
    if (fillColor_)
        painter.fillPath(path_, *fillColor_);
    if (strokeColor_ && lineWidth_ > 0 && strokeEnd_ > 0) {
        QPen pen(*strokeColor_, lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!lineDashPattern_.isEmpty()) {
            // Qt measures dashes in line widths and wants dash and gap in pairs.
            QList<qreal> pattern;
            for (qreal length : lineDashPattern_)
                pattern.append(std::max(length, 0.0) / lineWidth_);
            if (pattern.size() % 2 != 0)
                pattern += pattern;
            pen.setDashPattern(pattern);
        }
        painter.strokePath(leadingPart(path_, strokeEnd_), pen);
    }
    painter.restore();
}

void ShapeLayer::changed()
{
    if (auto* host = qobject_cast<QWidget*>(parent()))
        host->update();
}

} // namespace vimble
