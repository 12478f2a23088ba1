/*
 * Tests the blocking overlay that ActivityIndicatorPresenter puts over a view or the key window,
 * reached both through the shared presenter and through the screen operations of
 * ActivityIndicatorViewable. Each start adds an overlay widget, found by its object name among a
 * view's direct children, that holds an indicator and a message label. Stops remove overlays by
 * owner and place, fading them first when given an animation. ActivityData supplies settings with
 * defaults, some of which are static and writable.
 */
#include "Platform/Animation/Animation.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Common/ActivityIndicatorPresenter.h"
#include "Presentation/Common/ActivityIndicatorViewable.h"
#include "support/AnimationsOn.h"
#include "support/UiTestEnvironment.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using namespace vimble;
using namespace std::chrono_literals;

namespace {

// A screen with the overlay operations, as every screen of the library has them.
class OverlayScreen : public ViewController, public ActivityIndicatorViewable { };

class BlockingOverlayTest : public vimble::testing::UiTest {
protected:
    // A screen in a window of its own, over `presenter`.
    std::shared_ptr<OverlayScreen> present(ViewController& presenter)
    {
        auto screen = std::make_shared<OverlayScreen>();
        presenter.present(screen, false);
        scheduler.runUntilIdle();
        return screen;
    }

    static QList<QWidget*> overlaysIn(const QWidget* view)
    {
        // Overlays carry the restoration identifier as their object name; only direct children
        // count, so an overlay inside a nested widget is not found here.
        return view->findChildren<QWidget*>(ActivityIndicatorPresenter::restorationIdentifier(), Qt::FindDirectChildrenOnly);
    }

    static QWidget* windowOf(ViewController& screen) { return screen.view()->window(); }

    // The shared instance, the same object in every test.
    ActivityIndicatorPresenter& presenter = ActivityIndicatorPresenter::sharedInstance();
};

} // namespace

TEST_F(BlockingOverlayTest, AStartCoversTheKeyWindowWithTheIndicatorAndMessageInItsMiddle)
{
    auto screen = present(hostScreen());
    QWidget* window = windowOf(*screen);
    ASSERT_EQ(KeyWindow::current(), window);

    // No view is named, so the overlay goes into the key window.
    screen->startAnimating({ .size = QSizeF(50, 50), .color = QColor(Qt::blue) });

    const auto overlays = overlaysIn(window);
    ASSERT_EQ(overlays.size(), 1);
    QWidget* overlay = overlays.front();
    EXPECT_EQ(overlay->geometry(), window->rect());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(ViewAlpha::alpha(*overlay), 1.0) << "faded in at once with animations off";
    EXPECT_EQ(overlay->palette().color(QPalette::Window), QColor::fromRgbF(0, 0, 0, 0.5));
    EXPECT_TRUE(overlay->autoFillBackground());

    auto* indicator = overlay->findChild<ActivityIndicatorView*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->color(), QColor(Qt::blue));
    EXPECT_EQ(indicator->size(), QSize(50, 50));
    EXPECT_EQ(indicator->geometry().center(), overlay->rect().center());

    auto* label = overlay->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // QRect's bottom is its last row, so bottom + 1 is the first row below the indicator, and the
    // label sits 8 below that.
    EXPECT_EQ(label->y(), indicator->geometry().bottom() + 1 + 8);
    EXPECT_EQ(label->geometry().left(), 8);
    // With 8 on each side, the label is 16 narrower than the overlay.
    EXPECT_EQ(label->width(), overlay->width() - 16);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue)) << "the message takes the indicator's colour";
}

TEST(ActivityData, MissingSettingsComeFromTheDefaults)
{
    const ActivityData defaults;
    EXPECT_EQ(defaults.size(), QSizeF(60, 60));
    EXPECT_EQ(defaults.message(), std::nullopt);
    EXPECT_TRUE(defaults.messageFont().bold());
    EXPECT_EQ(defaults.messageFont().pixelSize(), 20);
    EXPECT_EQ(defaults.messageSpacing(), 8);
    EXPECT_EQ(defaults.type(), ActivityIndicatorType::ballRotateChase);
    EXPECT_EQ(defaults.color(), QColor(Qt::white));
    EXPECT_EQ(defaults.textColor(), QColor(Qt::white));
    EXPECT_EQ(defaults.padding(), 0);
    EXPECT_EQ(defaults.displayTimeThreshold(), 0);
    EXPECT_EQ(defaults.minimumDisplayTime(), 0);
    EXPECT_EQ(defaults.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.5));

    struct Case {
        std::optional<QColor> color;
        std::optional<QColor> textColor;
        QColor expected;
    };
    // Text colour takes its own value first, then the indicator colour, then white.
    const Case cases[] = { { Qt::red, std::nullopt, Qt::red }, { Qt::red, Qt::green, Qt::green },
                           { std::nullopt, Qt::green, Qt::green }, { std::nullopt, std::nullopt, Qt::white } };
    for (const Case& c : cases)
        EXPECT_EQ(ActivityData({ .color = c.color, .textColor = c.textColor }).textColor(), c.expected);

    // The default size is a writable static that is read when data is made; it is put back
    // afterwards, and a failing EXPECT in between does not stop that.
    ActivityIndicatorView::DEFAULT_BLOCKER_SIZE() = QSizeF(30, 30);
    EXPECT_EQ(ActivityData().size(), QSizeF(30, 30)) << "read when the record is made";
    ActivityIndicatorView::DEFAULT_BLOCKER_SIZE() = QSizeF(60, 60);
}

TEST_F(BlockingOverlayTest, TheScreensOperationsAlwaysUseTheDefaultSpacing)
{
    OverlayScreen screen;
    // The screen's start asks for spacing 30, but the presenter's data keeps 8 while the message
    // still passes through.
    screen.startAnimating({ .message = QStringLiteral("Saving"), .messageSpacing = 30 }, {}, host.get());
    EXPECT_EQ(presenter.data()->messageSpacing(), 8);
    EXPECT_EQ(overlaysIn(host.get()).front()->findChild<QLabel*>()->text(), QStringLiteral("Saving"));
}

TEST_F(BlockingOverlayTest, AStopLooksOnlyWhereItIsToldTo)
{
    QWidget panel(host.get());
    panel.setGeometry(10, 10, 200, 100);
    OverlayScreen screen;
    screen.startAnimating({}, {}, &panel);
    screen.startAnimating({}, {}, host.get());

    // A stop with no view searches only windows, so the panel's overlay stays and the host
    // window's overlay goes.
    screen.stopAnimating();
    EXPECT_EQ(overlaysIn(&panel).size(), 1) << "a stop without a view looks only inside windows";
    EXPECT_TRUE(overlaysIn(host.get()).isEmpty()) << "the host window was named as the view";

    screen.stopAnimating({}, &panel);
    EXPECT_TRUE(overlaysIn(&panel).isEmpty());
}

TEST_F(BlockingOverlayTest, OneStopEndsEveryStartOfItsOwner)
{
    OverlayScreen screen;
    screen.startAnimating({}, {}, host.get());
    screen.startAnimating({}, {}, host.get());
    ASSERT_EQ(overlaysIn(host.get()).size(), 2);
    // The newer overlay is on top, so it gets the point first.
    EXPECT_EQ(host->childAt(5, 5), overlaysIn(host.get()).last()) << "newest on top";

    // One stop removes both overlays; a second stop finds nothing and does no harm.
    screen.stopAnimating({}, host.get());
    EXPECT_TRUE(overlaysIn(host.get()).isEmpty());
    screen.stopAnimating({}, host.get());
}

TEST_F(BlockingOverlayTest, WithoutAKeyWindowOrAViewNothingIsShown)
{
    // A host that shows no window.
    host->hide();
    // With the host hidden and no active window there is no key window; the test skips when the
    // platform keeps one anyway.
    QApplication::setActiveWindow(nullptr);
    if (KeyWindow::current())
        GTEST_SKIP() << "the platform made a window active";
    const auto before = QApplication::allWidgets().size();
    presenter.startAnimating(ActivityData());
    // No widget may be made when there is nowhere to show it.
    EXPECT_EQ(QApplication::allWidgets().size(), before);
    presenter.stopAnimating();
}

TEST_F(BlockingOverlayTest, AnOverlayFadesOutBeforeItLeavesAndIsRemovedEvenWhenTheFadeIsCutShort)
{
    vimble::testing::AnimationsOn animations(scheduler);
    OverlayScreen screen;
    screen.startAnimating({}, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), host.get());
    QPointer<QWidget> first = overlaysIn(host.get()).front();
    // After 300 ms the fade-in has completed.
    animations.run(300ms);
    EXPECT_EQ(ViewAlpha::alpha(*first), 1.0);

    screen.stopAnimating(ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(), host.get());
    // The fade-out lasts more than 160 ms and no more than 320 ms, and the overlay is removed at
    // its end.
    animations.run(160ms);
    ASSERT_FALSE(first.isNull()) << "still fading";
    EXPECT_LT(ViewAlpha::alpha(*first), 1.0);
    animations.run(160ms);
    EXPECT_TRUE(first.isNull());

    // A fade-out cut short by another change of the overlay's alpha.
    screen.startAnimating({}, {}, host.get());
    QPointer<QWidget> second = overlaysIn(host.get()).front();
    screen.stopAnimating(ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(), host.get());
    animations.run(64ms);
    ASSERT_FALSE(second.isNull());
    // Finishing the overlay's animations early still removes it.
    Animation::finishAll(*second);
    EXPECT_TRUE(second.isNull());

    // A second stop while the first one's fade runs neither finds it again nor breaks it.
    screen.startAnimating({}, {}, host.get());
    QPointer<QWidget> third = overlaysIn(host.get()).front();
    screen.stopAnimating(ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(), host.get());
    // The second stop must neither find the fading overlay again nor stop its removal.
    screen.stopAnimating(ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(), host.get());
    animations.run(300ms);
    EXPECT_TRUE(third.isNull());
}

TEST_F(BlockingOverlayTest, ThePresenterAloneFadesNothing)
{
    // Two starts go straight through the presenter, then one stop with no animation given; both
    // overlays leave at once even though animations are on.
    presenter.startAnimating(ActivityData(), {}, host.get());
    presenter.startAnimating(ActivityData(), {}, host.get());
    QPointer<QWidget> overlay = overlaysIn(host.get()).front();
    vimble::testing::AnimationsOn animations(scheduler);
    presenter.stopAnimating({}, host.get());
    EXPECT_TRUE(overlay.isNull());
    EXPECT_TRUE(overlaysIn(host.get()).isEmpty());
}

TEST_F(BlockingOverlayTest, EveryOverlayKeepsItsOwnMessage)
{
    QWidget left(host.get());
    QWidget right(host.get());
    OverlayScreen screen;
    screen.startAnimating({ .message = QStringLiteral("Left") }, {}, &left);
    screen.startAnimating({ .message = QStringLiteral("Right") }, {}, &right);
    QPointer<QLabel> rightLabel = overlaysIn(&right).front()->findChild<QLabel*>();

    // Stopping the left overlay leaves the right one's message alone.
    screen.stopAnimating({}, &left);
    ASSERT_FALSE(rightLabel.isNull());
    EXPECT_EQ(rightLabel->text(), QStringLiteral("Right"));

    // setMessage changes the message of the overlay already showing; a later start with its own
    // message leaves the right label at that text.
    presenter.setMessage(QStringLiteral("Almost there"));
    EXPECT_EQ(rightLabel->text(), QStringLiteral("Almost there"));
    screen.startAnimating({ .message = QStringLiteral("Again") }, {}, &left);
    EXPECT_EQ(overlaysIn(&left).front()->findChild<QLabel*>()->text(), QStringLiteral("Again"));
    EXPECT_EQ(rightLabel->text(), QStringLiteral("Almost there"));
    // Clearing the message empties the left label.
    presenter.setMessage(std::nullopt);
    EXPECT_EQ(overlaysIn(&left).front()->findChild<QLabel*>()->text(), QString());
}

TEST_F(BlockingOverlayTest, AScreenStopsOnlyTheOverlaysItStartedOnOneWindow)
{
    auto a = present(hostScreen());
    OverlayScreen b;
    QWidget* window = windowOf(*a);

    // b is never presented, so its overlay goes into the key window, which is a's window.
    a->startAnimating();
    b.startAnimating();
    ASSERT_EQ(overlaysIn(window).size(), 2);

    // Stopping with an empty argument removes only the overlays that a started.
    a->stopAnimating({});
    const auto left = overlaysIn(window);
    ASSERT_EQ(left.size(), 1) << "the other screen still waits";
    b.stopAnimating({});
    EXPECT_TRUE(overlaysIn(window).isEmpty());
}

TEST_F(BlockingOverlayTest, AScreenStopsOnlyTheOverlaysItStartedAcrossWindows)
{
    auto a = present(hostScreen());
    a->startAnimating();
    // b is presented over a, in a window of its own.
    auto b = present(*a);
    ASSERT_NE(windowOf(*a), windowOf(*b));
    b->startAnimating();
    ASSERT_EQ(overlaysIn(windowOf(*b)).size(), 1);

    // a's stop reaches only its own window, so b's overlay stays.
    a->stopAnimating({});
    EXPECT_TRUE(overlaysIn(windowOf(*a)).isEmpty());
    EXPECT_EQ(overlaysIn(windowOf(*b)).size(), 1);
    b->stopAnimating({});
    EXPECT_TRUE(overlaysIn(windowOf(*b)).isEmpty());
}

TEST_F(BlockingOverlayTest, AnOwnerThatGoesAwayTakesItsOverlaysAlong)
{
    auto owner = std::make_unique<OverlayScreen>();
    OverlayScreen other;
    owner->startAnimating({}, {}, host.get());
    other.startAnimating({}, {}, host.get());

    // Destroying the owner removes its overlays, while the other screen's overlay stays.
    owner.reset();

    EXPECT_EQ(overlaysIn(host.get()).size(), 1);
}

TEST_F(BlockingOverlayTest, TheOverlayBlocksWhatItCoversOnly)
{
    QWidget panel(host.get());
    panel.setGeometry(0, 0, 200, 100);
    auto* covered = new QPushButton(QStringLiteral("Covered"), &panel);
    auto* free = new QPushButton(QStringLiteral("Free"), host.get());
    free->move(0, 150);
    panel.show();
    free->show();
    QSignalSpy coveredClicks(covered, &QPushButton::clicked);
    QSignalSpy freeClicks(free, &QPushButton::clicked);
    OverlayScreen screen;
    screen.startAnimating({}, {}, &panel);

    // Mouse clicks and keys to the covered button are blocked, while the free button outside the
    // panel still takes a click.
    QTest::mouseClick(covered, Qt::LeftButton);
    QTest::keyClick(covered, Qt::Key_Space);
    QTest::mouseClick(free, Qt::LeftButton);
    EXPECT_EQ(coveredClicks.count(), 0);
    EXPECT_EQ(freeClicks.count(), 1);

    screen.stopAnimating({}, &panel);
    // Once the overlay is stopped, the covered button takes clicks again.
    QTest::mouseClick(covered, Qt::LeftButton);
    EXPECT_EQ(coveredClicks.count(), 1);
}
