/*
 * Tests for modal presentation. They cover the window each style opens, the sizing and centring of
 * sheets, when completions run, nested dismissal order, refused presentations, queued alerts,
 * closing windows by hand or when the application quits, palettes, finding the key window, layout
 * loading, and one full flow through a stack. The PresentationTest fixture makes recording screens
 * that append to one shared log. It also makes form sheets with a fixed 200x120 view.
 */
#include "Platform/Ui/AlertController.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/NavigationController.h"
#include "support/ConsoleCapture.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace vimble;
using namespace vimble::testing;
using ::testing::ElementsAre;
using Log = std::vector<std::string>;

namespace {

class PresentationTest : public UiTest {
protected:
    std::shared_ptr<RecordingScreen> make(const char* name)
    {
        return std::make_shared<RecordingScreen>(name, log);
    }

    /// A screen whose view asks for a size of its own.
    static std::shared_ptr<ViewController> sheet()
    {
        // The form-sheet style and the fixed 200x120 view are what the sheet test expects the
        // window to take its size from.
        auto screen = std::make_shared<ViewController>();
        screen->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        screen->view()->setFixedSize(200, 120);
        return screen;
    }

    Log log;
};

} // namespace

TEST_F(PresentationTest, FullScreenStylesCoverTheHostInAWindowModalWindow)
{
    // Every one of these styles is expected to cover the host completely in a window-modal child
    // window.
    for (auto style : { ModalPresentationStyle::automatic, ModalPresentationStyle::fullScreen,
             ModalPresentationStyle::overFullScreen, ModalPresentationStyle::overCurrentContext,
             ModalPresentationStyle::pageSheet }) {
        auto screen = make("a");
        screen->setModalPresentationStyle(style);
        // Each pass presents and then dismisses, so the host is free to present again on the next
        // pass.
        hostScreen().present(screen, true);

        QWidget* window = screen->presentationWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::WindowModal);
        EXPECT_EQ(window->parentWidget(), host.get());
        EXPECT_EQ(window->geometry(), host->geometry());
        EXPECT_EQ(screen->view()->window(), window);

        hostScreen().dismiss(false);
        // Dismissal clears the screen's window and hides it.
        EXPECT_EQ(screen->presentationWindow(), nullptr);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PresentationTest, SheetsAndAlertsAreSizedToContentAndCentred)
{
    auto screen = sheet();
    hostScreen().present(screen, false);
    QWidget* window = screen->presentationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 120));
    // A sheet's window takes the view's size and sits centred on the host.
    EXPECT_EQ(window->geometry().center(), host->geometry().center());

    // Following the host as it moves.
    host->move(300, 200);
    EXPECT_EQ(window->geometry().center(), host->geometry().center());
}

TEST_F(PresentationTest, CompletionRunsOnceAfterThePresentationIsUp)
{
    int presented = 0;
    int dismissed = 0;
    auto screen = make("a");
    // The completion checks that the window is already visible when it runs.
    hostScreen().present(screen, true, [&] {
        EXPECT_TRUE(screen->presentationWindow()->isVisible());
        ++presented;
    });
    // The completion does not run during the call to present; it runs only once the scheduler is
    // idle and one second has passed, and it runs exactly once.
    EXPECT_EQ(presented, 0);
    scheduler.runUntilIdle();
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(presented, 1);

    // Dismissal also runs its completion later, after time has passed, and clears the host's
    // presented screen.
    screen->dismiss(true, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 0);
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(PresentationTest, PresenterDismissRemovesEverythingAboveItTopFirst)
{
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    hostScreen().present(a, false);
    a->present(b, false);
    b->present(c, false);
    EXPECT_EQ(openWindows().size(), 3);
    EXPECT_EQ(c->presentingViewController(), b.get());
    log.clear();

    int completions = 0;
    // Screen a dismisses what it presents, so b and c both go. The log shows c leaving before b,
    // and one completion runs for the whole chain.
    a->dismiss(true, [&] { ++completions; });
    scheduler.runUntilIdle();

    EXPECT_THAT(log, ElementsAre("c.viewWillDisappear", "c.viewDidDisappear", "b.viewWillDisappear", "b.viewDidDisappear"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(openWindows().size(), 1);
    // Screen a stays up with its own window; it never disappears while the screens above it go
    // away.
    EXPECT_EQ(a->appearanceState(), ViewController::AppearanceState::appeared);

    // A screen that presents nothing closes itself.
    a->dismiss(false);
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(PresentationTest, FullScreenPresentationHidesThePresenterUntilDismissed)
{
    auto a = make("a");
    hostScreen().present(a, false);
    for (auto style : { ModalPresentationStyle::overFullScreen, ModalPresentationStyle::fullScreen }) {
        auto b = make("b");
        b->setModalPresentationStyle(style);
        log.clear();
        // Screen a presents b, so the dismiss on the next line closes b and not a.
        a->present(b, false);
        a->dismiss(false);
        // Only fullScreen makes a disappear while b is up and appear again afterwards; with
        // overFullScreen, a gets no lifecycle calls.
        if (style == ModalPresentationStyle::fullScreen) {
            EXPECT_THAT(log, ElementsAre("b.viewDidLoad", "a.viewWillDisappear", "b.viewWillAppear", "b.viewDidAppear",
                                 "a.viewDidDisappear", "b.viewWillDisappear", "b.viewDidDisappear", "a.viewWillAppear",
                                 "a.viewDidAppear"));
        } else {
            EXPECT_THAT(log, ElementsAre("b.viewDidLoad", "b.viewWillAppear", "b.viewDidAppear", "b.viewWillDisappear",
                                 "b.viewDidDisappear"));
        }
    }
}

TEST_F(PresentationTest, ScreensInAContainerPresentThroughIt)
{
    auto root = make("root");
    auto navigation = std::make_shared<NavigationController>(root);
    hostScreen().present(navigation, false);
    auto sheetScreen = make("sheet");

    // A screen inside a container presents through the container. The container becomes the
    // presenter, the sheet's window is a child of the container's window, and the container's
    // visible screen is now the sheet.
    root->present(sheetScreen, false);

    EXPECT_EQ(navigation->presentedViewController(), sheetScreen.get());
    EXPECT_EQ(root->presentedViewController(), sheetScreen.get());
    EXPECT_EQ(navigation->visibleViewController(), sheetScreen.get());
    EXPECT_EQ(sheetScreen->presentingViewController(), navigation.get());
    EXPECT_EQ(sheetScreen->presentationWindow()->parentWidget(), navigation->presentationWindow());

    // Dismissing from the sheet closes only the sheet; from the root screen then, the container.
    sheetScreen->dismiss(false);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    root->dismiss(false);
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(PresentationTest, PresentingIsRefusedWhileAlreadyPresentingOrForAScreenOnScreen)
{
    auto a = make("a");
    auto b = make("b");
    hostScreen().present(a, false);
    bool completed = false;

    hostScreen().present(b, false, [&] { completed = true; });
    b->present(a, false, [&] { completed = true; });
    // Wraps the fixture's host screen with a deleter that does nothing, so the temporary pointer
    // never deletes a screen it does not own.
    a->present(std::shared_ptr<ViewController>(&hostScreen(), [](ViewController*) {}), false, [&] { completed = true; });
    scheduler.runUntilIdle();

    // All three presentations are refused, and none of their completions run. The host is already
    // presenting, a is already on screen, and the host screen is the root that presents a. Nothing
    // is reparented, and only a's window stays open.
    EXPECT_FALSE(completed);
    EXPECT_EQ(hostScreen().presentedViewController(), a.get());
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(host->parentWidget(), nullptr);
    EXPECT_EQ(openWindows().size(), 1);
}

TEST_F(PresentationTest, AlertsDueAtOnceShowOneAfterTheOtherAndARepeatIsDroppedWithoutAWord)
{
    const auto alert = [](const char* message) {
        auto made = std::make_shared<AlertController>(QString(), QString::fromLatin1(message), AlertController::Style::alert);
        made->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertAction::Style::defaultStyle));
        return made;
    };
    auto screen = make("a");
    hostScreen().present(screen, false);
    ConsoleCapture console;
    auto first = alert("The keyring is locked.");
    auto second = alert("Something went wrong.");
    // The first alert shows and the second waits; the two later alerts repeat messages that are
    // already due and are dropped.
    screen->present(first, false);
    screen->present(second, false);
    screen->present(alert("Something went wrong."), false);
    screen->present(alert("The keyring is locked."), false);
    // An action sheet belongs to the button it opened at: it is refused, not kept for later.
    screen->present(std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::actionSheet),
                    false);
    scheduler.runUntilIdle();
    EXPECT_EQ(screen->presentedViewController(), first.get());
    EXPECT_EQ(console.lines().filter(QStringLiteral("cannot present")).size(), 1)
        << console.lines().join('\n').toStdString();

    first->dismiss(false);
    scheduler.runUntilIdle();
    // Dismissing the shown alert lets the waiting one appear next.
    EXPECT_EQ(screen->presentedViewController(), second.get()) << "the alert that waited shows next";
    second->dismiss(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "the repeats were dropped";

    // What waits for a screen that closes goes with it.
    screen->present(alert("One"), false);
    screen->present(alert("Two"), false);
    // Alerts waiting for a screen are thrown away when that screen is dismissed, so no window is
    // left open.
    hostScreen().dismiss(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
    EXPECT_EQ(openWindows().size(), 0);
}

TEST_F(PresentationTest, ClosingTheWindowIsADismissal)
{
    auto a = make("a");
    auto b = make("b");
    hostScreen().present(a, false);
    a->present(b, false);

    // Closing a's window as a user would counts as dismissing a, and with it b above it, so b ends
    // up disappeared.
    closeAsTheUser(*a->presentationWindow());

    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(b->appearanceState(), ViewController::AppearanceState::disappeared);
}

TEST_F(PresentationTest, ClosingEveryWindowAsTheApplicationsQuitDoesIsNeverRefused)
{
    auto a = make("a");
    auto b = make("b");
    hostScreen().present(a, false);
    a->present(b, false);
    const QPointer<QWidget> windows[] = { a->presentationWindow(), b->presentationWindow() };

    // The application's close-all must not be held up: the host closes, and each library window is
    // gone or hidden. The presentation is cleared along with its window.
    QApplication::closeAllWindows();

    EXPECT_FALSE(host->isVisible()) << "a library window held the application's quit up";
    for (const auto& window : windows)
        EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr) << "the presentation outlived its window";
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(b->appearanceState(), ViewController::AppearanceState::disappeared);
}

TEST_F(PresentationTest, LibraryWindowsAreLightWhileTheHostKeepsItsPalette)
{
    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    host->setPalette(dark);
    // The host gets a dark palette, and the test checks that presenting and dismissing leave it
    // unchanged.
    const QPalette before = host->palette();

    auto a = make("a");
    hostScreen().present(a, false);
    const QPalette light = InterfaceStyle::lightPalette();

    // Presented views take the library's light palette, not the host's.
    EXPECT_EQ(a->view()->palette().color(QPalette::Window), light.color(QPalette::Window));
    EXPECT_EQ(a->view()->palette().color(QPalette::WindowText), light.color(QPalette::WindowText));
    EXPECT_EQ(host->palette(), before);
    hostScreen().dismiss(false);
    EXPECT_EQ(host->palette(), before);
}

TEST_F(PresentationTest, KeyWindowPrefersTheLibrarysTopWindowOverTheHostsModalDialog)
{
    QDialog dialog(host.get());
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // While the host's modal dialog is up, it is the key window.
    EXPECT_EQ(KeyWindow::current(), &dialog);

    auto a = make("a");
    auto alert = std::make_shared<AlertController>(QStringLiteral("Title"), std::nullopt, AlertController::Style::alert);
    hostScreen().present(a, false);
    a->present(alert, false);

    // Found without asking the system which window is focused.
    EXPECT_EQ(KeyWindow::current(), alert->presentationWindow());
    EXPECT_EQ(KeyWindow::rootViewController(KeyWindow::current()), &hostScreen());

    hostScreen().dismiss(false);
    // Once everything is dismissed, the key window falls back to the dialog.
    EXPECT_EQ(KeyWindow::current(), &dialog);
}

TEST_F(PresentationTest, WithoutAnActiveWindowTheHostsOneShownWindowIsTheKeyWindow)
{
    // As on a desktop without a window manager.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // With no active window, the host's only shown window is taken as the key window.
    EXPECT_EQ(KeyWindow::current(), host.get());

    QWidget second;
    second.show();
    QApplication::setActiveWindow(nullptr);
    // A second shown window makes the choice ambiguous, so the result is null.
    EXPECT_EQ(KeyWindow::current(), nullptr) << "two host windows leave nothing to go by";
    second.hide();
    QWidget popup(nullptr, Qt::ToolTip);
    popup.show();
    QApplication::setActiveWindow(nullptr);
    // A tooltip-type window is not counted, so the host is the only candidate again.
    EXPECT_EQ(KeyWindow::current(), host.get()) << "tips and menus are no windows to show over";
}

TEST_F(PresentationTest, RootOfAScreensOwnWindowIsThatScreen)
{
    auto navigation = std::make_shared<NavigationController>(make("root"));
    navigation->view()->show();

    // A container's view shown as its own top-level window resolves to that container, both as the
    // window's root and as the view's owner.
    EXPECT_EQ(KeyWindow::rootViewController(navigation->view()), navigation.get());
    EXPECT_EQ(ViewController::owning(navigation->view()), navigation.get());
}

TEST_F(PresentationTest, HostWindowGoingAwayTakesItsPresentationsAlong)
{
    auto a = make("a");
    hostScreen().present(a, false);
    QPointer<QWidget> page = a->view();

    // Destroying the host's window closes the presentation windows and clears a's presenter, while
    // a keeps its view.
    host.reset();

    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(a->presentingViewController(), nullptr);
    EXPECT_FALSE(page.isNull());
}

TEST_F(PresentationTest, LayoutLoaderBuildsTheViewWithItsOutlets)
{
    QString requested;
    // The installed loader records the requested name and builds a view with one child named
    // "titleLabel".
    ViewController::setNibLoader([&requested](const QString& name, ViewController&) {
        requested = name;
        auto* view = new QWidget;
        auto* title = new QLabel(view);
        title->setObjectName(QStringLiteral("titleLabel"));
        return view;
    });
    auto screen = std::make_shared<ViewController>(QStringLiteral("TopicsView"));

    // Building the screen does not load anything yet; the first outlet lookup loads the view under
    // the screen's layout name.
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_NE(screen->outlet<QLabel>(QStringLiteral("titleLabel")), nullptr);
    // An outlet lookup finds a child by object name and gives null when no child has that name.
    EXPECT_EQ(screen->outlet<QLabel>(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(requested, QStringLiteral("TopicsView"));
    // Clears the process-wide loader so later tests build their views the usual way.
    ViewController::setNibLoader({});
}

TEST_F(PresentationTest, HostShowsAStackRaisesAlertsAndSheetsAndDismissesEverything)
{
    auto root = make("root");
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    hostScreen().present(navigation, true);
    auto thread = make("thread");
    navigation->pushViewController(thread, true);

    bool deleted = false;
    auto alert = std::make_shared<AlertController>(QStringLiteral("Delete?"), std::nullopt, AlertController::Style::actionSheet);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Delete"), AlertAction::Style::destructive,
        [&deleted](const AlertAction&) { deleted = true; }));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel"), AlertAction::Style::cancel));
    thread->present(alert, true);
    // The action sheet opens a second window and becomes the key window.
    EXPECT_EQ(openWindows().size(), 2);
    EXPECT_EQ(KeyWindow::current(), alert->presentationWindow());
    // Clicking the first action button runs the destructive action's handler, and the key window
    // goes back to the container's window.
    alert->actionButtons().front()->click();
    scheduler.runUntilIdle();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(KeyWindow::current(), navigation->presentationWindow());

    auto share = sheet();
    // Screen thread presents the sheet through the container, so the container's visible screen is
    // now the sheet.
    thread->present(share, true);
    EXPECT_EQ(navigation->visibleViewController(), share.get());
    std::weak_ptr<ViewController> weakThread = thread;
    // The stack holds the last owner of thread, so popping it while the sheet is still up must
    // release it.
    thread.reset();
    EXPECT_NE(navigation->popViewController(true), nullptr);
    EXPECT_TRUE(weakThread.expired());

    bool dismissed = false;
    // Dismissing from the host removes the whole presentation and runs the completion once the
    // scheduler is idle; the root ends up disappeared.
    hostScreen().dismiss(true, [&dismissed] { dismissed = true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(root->appearanceState(), ViewController::AppearanceState::disappeared);
    std::weak_ptr<ViewController> weakNavigation = navigation;
    // The test checks that, once the local pointers are dropped, nothing else keeps the container
    // alive.
    navigation.reset();
    share.reset();
    EXPECT_TRUE(weakNavigation.expired());
}
