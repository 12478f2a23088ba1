/*
 * Tests ShapeLayer and GradientLayer drawing and animation by rendering into QImages and reading
 * pixel alpha or grey values. A local LayerCanvas widget holds the layers and paints them through
 * ShapeLayer::paintSublayers, either into an image on demand or from paintEvent. Arc tests check
 * bare paths. Painting tests set a layer's frame, path and colours, render, then probe a few
 * pixels. Animation tests step the fixture's scheduler through AnimationsOn, so time moves in
 * exact amounts. Gradient tests paint straight into an image, with no widget.
 */
#include "Platform/Animation/GradientLayer.h"
#include "Platform/Animation/ShapeLayer.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <gmock/gmock.h>

using namespace vimble;
using namespace std::chrono_literals;

namespace {

// A widget that paints nothing but its layers.
class LayerCanvas : public QWidget {
public:
    // The fixed 100x100 size sets the size of the image render() returns, so every probe
    // coordinate in these tests lies inside it.
    LayerCanvas() { resize(100, 100); }

    QImage render()
    {
        QImage image(size(), QImage::Format_ARGB32);
        // QImage memory starts uninitialised, so it is cleared to transparent; any pixel that no
        // layer touches then has alpha 0 and inked() reads it as empty.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ShapeLayer::paintSublayers(painter, *this);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ShapeLayer::paintSublayers(painter, *this);
    }
};

// A pixel counts as drawn only above half alpha (128 of 255), so faint antialiased edge pixels
// read as empty.
bool inked(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

// Screen angles have y growing downward, so angle π/2 is the bottom: centre (50,50), radius 10,
// π/2 gives (50,60).
QPointF pointAt(QPointF centre, qreal radius, qreal angle)
{
    return centre + radius * QPointF(std::cos(angle), std::sin(angle));
}

} // namespace

TEST(ShapeLayerArc, FollowsScreenAnglesAndDirection)
{
    struct Case {
        const char* name;
        qreal start;
        qreal end;
        bool clockwise;
        // The point expected at half the arc's length, checked through pointAtPercent(0.5).
        QPointF middle; // of the drawn arc, on a circle of radius 10 about (50, 50)
    };
    // A counterclockwise arc from 0 to π/2 covers 3π/2 through the top, so its middle is at 0 −
    // 3π/4. The third case runs from −30° through −90° (the top, (50,40)) to −150°.
    const Case cases[] = {
        // Angles grow clockwise on screen, so a quarter turn clockwise from the right ends at the bottom.
        { "clockwiseFromRightToBottom", 0, M_PI / 2, true, pointAt({ 50, 50 }, 10, M_PI / 4) },
        { "counterClockwiseGoesTheLongWay", 0, M_PI / 2, false, pointAt({ 50, 50 }, 10, -3 * M_PI / 4) },
        { "topHalfBetweenTwoUpperAngles", -M_PI / 6, -5 * M_PI / 6, false, QPointF(50, 40) },
        { "wholeTurnFromTheTop", -M_PI / 2, 3 * M_PI / 2, true, QPointF(50, 60) },
    };
    for (const Case& c : cases) {
        QPainterPath path;
        ShapeLayer::addArc(path, { 50, 50 }, 10, c.start, c.end, c.clockwise);
        EXPECT_LT(QLineF(path.pointAtPercent(0), pointAt({ 50, 50 }, 10, c.start)).length(), 0.01) << c.name;
        EXPECT_LT(QLineF(path.pointAtPercent(0.5), c.middle).length(), 0.1) << c.name;
    }

    QPainterPath circle;
    ShapeLayer::addArc(circle, { 50, 50 }, 10, 0, 2 * M_PI, false);
    // 2π·10 ≈ 62.83 within 0.5, so a full turn asked for counterclockwise is not reduced to an
    // empty arc.
    EXPECT_NEAR(circle.length(), 2 * M_PI * 10, 0.5) << "a whole turn is a full circle either way";
}

TEST(ShapeLayerPaint, DashesAPathWithItsPattern)
{
    LayerCanvas canvas;
    auto* line = new ShapeLayer(&canvas);
    line->setFrame(QRectF(0, 0, 100, 10));
    QPainterPath path;
    path.moveTo(0, 5);
    path.lineTo(100, 5);
    line->setPath(path);
    line->setStrokeColor(QColor(Qt::red));
    line->setLineWidth(2);
    // Dash lengths are expected in path units, not in multiples of the pen width: with width 2, x
    // 0–5 is drawn, 5–10 is a gap, and so on. That is why x=6 and 8 must be empty.
    line->setLineDashPattern({ 5, 5 });

    const QImage image = canvas.render();
    for (int x : { 1, 3, 11, 13, 91 })
        EXPECT_TRUE(inked(image, x, 5)) << x;
    for (int x : { 6, 8, 16, 18, 96 })
        EXPECT_FALSE(inked(image, x, 5)) << x;
    // The line at y=5 with width 2 covers about y 4–6, so y=8 stays clear.
    EXPECT_FALSE(inked(image, 3, 8)) << "two points thick";
}

TEST(ShapeLayerPaint, AStrokeEndDrawsOnlyTheLeadingPartOfTheOutline)
{
    LayerCanvas canvas;
    auto* arc = new ShapeLayer(&canvas);
    arc->setFrame(QRectF(0, 0, 100, 100));
    QPainterPath path;
    ShapeLayer::addArc(path, { 50, 50 }, 40, -M_PI / 2, 3 * M_PI / 2, true);
    arc->setPath(path);
    arc->setStrokeColor(QColor(Qt::blue));
    arc->setLineWidth(4);
    // Trims the outline to its first 40%: from the top, 0.4·360° = 144° clockwise.
    arc->setStrokeEnd(0.4);

    const QImage image = canvas.render();
    // Two fifths of the circle clockwise from the top: past the right, not yet round to the left.
    for (qreal fraction : { 0.05, 0.2, 0.35 }) {
        // Rounding to whole pixels moves a probe by at most half a pixel, which stays inside the
        // 4-wide stroke.
        const QPoint p = pointAt({ 50, 50 }, 40, -M_PI / 2 + fraction * 2 * M_PI).toPoint();
        EXPECT_TRUE(inked(image, p.x(), p.y())) << fraction;
    }
    for (qreal fraction : { 0.45, 0.6, 0.9 }) {
        const QPoint p = pointAt({ 50, 50 }, 40, -M_PI / 2 + fraction * 2 * M_PI).toPoint();
        EXPECT_FALSE(inked(image, p.x(), p.y())) << fraction;
    }
}

TEST(ShapeLayerPaint, TurnsAndScalesAboutItsCentre)
{
    LayerCanvas canvas;
    auto* bar = new ShapeLayer(&canvas);
    bar->setFrame(QRectF(30, 45, 40, 10)); // centre (50, 50)
    QPainterPath path;
    path.addRect(0, 0, 40, 10);
    bar->setPath(path);
    bar->setFillColor(QColor(Qt::black));
    EXPECT_TRUE(inked(canvas.render(), 35, 50));

    // A quarter turn about (50,50) makes the 40x10 bar 10x40, so (35,50) falls outside it and
    // (50,35) inside.
    bar->setRotation(M_PI / 2);
    QImage turned = canvas.render();
    EXPECT_FALSE(inked(turned, 35, 50));
    EXPECT_TRUE(inked(turned, 50, 35));

    bar->setRotation(0);
    // Scale 2 makes the bar 80 wide, spanning x 10–90, so x=15 is inked although it lies outside
    // the unscaled span of 30–70.
    bar->setScale(2);
    EXPECT_TRUE(inked(canvas.render(), 15, 50));
    bar->setHidden(true);
    EXPECT_FALSE(inked(canvas.render(), 50, 50));
}

namespace {

// UiTest supplies the scheduler that each animation test hands to AnimationsOn. Each test gets a
// fresh canvas.
class LayerAnimationTest : public vimble::testing::UiTest {
protected:
    LayerCanvas canvas;
};

} // namespace

TEST_F(LayerAnimationTest, RunsScaleAndPositionOnOneTimingAndCompletesOnce)
{
    vimble::testing::AnimationsOn animations(scheduler);
    auto* ball = new ShapeLayer(&canvas);
    ball->setFrame(QRectF(0, 0, 10, 10));
    QPainterPath orbit;
    // 3π/2 is the top on screen, (50,30). One clockwise turn returns there.
    ShapeLayer::addArc(orbit, { 50, 50 }, 20, 3 * M_PI / 2, 3 * M_PI / 2 + 2 * M_PI, true);
    int completions = 0;
    ball->addAnimation(QStringLiteral("orbit"), { 320ms, TimingFunction::linear(), false, Keyframes<qreal>({ 1, 0.2 }),
                                                  std::nullopt, orbit, [&](bool) { ++completions; } });
    // Adding the animation applies its first frame at once, so the ball is at the top of the orbit
    // before any time passes.
    EXPECT_EQ(ball->position(), QPointF(50, 30));
    ASSERT_NE(ball->animation(QStringLiteral("orbit")), nullptr);

    // 160 of 320 ms with linear timing is halfway along the path, at the bottom (50,70), and the
    // scale is 1 + 0.5·(0.2 − 1) = 0.6.
    animations.run(160ms);
    // Half way round the circle: at its bottom, at half the shrink.
    EXPECT_LT(QLineF(ball->position(), QPointF(50, 70)).length(), 1.5);
    EXPECT_NEAR(ball->scale(), 0.6, 0.02);

    // This runs 40ms past the end. The last frame holds, completion fires once and the animation
    // is removed.
    animations.run(200ms);
    EXPECT_LT(QLineF(ball->position(), QPointF(50, 30)).length(), 0.01);
    EXPECT_DOUBLE_EQ(ball->scale(), 0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ball->animation(QStringLiteral("orbit")), nullptr);
}

TEST_F(LayerAnimationTest, AnEndlessRotationTurnsUntilRemoved)
{
    vimble::testing::AnimationsOn animations(scheduler);
    auto* spinner = new ShapeLayer(&canvas);
    // The third field, true, repeats without end: one full turn per 400ms.
    LayerAnimation spin { 400ms, TimingFunction::linear(), true };
    spin.rotation = Keyframes<qreal>({ 0, 2 * M_PI });
    spinner->addAnimation(QStringLiteral("spin"), spin);

    std::set<int> quarters;
    // 50 frames of 16ms is 800ms, two turns. Every quarter index from 0 to 3 must appear, and none
    // may be 4, so the rotation stays below 2π.
    for (int frame = 0; frame < 50; ++frame) {
        animations.run(16ms);
        quarters.insert(int(spinner->rotation() / (M_PI / 2)));
    }
    EXPECT_EQ(quarters, (std::set<int> { 0, 1, 2, 3 })) << "went round, and round again";

    spinner->removeAllAnimations();
    const qreal stopped = spinner->rotation();
    animations.run(200ms);
    // After removal the rotation keeps its last applied value.
    EXPECT_EQ(spinner->rotation(), stopped);
    EXPECT_EQ(spinner->animation(QStringLiteral("spin")), nullptr);
}

TEST_F(LayerAnimationTest, RemovingTheLayersTakesTheirAnimationsAlong)
{
    vimble::testing::AnimationsOn animations(scheduler);
    auto* ball = new ShapeLayer(&canvas);
    bool completed = false;
    ball->addAnimation(QStringLiteral("grow"),
                       { 200ms, TimingFunction::linear(), false, Keyframes<qreal>({ 1, 2 }), {}, {}, [&](bool) { completed = true; } });

    // Detaching the layers before the 200ms animation ends must drop it without calling its
    // completion.
    ShapeLayer::removeAllSublayers(canvas);
    animations.run(300ms);

    EXPECT_TRUE(ShapeLayer::sublayers(canvas).isEmpty());
    EXPECT_FALSE(completed);
}

// -- Gradients -------------------------------------------------------------------------------

TEST(GradientLayer, PadsWithItsEndColoursBeyondItsLocations)
{
    GradientLayer layer;
    layer.setColors({ Qt::black, Qt::white });
    // With the gradient line from y 0.25 to 0.75 of a 200-high rect, colour runs from y=50 to
    // about y=149. Above that it pads black, below it pads white.
    layer.setLocations({ 0.0, 0.99 });
    layer.setStartPoint({ 0.5, 0.25 });
    layer.setEndPoint({ 0.5, 0.75 });

    QImage image(10, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    layer.paint(painter, QRectF(image.rect()));
    painter.end();

    const auto grey = [&](int y) { return qGray(image.pixel(5, y)); };
    EXPECT_EQ(grey(10), 0);
    EXPECT_EQ(grey(49), 0);
    // The midpoint is 50 + 0.5·0.99·100 ≈ 99.5, so the grey there is about 128.
    EXPECT_NEAR(grey(99), 128, 4);
    EXPECT_EQ(grey(150), 255);
    EXPECT_EQ(grey(190), 255);
}

TEST(GradientLayer, RunsAlongItsLineAndDrawsNothingWithoutColours)
{
    GradientLayer layer;
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With no colours set, painting must leave the transparent image untouched.
    layer.paint(painter, QRectF(image.rect()));
    EXPECT_EQ(image.pixel(50, 50), qRgba(0, 0, 0, 0));

    layer.setColors({ Qt::red, Qt::blue });
    // Unit points on the rect run left to right, so x=5 is mostly red, x=95 mostly blue, and each
    // column is a single colour.
    layer.setStartPoint({ 0, 0.5 });
    layer.setEndPoint({ 1, 0.5 });
    layer.paint(painter, QRectF(image.rect()));
    painter.end();
    EXPECT_GT(qRed(image.pixel(5, 50)), 200);
    EXPECT_GT(qBlue(image.pixel(95, 50)), 200);
    EXPECT_EQ(image.pixel(5, 5), image.pixel(5, 95)) << "horizontal";
}
