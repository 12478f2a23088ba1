/*
 * Tests the animation layer: ViewAnimation fades and moves, Animation lookup and ending by owner
 * and key, timing curves, keyframes and layout constants. Tests that do not build AnimationsOn run
 * with animations switched off, where a change lands and completes inside the call. Tests that
 * build AnimationsOn over the fixture's scheduler advance time by hand with run(). Completions are
 * recorded in order as booleans, true meaning the animation ran to its end, so the tests can check
 * that completions are given once, with the right value, and never after the owner is gone.
 */
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Keyframes.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Ui/ViewAlpha.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QWidget>

#include <gmock/gmock.h>

using namespace vimble;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// Fixture whose view is a child of host. It is held in a unique_ptr so that tests can delete it
// while its animations run.
class AnimationTest : public vimble::testing::UiTest {
protected:
    // The start at (10, 20) is what the move tests measure from: a move to x 110 is halfway at
    // about x 60.
    AnimationTest() { view->setGeometry(10, 20, 100, 40); }

    // Each completion as it came: true for one that ran to its end.
    Animation::Completion record() { return [this](bool finished) { completions.push_back(finished); }; }

    std::unique_ptr<QWidget> view = std::make_unique<QWidget>(host.get());
    std::vector<bool> completions;
};

} // namespace

TEST_F(AnimationTest, WithTheSwitchOffEveryChangeEndsAndCompletesInsideTheCall)
{
    // With the switch off, the fade, the move and the height change each land on their target at
    // once, and each completes with true before the call returns.
    ViewAnimation::fade(*view, 0.0, 250ms, record());
    EXPECT_EQ(ViewAlpha::alpha(*view), 0.0);
    ViewAnimation::move(*view, QPoint(60, 5), 300ms, record(), TimingFunction::spring(0.5, 0, 0.3));
    EXPECT_EQ(view->pos(), QPoint(60, 5));
    auto& height = LayoutConstant::height(*view, QStringLiteral("height"));
    height.animate(70, 200ms, record());
    EXPECT_EQ(view->height(), 70);

    EXPECT_THAT(completions, ElementsAre(true, true, true));
    // The fade runs under the key "opacity", and none is left behind after it completed inside the
    // call.
    EXPECT_EQ(Animation::find(*view, QStringLiteral("opacity")), nullptr);
}

TEST_F(AnimationTest, WithTheSwitchOffAnEndlessAnimationHoldsItsFirstFrame)
{
    std::vector<qreal> steps;
    // With the third field true, which the test name calls endless, run returns null, calls the
    // step once with progress 0 and never completes.
    Animation* animation = Animation::run(*view, QStringLiteral("spin"),
                                          { 400ms, TimingFunction::linear(), true,
                                            [&](qreal progress) { steps.push_back(progress); }, record() });
    EXPECT_EQ(animation, nullptr);
    EXPECT_THAT(steps, ElementsAre(0.0));
    EXPECT_TRUE(completions.empty());
}

TEST_F(AnimationTest, WithTheSwitchOnAFadeRunsItsDurationAndCompletesOnce)
{
    vimble::testing::AnimationsOn animations(scheduler);
    ViewAnimation::fade(*view, 0.0, 250ms, record(), TimingFunction::linear());
    // Alpha is still 1.0 right after the call; the fade only moves once the scheduler runs.
    EXPECT_EQ(ViewAlpha::alpha(*view), 1.0);

    // 128 ms of a 250 ms linear fade is about 0.51 of progress, so alpha sits near 0.49, between
    // the bounds.
    animations.run(128ms);
    EXPECT_GT(ViewAlpha::alpha(*view), 0.3);
    EXPECT_LT(ViewAlpha::alpha(*view), 0.7);
    EXPECT_TRUE(completions.empty());

    // 128 + 160 = 288 ms passes 250 ms, so the fade ends at 0 and completes once with true. The
    // further 500 ms adds no second completion.
    animations.run(160ms);
    EXPECT_EQ(ViewAlpha::alpha(*view), 0.0);
    EXPECT_THAT(completions, ElementsAre(true));
    animations.run(500ms);
    EXPECT_THAT(completions, ElementsAre(true));
}

TEST_F(AnimationTest, AnInterruptedFadeStillReachesItsEndAndCompletesAsCutShort)
{
    vimble::testing::AnimationsOn animations(scheduler);
    std::vector<qreal> alphaAtCompletion;
    ViewAnimation::fade(*view, 0.0, 250ms, [&](bool finished) {
        completions.push_back(finished);
        alphaAtCompletion.push_back(ViewAlpha::alpha(*view));
    });
    animations.run(64ms);

    // A new fade on the same key cuts the first one short. The first completes with false, but
    // alpha has already jumped to that fade's target, 0.0, when its completion runs.
    ViewAnimation::fade(*view, 1.0, 250ms, record());
    EXPECT_THAT(completions, ElementsAre(false));
    EXPECT_THAT(alphaAtCompletion, ElementsAre(0.0));

    animations.run(300ms);
    EXPECT_EQ(ViewAlpha::alpha(*view), 1.0);
    EXPECT_THAT(completions, ElementsAre(false, true));
}

TEST_F(AnimationTest, FinishingEveryAnimationOfAnOwnerJumpsToTheEnds)
{
    vimble::testing::AnimationsOn animations(scheduler);
    ViewAnimation::fade(*view, 0.2, 250ms, record());
    ViewAnimation::move(*view, QPoint(0, 0), 250ms, record());
    animations.run(32ms);

    // finishAll jumps each running animation to its end value and completes each with false. Later
    // time completes none of them again.
    Animation::finishAll(*view);

    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(*view), 0.2);
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    EXPECT_THAT(completions, ElementsAre(false, false));
    animations.run(300ms);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(AnimationTest, AnAnimationDiesWithItsOwnerAndDropsItsCompletion)
{
    vimble::testing::AnimationsOn animations(scheduler);
    ViewAnimation::fade(*view, 0.0, 250ms, record());
    QPointer<Animation> animation = Animation::find(*view, QStringLiteral("opacity"));
    ASSERT_NE(animation, nullptr);

    // Deleting the owner deletes its animation, as the QPointer shows, and the completion is never
    // called.
    view.reset();
    animations.run(300ms);

    EXPECT_TRUE(animation.isNull());
    EXPECT_TRUE(completions.empty());
}

TEST_F(AnimationTest, AFinishedAnimationThatDeletesItsOwnerEndsTheFinishingThere)
{
    // Every way of finishing early, while a fade and a move run whose completions delete the view,
    // as an overlay removes itself at the end of its fade-out.
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> finishings {
        { "every animation", [](QWidget& owner) { Animation::finishAll(owner); } },
        { "the fade's key", [](QWidget& owner) { Animation::finishRunning(owner, QStringLiteral("opacity")); } },
        { "a new fade", [this](QWidget& owner) { ViewAnimation::fade(owner, 1.0, 250ms, record()); } },
        { "a new move", [this](QWidget& owner) { ViewAnimation::move(owner, QPoint(5, 5), 250ms, record()); } },
    };
    // For each way of finishing, a new view runs a fade and a move whose completions both delete
    // the view. Exactly one deletion is expected: once the first completion deletes the owner, the
    // finishing stops and the second completion is not called. For the new fade or move, no
    // animation starts on the deleted owner, so record() is never called.
    for (const auto& [name, finish] : finishings) {
        SCOPED_TRACE(name);
        view = std::make_unique<QWidget>(host.get());
        completions.clear();
        // A new AnimationsOn for each pass, so that each one starts with its own switched-on
        // scheduler.
        vimble::testing::AnimationsOn animations(scheduler);
        int deletions = 0;
        const auto deleteView = [&](bool) {
            ++deletions;
            view.reset();
        };
        ViewAnimation::fade(*view, 0.0, 250ms, deleteView);
        ViewAnimation::move(*view, QPoint(0, 0), 250ms, deleteView);
        animations.run(32ms);

        finish(*view);

        EXPECT_EQ(view, nullptr);
        EXPECT_EQ(deletions, 1);
        animations.run(300ms);
        EXPECT_TRUE(completions.empty()) << "nothing starts on a deleted owner";
    }
}

TEST_F(AnimationTest, RemovingStopsWhereItStandsWithoutCompleting)
{
    vimble::testing::AnimationsOn animations(scheduler);
    // Linear from x 10 to x 110 over 256 ms, so after 128 ms the view stands near x 60.
    ViewAnimation::move(*view, QPoint(110, 20), 256ms, record(), TimingFunction::linear());
    animations.run(128ms);
    const QPoint halfway = view->pos();

    // Removing by the move's key "position" stops the view where it is and gives no completion.
    Animation::remove(*view, QStringLiteral("position"));
    animations.run(300ms);

    EXPECT_EQ(view->pos(), halfway);
    EXPECT_GT(halfway.x(), 10);
    EXPECT_LT(halfway.x(), 110);
    EXPECT_TRUE(completions.empty());
}

TEST_F(AnimationTest, AMoveThroughKeyframesEndsAtTheLast)
{
    vimble::testing::AnimationsOn animations(scheduler);
    const QPointF p(10, 20);
    std::vector<int> xs;
    // The keyframes give x values 10, 0, 20 and 10, spread over 288 ms. 20 frames of 16 ms make
    // 320 ms, which passes the end, so the lowest x seen is 0, the highest 20, and the view ends
    // back at x 10.
    ViewAnimation::move(*view, Keyframes<QPointF>({ p, p - QPointF(10, 0), p + QPointF(10, 0), p }), 288ms, record(),
                        TimingFunction::linear());
    for (int frame = 0; frame < 20; ++frame) {
        animations.run(16ms);
        xs.push_back(view->x());
    }

    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 0);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 20);
    EXPECT_EQ(view->pos(), QPoint(10, 20));
    EXPECT_THAT(completions, ElementsAre(true));
}

// -- Timing ----------------------------------------------------------------------------------

TEST(TimingFunction, CurvesRunFromZeroToOne)
{
    struct Case {
        const char* name;
        TimingFunction timing;
        qreal atHalf;
    };
    // Each curve's value at progress 0.5, checked within 0.02. easeIn and easeOut mirror each
    // other around 0.5.
    const Case cases[] = {
        { "linear", TimingFunction::linear(), 0.5 },
        { "easeInEaseOut", TimingFunction::easeInEaseOut(), 0.5 },
        { "easeIn", TimingFunction::easeIn(), 0.315 },
        { "easeOut", TimingFunction::easeOut(), 0.685 },
        { "bezier", TimingFunction::cubicBezier({ 0.5, 0.15 }, { 0.25, 1.0 }), 0.73 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.timing.valueForProgress(0), 0.0) << c.name;
        EXPECT_EQ(c.timing.valueForProgress(1), 1.0) << c.name;
        EXPECT_NEAR(c.timing.valueForProgress(0.5), c.atHalf, 0.02) << c.name;
    }
}

TEST(TimingFunction, ALooseSpringOvershootsAndSettlesAFirmOneDoesNot)
{
    // Samples 101 evenly spaced points and keeps the highest value, to detect an overshoot above
    // 1.
    const auto peak = [](const TimingFunction& timing) {
        qreal highest = 0;
        for (int i = 0; i <= 100; ++i)
            highest = std::max(highest, timing.valueForProgress(i / 100.0));
        return highest;
    };
    // The two springs differ only in their first argument, 0.3 for the loose one and 1.0 for the
    // firm one.
    const TimingFunction loose = TimingFunction::spring(0.3, 0, 0.5);
    const TimingFunction firm = TimingFunction::spring(1.0, 0, 0.5);

    EXPECT_GT(peak(loose), 1.1);
    EXPECT_LE(peak(firm), 1.0);
    EXPECT_NEAR(loose.valueForProgress(0.99), 1.0, 0.01);
    EXPECT_NEAR(firm.valueForProgress(0.99), 1.0, 0.01);
    // A push at the start moves it sooner.
    EXPECT_GT(TimingFunction::spring(1.0, 10, 0.5).valueForProgress(0.05), firm.valueForProgress(0.05));
}

TEST(Keyframes, InterpolatesEvenlySpacedValues)
{
    // Four values sit at progress 0, 1/3, 2/3 and 1, so 1/6 lies halfway between 0 and -10, giving
    // -5. Beyond the end, the last segment continues: it falls 10 over 1/3, a slope of -30, so at
    // 1.1 the value is 0 - 30 × 0.1 = -3. A single keyframe is constant.
    const Keyframes<qreal> values({ 0, -10, 10, 0 });
    const std::pair<qreal, qreal> cases[] = { { 0, 0 }, { 1.0 / 6, -5 }, { 1.0 / 3, -10 }, { 0.5, 0 }, { 2.0 / 3, 10 },
                                              { 1, 0 }, { 1.1, -3 } };
    for (const auto& [progress, expected] : cases)
        EXPECT_NEAR(values.valueAt(progress), expected, 1e-9) << progress;
    EXPECT_EQ(Keyframes<qreal>({ 4 }).valueAt(0.7), 4);
}

// -- Layout constants ------------------------------------------------------------------------

TEST_F(AnimationTest, LayoutConstantsWriteIntoTheirLayoutAndAreFoundByName)
{
    // The layout is set on the view and addWidget makes bar a child of the view. Constants
    // registered on bar and on the layout are then all found from the view.
    auto* layout = new QHBoxLayout(view.get());
    layout->setSpacing(4);
    layout->setContentsMargins(1, 2, 3, 5);
    auto* bar = new QWidget;
    bar->setFixedHeight(44);
    layout->addWidget(bar);
    LayoutConstant::height(*bar, QStringLiteral("barHeight"));
    LayoutConstant::spacing(*layout, QStringLiteral("gap"));
    LayoutConstant::margin(*layout, Qt::BottomEdge, QStringLiteral("bottomInset"));

    LayoutConstant* height = LayoutConstant::find(*view, QStringLiteral("barHeight"));
    LayoutConstant* gap = LayoutConstant::find(*view, QStringLiteral("gap"));
    LayoutConstant* inset = LayoutConstant::find(*view, QStringLiteral("bottomInset"));
    ASSERT_TRUE(height && gap && inset);
    EXPECT_EQ(height->value(), 44);
    EXPECT_EQ(gap->value(), 4);
    EXPECT_EQ(inset->value(), 5);

    // Setting a constant writes it through: a height fixes both the minimum and maximum height,
    // spacing sets the layout's spacing, and the bottom margin sets only that edge.
    height->setValue(60);
    gap->setValue(12);
    inset->setValue(-8);
    EXPECT_EQ(bar->minimumHeight(), 60);
    EXPECT_EQ(bar->maximumHeight(), 60);
    EXPECT_EQ(layout->spacing(), 12);
    EXPECT_EQ(layout->contentsMargins(), QMargins(1, 2, 3, 0)) << "sizes never go below zero";
    EXPECT_EQ(LayoutConstant::find(*view, QStringLiteral("other")), nullptr);
}

TEST_F(AnimationTest, ALayoutConstantAnimatesFromItsValueAndASetFinishesTheAnimation)
{
    vimble::testing::AnimationsOn animations(scheduler);
    auto& height = LayoutConstant::height(*view, QStringLiteral("height"));
    height.setValue(100);
    // Animates from the current value 100 down to 0 over 256 ms. After 128 ms the value is near
    // 50, and the view's height follows it rounded.
    height.animate(0, 256ms, record(), TimingFunction::linear());
    animations.run(128ms);
    EXPECT_GT(height.value(), 25);
    EXPECT_LT(height.value(), 75);
    EXPECT_EQ(view->height(), int(std::lround(height.value())));

    // Setting a value during an animation finishes the animation with false. The set value 30 then
    // stays and is not replaced by the animation's target 0.
    height.setValue(30);
    EXPECT_THAT(completions, ElementsAre(false));
    animations.run(300ms);
    EXPECT_EQ(height.value(), 30);
    EXPECT_EQ(view->maximumHeight(), 30);
}
