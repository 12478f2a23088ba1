/*
 * Checks that a PathWalk built from a QPainterPath returns the same points as
 * QPainterPath::pointAtPercent for the same fractions, with exact floating-point equality. The
 * paths cover a ShapeLayer circle, straight segments, cubic and quadratic curves split by a moveTo
 * gap, a single point and an empty path.
 */
#include "Platform/Animation/PathWalk.h"
#include "Platform/Animation/ShapeLayer.h"

#include <QtMath>

#include <gtest/gtest.h>

using namespace vimble;

namespace {

QPainterPath circle()
{
    QPainterPath path;
    // One clockwise turn of radius 20 about (30,30), starting and ending at the top.
    ShapeLayer::addArc(path, QPointF(30, 30), 20, 3 * M_PI / 2, 3 * M_PI / 2 + 2 * M_PI, true);
    return path;
}

QPainterPath polyline()
{
    QPainterPath path(QPointF(0, 0));
    path.lineTo(10, 0);
    path.lineTo(10, 40);
    path.lineTo(-5, 12);
    return path;
}

QPainterPath linesCurvesAndAGap()
{
    QPainterPath path(QPointF(1, 2));
    path.cubicTo(QPointF(20, -10), QPointF(40, 50), QPointF(60, 5));
    // moveTo opens a second subpath, so the walk must match across the jump.
    path.moveTo(100, 100);
    path.lineTo(120, 90);
    path.quadTo(QPointF(130, 40), QPointF(90, 30));
    return path;
}

QPainterPath onePoint()
{
    return QPainterPath(QPointF(7, 9));
}

// The walk must put a layer exactly where the path's own measure does, frame by frame.
TEST(PathWalkTest, PointsAreThoseOfThePathsOwnMeasure)
{
    const struct {
        const char* name;
        QPainterPath path;
    } cases[] {
        { "a circle", circle() },
        { "straight lines", polyline() },
        { "lines, curves and a gap", linesCurvesAndAGap() },
        { "one point", onePoint() },
        { "nothing", QPainterPath() },
    };
    for (const auto& test : cases) {
        const PathWalk walk(test.path);
        // Both ends and the near-ends 0.001 and 0.999 are included. EXPECT_EQ on doubles asks for
        // identical values, not close ones.
        for (qreal share : { 0.0, 0.001, 0.1, 0.25, 0.3333, 0.5, 0.74, 0.999, 1.0 }) {
            const QPointF expected = test.path.pointAtPercent(share);
            const QPointF walked = walk.pointAtPercent(share);
            EXPECT_EQ(walked.x(), expected.x()) << test.name << " at " << share;
            EXPECT_EQ(walked.y(), expected.y()) << test.name << " at " << share;
        }
    }
}

} // namespace
