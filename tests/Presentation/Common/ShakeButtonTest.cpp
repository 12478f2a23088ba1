/*
 * Checks ShakeButton, a button that shrinks to a spinning circle while loading and later restores
 * itself after success or error. updateWithState takes a state, a delay in seconds and a
 * completion. Loading hides the title, turns off user interaction and narrows the shape to a
 * circle as wide as the height, centred in the frame. A later success or error restores the title,
 * the image, the shape and interaction, then calls the completion once. The tests drive time
 * through the fixture's scheduler, and turn animations on for the widen and shake paths. Looks
 * follow user interaction, not the widget's enabled state.
 */
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Common/SpinnerLayer.h"
#include "Resources/R.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using namespace vimble;
using namespace std::chrono_literals;
using Style = ShakeButton::StopAnimationStyle;

namespace {

// Every test starts with a 200 by 40 button at (10, 10) titled "Send". It is held through a
// QPointer, so a test that deletes it leaves a null pointer rather than a dangling one.
class ShakeButtonTest : public vimble::testing::UiTest {
protected:
    ShakeButtonTest()
    {
        button->setGeometry(10, 10, 200, 40);
        button->setTitle(QStringLiteral("Send"));
        button->show();
    }

    std::function<void()> countCompletions()
    {
        return [this] { ++completions; };
    }

    QIcon icon(Qt::GlobalColor color)
    {
        QPixmap pixmap(8, 8);
        pixmap.fill(color);
        return QIcon(pixmap);
    }

    QPointer<ShakeButton> button = new ShakeButton(host.get());
    int completions = 0;
};

} // namespace

TEST_F(ShakeButtonTest, LoadingTurnsTheButtonIntoASpinningCircleWithoutTitle)
{
    const QSize sizeBefore = button->sizeHint();
    button->updateWithState(ShakeButtonState::loading, 0, countCompletions());

    EXPECT_TRUE(button->isLoading());
    EXPECT_EQ(button->title(), QString());
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->shapeColor(), button->disabledColor());
    // The circle is 40 wide, the button's height, and centred: (200 − 40) / 2 = 80. The radius is
    // half of 40, which is 20.
    EXPECT_EQ(button->shapeRect(), QRectF(80, 0, 40, 40)) << "as wide as high, where the button was";
    EXPECT_EQ(button->shapeCornerRadius(), 20);
    EXPECT_FALSE(button->spinner().isHidden());
    EXPECT_EQ(button->spinner().frame(), QRectF(0, 0, 40, 40));
    // The spinner's circle has radius 10, a quarter of the 40 height, so its path is 20 wide.
    EXPECT_NEAR(button->spinner().path().boundingRect().width(), 20, 0.01) << "a quarter of the height in radius";
    EXPECT_EQ(button->spinner().strokeEnd(), 0.4);
    // The shape changes, but the widget's frame and size hint do not, so surrounding layouts stay
    // put.
    EXPECT_EQ(button->sizeHint(), sizeBefore) << "the layout keeps the button's frame";
    EXPECT_EQ(button->geometry(), QRect(10, 10, 200, 40));

    scheduler.advance(10s);
    EXPECT_TRUE(button->isLoading());
    EXPECT_EQ(completions, 0) << "a loading without revertAfter never completes";
}

TEST_F(ShakeButtonTest, StopsComeAfterTheirDelayAndNeverSoonerThanAStart)
{
    struct Case {
        const char* name;
        std::function<void(ShakeButton&, std::function<void()>)> act;
        std::chrono::milliseconds restoredAt;
    };
    // When each stop must complete, measured from the first call. Success or error after loading
    // with delay 0 completes at 200 ms, and error with delay 1 at 1000 ms. A loading that reverts
    // after 2 s completes at 2200 ms, and success without a prior loading completes at 200 ms.
    const Case cases[] = {
        { "successAfterLoading",
          [](ShakeButton& b, auto done) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::success, 0, done);
          },
          200ms },
        { "errorAfterLoading",
          [](ShakeButton& b, auto done) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::error, 0, done);
          },
          200ms },
        { "aDelayOfOneSecondWaitsOneSecond",
          [](ShakeButton& b, auto done) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::error, 1, done);
          },
          1000ms },
        { "loadingThatRevertsAfterTwoSeconds",
          [](ShakeButton& b, auto done) { b.updateWithState(ShakeButtonState::loading, 2, done); }, 2200ms },
        { "successWithoutLoading",
          [](ShakeButton& b, auto done) { b.updateWithState(ShakeButtonState::success, 0, done); }, 200ms },
    };
    for (const Case& c : cases) {
        ShakeButton subject(host.get());
        subject.setGeometry(0, 100, 120, 40);
        subject.setTitle(QStringLiteral("Done"));
        int done = 0;
        c.act(subject, [&done] { ++done; });

        // One millisecond early must not complete, and exactly on time must complete once, with
        // the title, shape, position and spinner restored. The extra 5 s then shows the completion
        // does not run again.
        scheduler.advance(c.restoredAt - 1ms);
        EXPECT_EQ(done, 0) << c.name;
        scheduler.advance(1ms);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_FALSE(subject.isLoading()) << c.name;
        EXPECT_EQ(subject.title(), QStringLiteral("Done")) << c.name;
        EXPECT_TRUE(subject.isUserInteractionEnabled()) << c.name;
        EXPECT_EQ(subject.shapeRect(), QRectF(0, 0, 120, 40)) << c.name;
        EXPECT_EQ(subject.pos(), QPoint(0, 100)) << c.name;
        EXPECT_TRUE(subject.spinner().isHidden()) << c.name;
        scheduler.advance(5s);
        EXPECT_EQ(done, 1) << c.name;
    }
}

TEST_F(ShakeButtonTest, WithAnimationsOnSuccessWidensAndErrorShakesBeforeCompleting)
{
    vimble::testing::AnimationsOn animations(scheduler);
    button->updateWithState(ShakeButtonState::loading, 0, [] { });
    // After 240 ms the corners have rounded to 20 and the shape has narrowed to 40.
    animations.run(240ms);
    EXPECT_EQ(button->shapeRect().width(), 40) << "narrowed after rounding its corners";
    EXPECT_EQ(button->shapeCornerRadius(), 20);

    button->updateWithState(ShakeButtonState::success, 0, countCompletions());
    animations.run(240ms);
    EXPECT_EQ(completions, 0) << "widening";
    EXPECT_GT(button->shapeRect().width(), 40);
    // The success widen takes 320 ms in all and completes only once the shape is back to the full
    // 200.
    animations.run(80ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(button->shapeRect().width(), 200);

    button->updateWithState(ShakeButtonState::loading, 0, [] { });
    button->updateWithState(ShakeButtonState::error, 0, countCompletions());
    std::set<int> xs;
    // Up to 80 frames of 16 ms, stopping as soon as the error completes. Each frame records the x
    // position so the shake's reach on both sides of 10 can be checked.
    for (int frame = 0; frame < 80 && completions < 2; ++frame) {
        animations.run(16ms);
        xs.insert(button->x());
    }
    EXPECT_EQ(completions, 2);
    // 560 ms have already passed in the earlier steps (240 + 240 + 80), so the error path alone
    // takes at least 880 ms.
    EXPECT_GE(scheduler.elapsed(), 560ms + 880ms) << "the completion waits for the 0.7 s shake";
    EXPECT_LT(*xs.begin(), 5);
    EXPECT_GT(*xs.rbegin(), 15);
    EXPECT_EQ(button->pos(), QPoint(10, 10));
}

TEST_F(ShakeButtonTest, TheRestoreBringsBackTheLatestTitleAndImage)
{
    struct Case {
        const char* name;
        std::function<void(ShakeButton&)> act;
        QString title;
        bool imageRestored;
    };
    // Whatever title was set last before the restore comes back, whether it was cached or not and
    // whether it was set before, during or after the loading. A second loading keeps the title
    // saved by the first rather than saving the empty loading title. An image removed while
    // loading stays removed.
    const Case cases[] = {
        { "titleFromBeforeTheLoading",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::success, 0, [] { });
          },
          QStringLiteral("Send"), true },
        { "aSecondLoadingKeepsTheFirstsCache",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::error, 0, [] { });
          },
          QStringLiteral("Send"), true },
        { "titleCachedWhileLoading",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.setTitle(QStringLiteral("Unsubscribe"));
              b.updateWithState(ShakeButtonState::success, 0, [] { });
          },
          QStringLiteral("Unsubscribe"), true },
        { "titleSetWithoutCachingWhileLoading",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.setTitle(QStringLiteral("Subscribe"), Button::State::normal, false);
              b.updateWithState(ShakeButtonState::success, 0, [] { });
          },
          QStringLiteral("Subscribe"), true },
        { "titleSetWhileTheStopIsPending",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::success, 0, [] { });
              b.setTitle(QStringLiteral("Later"), Button::State::normal, false);
          },
          QStringLiteral("Later"), true },
        { "imageRemovedWhileLoading",
          [](ShakeButton& b) {
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.setImage(QIcon());
              b.updateWithState(ShakeButtonState::error, 0, [] { });
          },
          QStringLiteral("Send"), false },
        { "titleSetWithoutCachingBeforeTheLoading",
          [](ShakeButton& b) {
              b.setTitle(QStringLiteral("Before"), Button::State::normal, false);
              b.updateWithState(ShakeButtonState::loading, 0, [] { });
              b.updateWithState(ShakeButtonState::success, 0, [] { });
          },
          QStringLiteral("Before"), true },
    };
    for (const Case& c : cases) {
        ShakeButton subject(host.get());
        subject.resize(120, 40);
        subject.setTitle(QStringLiteral("Send"));
        const QIcon image = icon(Qt::red);
        subject.setImage(image);

        c.act(subject);
        scheduler.advance(1s);

        EXPECT_FALSE(subject.isLoading()) << c.name;
        EXPECT_EQ(subject.title(), c.title) << c.name;
        // Comparing cache keys shows that the very same icon was restored, not only one with equal
        // pixels.
        EXPECT_EQ(subject.image().cacheKey() == image.cacheKey(), c.imageRestored) << c.name;
        EXPECT_EQ(subject.image().isNull(), !c.imageRestored) << c.name;
    }
}

TEST_F(ShakeButtonTest, ACachedTitleSetWhileLoadingShowsAtOnce)
{
    // The loading hides the title, yet a cached title set meanwhile appears at once.
    button->updateWithState(ShakeButtonState::loading, 0, [] { });
    button->setTitle(QStringLiteral("Unsubscribe"));
    EXPECT_EQ(button->title(), QStringLiteral("Unsubscribe"));
}

TEST_F(ShakeButtonTest, TheSpinnerFitsTheButtonsHeightAtEachStart)
{
    button->updateWithState(ShakeButtonState::loading, 0, [] { });
    button->updateWithState(ShakeButtonState::success, 0, [] { });
    scheduler.advance(1s);
    // The height changes to 60 between loadings, so the next loading has to size its spinner again
    // rather than reuse the first size.
    button->resize(200, 60);

    button->updateWithState(ShakeButtonState::loading, 0, [] { });

    EXPECT_EQ(button->spinner().frame(), QRectF(0, 0, 60, 60));
    EXPECT_NEAR(button->spinner().path().boundingRect().width(), 30, 0.01);
    // A 60 by 60 circle, centred: (200 − 60) / 2 = 70. The spinner path is 30 wide, a quarter of
    // 60 in radius.
    EXPECT_EQ(button->shapeRect(), QRectF(70, 0, 60, 60));
}

TEST_F(ShakeButtonTest, AButtonGoneBeforeItsStopNeverCompletes)
{
    button->updateWithState(ShakeButtonState::loading, 2, countCompletions());
    button->updateWithState(ShakeButtonState::error, 0, countCompletions());
    // Both the pending revert and the pending stop are dropped with the button, so neither
    // completion may run.
    delete button.data();
    scheduler.advance(5s);
    EXPECT_EQ(completions, 0);
}

TEST_F(ShakeButtonTest, LooksFollowUserInteractionNotTheEnabledState)
{
    // With interaction off, the disabled colour shows. The normal title colour stays white and the
    // disabled title colour is white at half alpha.
    button->setUserInteractionEnabled(false);
    EXPECT_EQ(button->shapeColor(), button->disabledColor());
    EXPECT_EQ(button->titleColor(Button::State::normal), QColor(Qt::white));
    EXPECT_NEAR(button->titleColor(Button::State::disabled).alphaF(), 0.5, 0.01);

    // Enabled colours set while interaction is off are only stored, and the disabled colours set
    // next show at once.
    button->setEnabledColor(Qt::green);
    button->setEnabledTitleColor(Qt::black);
    EXPECT_EQ(button->shapeColor(), button->disabledColor()) << "shows only once interaction is back";
    EXPECT_EQ(button->titleColor(Button::State::normal), QColor(Qt::white));
    button->setDisabledColor(Qt::gray);
    button->setDisabledTitleColor(Qt::yellow);
    button->setCorner(3);
    EXPECT_EQ(button->shapeColor(), QColor(Qt::gray)) << "shows at once";
    EXPECT_EQ(button->titleColor(Button::State::normal), QColor(Qt::yellow));
    EXPECT_EQ(button->shapeCornerRadius(), 3);

    button->setUserInteractionEnabled(true);
    EXPECT_EQ(button->shapeColor(), QColor(Qt::green));
    EXPECT_EQ(button->titleColor(Button::State::normal), QColor(Qt::black));
    // The widget stayed enabled the whole time; only user interaction decided the looks.
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ShakeButtonTest, WithoutUserInteractionClicksAndKeysDoNothing)
{
    QSignalSpy clicked(button.data(), &ShakeButton::clicked);
    button->updateWithState(ShakeButtonState::loading, 0, [] { });
    // While loading, interaction is off, so neither a click nor Space emits clicked.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 20));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);

    button->updateWithState(ShakeButtonState::success, 0, [] { });
    scheduler.advance(1s);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ShakeButtonTest, DefaultsAndLayoutsGiveTheRealButton)
{
    ShakeButton plain;
    // Defaults: the blue colour from resources when enabled, half alpha when disabled, corner 8, a
    // white spinner that starts hidden.
    EXPECT_EQ(plain.enabledColor(), *R::color::vimbleColors::blue());
    EXPECT_NEAR(plain.disabledColor().alphaF(), 0.5, 0.01);
    EXPECT_EQ(plain.corner(), 8);
    EXPECT_EQ(plain.spinnerColor(), QColor(Qt::white));
    EXPECT_EQ(plain.spinner().strokeColor(), QColor(Qt::white));
    EXPECT_TRUE(plain.spinner().isHidden());

    // The registry must make the real class by name, so the layout's send button is a ShakeButton
    // and gets its image from the layout.
    std::unique_ptr<QWidget> made(WidgetRegistry::shared().create(QStringLiteral("ShakeButton"), nullptr));
    EXPECT_NE(qobject_cast<ShakeButton*>(made.get()), nullptr);
    std::unique_ptr<QWidget> thread = R::nib::topicDetailView(nullptr);
    auto* send = thread->findChild<ShakeButton*>(QStringLiteral("sendMessageButton"));
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(send->image().isNull()) << "the layout's image reaches the button";
}
