#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace vimble {

/// The points along a path by the share of its length walked, as `QPainterPath::pointAtPercent`
/// gives them, with the lengths measured once: that function measures the whole path twice on
/// every call, which an animation frame cannot afford.
class PathWalk {
public:
    explicit PathWalk(const QPainterPath& path);

    /// The point at `share` (0 to 1) of the length; none for an empty path.
    QPointF pointAtPercent(qreal share) const;

private:
    struct Segment {
        QPointF points[4];
        qreal length = 0;
        qreal startLength = 0;
        qreal endLength = 0;
    };

    std::vector<Segment> segments_;
    qreal totalLength_ = 0;
    QPointF only_;
};

} // namespace vimble
