/*
 * Splits a path once into cubic segments, each with its own length and the running lengths at its
 * ends, and then finds a point by share of the total length with a search and a Bézier evaluation.
 * Lines become cubics with controls at their thirds, so one evaluation serves both kinds. Curve
 * lengths come from `QPainterPath::length`, so the shares match what `pointAtPercent` gives.
 */
#include "Platform/Animation/PathWalk.h"

#include <QLineF>

#include <algorithm>

namespace vimble {

namespace {

// A single curve measured by the path's own measure, so the walk divides the length as it does.
qreal walkedCurveLength(const QPointF& start, const QPointF& control1, const QPointF& control2, const QPointF& end)
{
    QPainterPath curve(start);
    curve.cubicTo(control1, control2, end);
    return curve.length();
}

qreal walkedCurvePoint(qreal a, qreal b, qreal c, qreal d, qreal t)
{
    // The same nesting as the path's own evaluation, so the points agree to the last bit.
    const qreal rest = 1 - t;
    qreal ab = a * rest + b * t;
    qreal bc = b * rest + c * t;
    const qreal cd = c * rest + d * t;
    ab = ab * rest + bc * t;
    bc = bc * rest + cd * t;
    return ab * rest + bc * t;
}

} // namespace

PathWalk::PathWalk(const QPainterPath& path)
{
    // A path of one element (a lone move) has no segments, so its point is kept for
    // `pointAtPercent`. An empty path gives -1, which skips the loop and leaves `only_` at the
    // origin.
    const int last = path.elementCount() - 1;
    if (last == 0)
        only_ = path.elementAt(0);
    for (int i = 0; i <= last; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.isLineTo()) {
            const QPointF from = path.elementAt(i - 1);
            const QPointF to = element;
            const QPointF delta = to - from;
            Segment segment { { from, from + delta / 3, from + 2 * delta / 3, to }, QLineF(from, to).length(),
                              totalLength_, 0 };
            totalLength_ += segment.length;
            segment.endLength = totalLength_;
            segments_.push_back(segment);
        } else if (element.isCurveTo() && i + 2 <= last) {
            const QPointF points[4] { path.elementAt(i - 1), element, path.elementAt(i + 1), path.elementAt(i + 2) };
            Segment segment { { points[0], points[1], points[2], points[3] },
                              walkedCurveLength(points[0], points[1], points[2], points[3]), totalLength_, 0 };
            totalLength_ += segment.length;
            segment.endLength = totalLength_;
            segments_.push_back(segment);
            i += 2;
        }
    }
}

QPointF PathWalk::pointAtPercent(qreal share) const
{
    if (share < 0 || share > 1)
        return {};
    if (segments_.empty())
        return only_;
    // The first segment whose end reaches the share, else the last one.
    auto found = std::find_if(segments_.begin(), segments_.end(),
                              [&](const Segment& segment) { return segment.endLength / totalLength_ >= share; });
    if (found == segments_.end())
        found = segments_.end() - 1;
    // This is where the share lands inside the segment: with a total of 30 and a segment running
    // from 10 to 20, a share of 0.5 gives t = (15 - 10) / 10 = 0.5.
    const qreal t = qBound(qreal(0), (totalLength_ * share - found->startLength) / found->length, qreal(1));
    const QPointF* p = found->points;
    return { walkedCurvePoint(p[0].x(), p[1].x(), p[2].x(), p[3].x(), t),
             walkedCurvePoint(p[0].y(), p[1].y(), p[2].y(), p[3].y(), t) };
}

} // namespace vimble
