/*
 * Drives ActivityIndicatorView and the shape factory in a UI test environment. The view builds
 * five ShapeLayer balls only while it animates, each with a repeating round animation on a circle
 * derived from its bounds and padding. Tests read those layers through balls() and roundOf() and
 * watch them vanish through QPointer. Stopping and resizing remove or rebuild the balls, and one
 * test runs the scheduler to see the motion itself.
 */
#include "Platform/Animation/ShapeLayer.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/ActivityIndicatorShape.h"
#include "Presentation/Common/ActivityIndicatorView.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <gmock/gmock.h>

using namespace vimble;
using namespace std::chrono_literals;

namespace {

class ActivityIndicatorViewTest : public vimble::testing::UiTest { };

// QPointer lets a test see a ball turn null once the view deletes it on a stop or a rebuild.
QList<QPointer<ShapeLayer>> balls(const ActivityIndicatorView& view)
{
    QList<QPointer<ShapeLayer>> layers;
    for (ShapeLayer* layer : ShapeLayer::sublayers(view))
        layers.append(layer);
    return layers;
}

// A missing animation fails the test but still yields a default-made one, so callers never
// dereference null.
const LayerAnimation& roundOf(const ShapeLayer& ball)
{
    const LayerAnimation* round = ball.animation(QStringLiteral("animation"));
    EXPECT_NE(round, nullptr);
    static const LayerAnimation none;
    return round ? *round : none;
}

} // namespace

TEST_F(ActivityIndicatorViewTest, BallsRunOnACircleSizedFromTheBoundsLessThePadding)
{
    struct Case {
        const char* name;
        QRectF frame;
        qreal padding;
        qreal diameter;
        QPointF centre;
        qreal radius;
    };
    // Ball diameter is a fifth of the shorter side less twice the padding, and the radius keeps
    // the ball inside: 40 / 5 = 8 and (40 - 8) / 2 = 16; the padded square also leaves 60 - 2 * 10
    // = 40; a side of 50 gives 10 and 20.
    const Case cases[] = {
        { "wideView", QRectF(0, 0, 60, 40), 0, 8, QPointF(30, 20), 16 },
        { "paddedSquare", QRectF(0, 0, 60, 60), 10, 8, QPointF(30, 30), 16 },
        { "overlaySize", QRectF(0, 0, 50, 50), 0, 10, QPointF(25, 25), 20 },
    };
    for (const Case& c : cases) {
        ActivityIndicatorView view(c.frame, std::nullopt, std::nullopt, c.padding, host.get());
        // A view stays hidden until it starts animating.
        EXPECT_FALSE(view.isVisible()) << c.name;
        view.startAnimating();

        EXPECT_TRUE(view.isVisible()) << c.name;
        EXPECT_TRUE(view.isAnimating()) << c.name;
        const auto layers = balls(view);
        ASSERT_EQ(layers.size(), 5) << c.name;
        for (int i = 0; i < 5; ++i) {
            const ShapeLayer& ball = *layers[i];
            EXPECT_EQ(ball.size(), QSizeF(c.diameter, c.diameter)) << c.name << " ball " << i;
            EXPECT_EQ(ball.fillColor(), QColor(Qt::white)) << c.name;
            const LayerAnimation& round = roundOf(ball);
            ASSERT_TRUE(round.positionPath.has_value());
            // The path's bounds are centred on the circle and span its diameter, twice the radius.
            EXPECT_EQ(round.positionPath->boundingRect().center(), c.centre) << c.name;
            EXPECT_NEAR(round.positionPath->boundingRect().width(), 2 * c.radius, 0.01) << c.name;
            EXPECT_EQ(round.duration, 1500ms);
            EXPECT_TRUE(round.repeatsForever);
            // Every ball starts at the top of the circle.
            EXPECT_LT(QLineF(ball.position(), c.centre - QPointF(0, c.radius)).length(), 0.01) << c.name;
        }
    }
}

TEST_F(ActivityIndicatorViewTest, EachBallHasItsOwnGrowthAndEasing)
{
    ActivityIndicatorView view(QRectF(0, 0, 60, 60), std::nullopt, QColor(Qt::blue), std::nullopt, host.get());
    view.startAnimating();
    const auto layers = balls(view);
    ASSERT_EQ(layers.size(), 5);

    // The first ball scales from 1.0 down to 0.2 and each later ball starts 0.2 lower and ends 0.2
    // higher, up to 0.2 to 1.0 for the last.
    const std::pair<qreal, qreal> growth[] = { { 1.0, 0.2 }, { 0.8, 0.4 }, { 0.6, 0.6 }, { 0.4, 0.8 }, { 0.2, 1.0 } };
    qreal previousHalfway = 0;
    for (int i = 0; i < 5; ++i) {
        const LayerAnimation& round = roundOf(*layers[i]);
        ASSERT_TRUE(round.scale.has_value());
        EXPECT_NEAR(round.scale->values().front(), growth[i].first, 1e-6) << i;
        EXPECT_NEAR(round.scale->values().back(), growth[i].second, 1e-6) << i;
        // Later balls ease in faster, so they run ahead and the five bunch up and spread out.
        const qreal halfway = round.timing.valueForProgress(0.5);
        EXPECT_GT(halfway, previousHalfway) << i;
        previousHalfway = halfway;
        EXPECT_EQ(layers[i]->fillColor(), QColor(Qt::blue));
    }
}

TEST_F(ActivityIndicatorViewTest, StartingTwiceOrStoppingTwiceChangesNothing)
{
    ActivityIndicatorView view(QRectF(0, 0, 60, 60), std::nullopt, std::nullopt, std::nullopt, host.get());
    view.startAnimating();
    const auto first = balls(view);
    // A second start keeps the very same layers instead of building new ones.
    view.startAnimating();
    EXPECT_EQ(balls(view), first);

    // Stopping deletes every ball and hides the view; stopping again keeps it hidden.
    view.stopAnimating();
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.animating());
    EXPECT_TRUE(balls(view).isEmpty());
    view.stopAnimating();
    EXPECT_FALSE(view.isVisible());
}

TEST_F(ActivityIndicatorViewTest, NewBoundsRebuildARunningAnimationOnly)
{
    ActivityIndicatorView view(QRectF(0, 0, 60, 60), std::nullopt, std::nullopt, std::nullopt, host.get());
    EXPECT_EQ(view.sizeHint(), QSize(60, 60));
    view.resize(80, 80);
    EXPECT_TRUE(balls(view).isEmpty()) << "a stopped view builds nothing";

    view.startAnimating();
    const auto before = balls(view);
    // The same size leaves the running balls alone; a new size deletes all the old ones and builds
    // five new balls, 40 / 5 = 8 across.
    view.resize(80, 80);
    EXPECT_EQ(balls(view), before);

    view.resize(40, 40);
    const auto after = balls(view);
    ASSERT_EQ(after.size(), 5);
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](const auto& ball) { return ball.isNull(); }));
    EXPECT_EQ(after.front()->size(), QSizeF(8, 8));
}

TEST_F(ActivityIndicatorViewTest, TypeNameMatchesIgnoringCase)
{
    ActivityIndicatorView view;
    EXPECT_EQ(view.property("typeName").toString(), QStringLiteral("ballRotateChase"));
    // Every name, known or not and even an empty one, leaves the type at ballRotateChase.
    for (const char* name : { "BALLROTATECHASE", "ballrotatechase", "pacman", "" }) {
        view.setProperty("typeName", QString::fromLatin1(name));
        EXPECT_EQ(view.type(), ActivityIndicatorType::ballRotateChase) << name;
    }
}

TEST_F(ActivityIndicatorViewTest, ALayoutMakesAClearHiddenViewThatDrawsOnceStarted)
{
    // Made by name through the widget registry, as a layout would make it; the test owns the
    // result.
    std::unique_ptr<QWidget> made(WidgetRegistry::shared().create(QStringLiteral("ActivityIndicatorView"), nullptr));
    auto* view = qobject_cast<ActivityIndicatorView*>(made.get());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->autoFillBackground());
    EXPECT_FALSE(view->isVisibleTo(nullptr));
    EXPECT_EQ(view->color(), QColor(Qt::white));

    view->setProperty("color", QColor(Qt::red));
    view->resize(50, 50);
    view->startAnimating();
    // At 50 by 50 the balls are 10 across on a circle of radius 20 about (25, 25), so all five
    // start at (25, 5).
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The balls start at the top of the circle, so red ink is there and not at the bottom.
    EXPECT_EQ(image.pixelColor(25, 5).red(), 255);
    EXPECT_GT(image.pixelColor(25, 5).alpha(), 200);
    EXPECT_EQ(image.pixelColor(25, 45).alpha(), 0);
}

TEST_F(ActivityIndicatorViewTest, WithAnimationsOnTheBallsGoRoundAndEndWhenStopped)
{
    vimble::testing::AnimationsOn animations(scheduler);
    ActivityIndicatorView view(QRectF(0, 0, 50, 50), std::nullopt, std::nullopt, std::nullopt, host.get());
    view.startAnimating();
    const QPointer<ShapeLayer> first = balls(view).front();

    // 750 ms is half of the 1500 ms round; the ball stays about 20 from the centre but is already
    // below it, and its scale has dropped under 1.
    animations.run(750ms);
    // Half the round in time, further than half in distance: the first ball eases out.
    ASSERT_FALSE(first.isNull());
    EXPECT_NEAR(QLineF(first->position(), QPointF(25, 25)).length(), 20, 0.5);
    EXPECT_GT(first->position().y(), 25);
    EXPECT_LT(first->scale(), 1.0);

    view.stopAnimating();
    // Stopping deletes the ball in the middle of its round.
    EXPECT_TRUE(first.isNull());
}

TEST(ActivityIndicatorShape, EveryShapeFitsItsSizeAndIsFilledOrStroked)
{
    struct Case {
        ActivityIndicatorShape shape;
        bool filled;
        qreal lineWidth;
    };
    const Case cases[] = {
        { ActivityIndicatorShape::circle, true, 0 },          { ActivityIndicatorShape::circleSemi, true, 0 },
        { ActivityIndicatorShape::ring, false, 2 },           { ActivityIndicatorShape::ringTwoHalfVertical, false, 2 },
        { ActivityIndicatorShape::ringTwoHalfHorizontal, false, 2 }, { ActivityIndicatorShape::ringThirdFour, false, 2 },
        { ActivityIndicatorShape::rectangle, true, 0 },       { ActivityIndicatorShape::triangle, true, 0 },
        { ActivityIndicatorShape::line, true, 0 },            { ActivityIndicatorShape::pacman, false, 10 },
        { ActivityIndicatorShape::stroke, false, 2 },
    };
    for (const Case& c : cases) {
        // Each shape is made at 20 by 20; filled shapes have a fill and no stroke, and stroked
        // ones the reverse, with the listed line width.
        const auto layer = layerWith(c.shape, QSizeF(20, 20), Qt::green);
        // The index of the case, taken from its address, names it in failure messages.
        const int index = int(&c - cases);
        EXPECT_EQ(layer->frame(), QRectF(0, 0, 20, 20)) << index;
        EXPECT_EQ(layer->fillColor().has_value(), c.filled) << index;
        EXPECT_EQ(layer->strokeColor().has_value(), !c.filled) << index;
        if (!c.filled)
            EXPECT_EQ(layer->lineWidth(), c.lineWidth) << index;
        // The path must lie within the frame, allowing 0.01 of rounding on each side.
        EXPECT_TRUE(QRectF(-0.01, -0.01, 20.02, 20.02).contains(layer->path().boundingRect())) << index;
    }
    // The half circle is its upper part, the pacman ring half as wide as the ball.
    EXPECT_LT(layerWith(ActivityIndicatorShape::circleSemi, QSizeF(20, 20), Qt::green)->path().boundingRect().bottom(), 10);
    // The pacman path spans 10 of the 20, the same as its line width.
    EXPECT_NEAR(layerWith(ActivityIndicatorShape::pacman, QSizeF(20, 20), Qt::green)->path().boundingRect().width(), 10, 0.01);
}
