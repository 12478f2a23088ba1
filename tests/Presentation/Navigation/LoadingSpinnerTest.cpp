/*
 * Tests that a LoadingViewController's startSpinner and stopSpinner act only on a later scheduler
 * turn, never during the call. The overlay is looked up as a direct child named by
 * ActivityIndicatorPresenter::restorationIdentifier(), either on the screen's window or on a view
 * passed as the last argument. The tests check the overlay's look and default values. They check
 * that a stop clears only the overlay on the calling screen's own window. They also check that
 * queued steps for a view or screen that is gone by the next turn add nothing.
 */
#include "Common/AccentColor.h"
#include "Platform/Ui/KeyWindow.h"
#include "Presentation/Common/ActivityIndicatorPresenter.h"
#include "Presentation/Common/ActivityIndicatorView.h"
#include "Presentation/Navigation/LoadingViewController.h"
#include "support/UiTestEnvironment.h"

#include <QLabel>

#include <thread>

using namespace vimble;

namespace {

class LoadingSpinnerTest : public vimble::testing::UiTest {
protected:
    // Presents without animation and drains the scheduler, so the screen's view already sits in a
    // window before any spinner call.
    std::shared_ptr<LoadingViewController> presentScreen(ViewController& presenter)
    {
        auto screen = std::make_shared<LoadingViewController>();
        presenter.present(screen, false);
        scheduler.runUntilIdle();
        return screen;
    }

    // Only direct children count, so an overlay placed on a view must be looked up on that view,
    // not on its window.
    static QList<QWidget*> overlaysIn(const QWidget* view)
    {
        return view->findChildren<QWidget*>(ActivityIndicatorPresenter::restorationIdentifier(),
                                            Qt::FindDirectChildrenOnly);
    }
};

TEST_F(LoadingSpinnerTest, StartsOnTheNextTurnWithTheScreensLook)
{
    auto screen = presentScreen(hostScreen());
    QWidget* window = screen->view()->window();
    // The overlay's place is checked on this window, so it must be the key one.
    ASSERT_EQ(KeyWindow::current(), window);

    // Only the text and the background are given; the nullopts take the values checked below: 50
    // by 50, the accent colour and ballRotateChase.
    screen->startSpinner(QStringLiteral("Saving"), std::nullopt, std::nullopt, QColor(Qt::transparent));
    EXPECT_TRUE(overlaysIn(window).isEmpty()) << "queued, also when called on the main thread";
    scheduler.runUntilIdle();

    const auto overlays = overlaysIn(window);
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_EQ(overlays.front()->palette().color(QPalette::Window), QColor(Qt::transparent));
    auto* indicator = overlays.front()->findChild<ActivityIndicatorView*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->size(), QSize(50, 50));
    EXPECT_EQ(indicator->color(), accentColor().value());
    EXPECT_EQ(indicator->type(), ActivityIndicatorType::ballRotateChase);
    EXPECT_EQ(overlays.front()->findChild<QLabel*>()->text(), QStringLiteral("Saving"));

    screen->stopSpinner();
    // The stop is queued as well, so the overlay stays until the next turn.
    EXPECT_EQ(overlaysIn(window).size(), 1);
    scheduler.runUntilIdle();
    EXPECT_TRUE(overlaysIn(window).isEmpty());
}

TEST_F(LoadingSpinnerTest, WithoutABackgroundTheOverlayDims)
{
    auto screen = presentScreen(hostScreen());
    screen->startSpinner();
    scheduler.runUntilIdle();
    const auto overlays = overlaysIn(screen->view()->window());
    ASSERT_EQ(overlays.size(), 1);
    // With no background given, the overlay takes the indicator view's default blocker colour and
    // shows an empty label.
    EXPECT_EQ(overlays.front()->palette().color(QPalette::Window), ActivityIndicatorView::DEFAULT_BLOCKER_BACKGROUND_COLOR());
    EXPECT_EQ(overlays.front()->findChild<QLabel*>()->text(), QString());
}

TEST_F(LoadingSpinnerTest, AScreenStopsOnlyItsOwnSpinner)
{
    auto lower = presentScreen(hostScreen());
    auto upper = presentScreen(*lower);
    QWidget* lowerWindow = lower->view()->window();
    QWidget* upperWindow = upper->view()->window();

    // The fifth argument hosts the lower screen's overlay on its own view rather than on its
    // window.
    lower->startSpinner(std::nullopt, std::nullopt, std::nullopt, std::nullopt, lower->view());
    upper->startSpinner();
    scheduler.runUntilIdle();
    ASSERT_EQ(overlaysIn(upperWindow).size(), 1);
    ASSERT_EQ(overlaysIn(lower->view()).size(), 1);

    // The lower screen's failure handler stops its spinner while the upper one still waits.
    lower->stopSpinner();
    // Both stops and starts wait for this turn.
    scheduler.runUntilIdle();
    EXPECT_EQ(overlaysIn(upperWindow).size(), 1) << "the upper screen's wait goes on";
    EXPECT_EQ(overlaysIn(lower->view()).size(), 1) << "a stop looks only at windows";
    // The stop still clears the lower screen's own window.
    EXPECT_TRUE(overlaysIn(lowerWindow).isEmpty());

    upper->stopSpinner();
    scheduler.runUntilIdle();
    EXPECT_TRUE(overlaysIn(upperWindow).isEmpty());
}

TEST_F(LoadingSpinnerTest, QueuedStepsOfAScreenThatWentDoNothing)
{
    auto screen = presentScreen(hostScreen());
    QWidget* window = screen->view()->window();
    // The cover is owned here, so reset deletes it while the start is still queued.
    auto cover = std::make_unique<QWidget>(screen->view());
    screen->startSpinner(std::nullopt, std::nullopt, std::nullopt, std::nullopt, cover.get());
    cover.reset();
    scheduler.runUntilIdle();
    EXPECT_TRUE(overlaysIn(window).isEmpty()) << "a view gone before the turn is not replaced by the window";

    // Called from another thread, as a completion may be; the screen goes before the turn.
    std::thread([&screen] { screen->startSpinner(); }).join();
    // The weak pointer proves the screen is destroyed before the queued start runs.
    std::weak_ptr<LoadingViewController> gone = screen;
    hostScreen().dismiss(false);
    screen.reset();
    ASSERT_TRUE(gone.expired());
    scheduler.runUntilIdle();
    // Nothing is added to the host either, although it is the only window left.
    EXPECT_TRUE(overlaysIn(host.get()).isEmpty());
}

} // namespace
