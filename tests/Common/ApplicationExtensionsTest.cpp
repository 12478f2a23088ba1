/*
 * Checks the window helpers: finding the screen shown on top of a given screen or of the key
 * window, presenting from the window, and opening URLs. The fixture builds screens and navigation
 * containers and keeps a strong reference to each in keep, so the raw pointers the cases return
 * stay valid for the whole test. The host screen, its window and the scheduler come from the UI
 * test base. Tests run scheduler.runUntilIdle() before checking presentations, completions and
 * outcomes, so queued work has finished.
 */
#include "Common/ApplicationExtensions.h"
#include "Platform/Ui/NavigationController.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>

using namespace vimble;
using namespace vimble::testing;

namespace {

class ApplicationExtensionsTest : public UiTest {
public:
    // Creates a bare screen that keep owns for the rest of the test.
    std::shared_ptr<ViewController> make()
    {
        auto screen = std::make_shared<ViewController>();
        keep.push_back(screen);
        return screen;
    }

    // Creates a navigation container with the given stack, set without animation; the stack's last
    // element is its top.
    std::shared_ptr<NavigationController> navigation(NavigationController::Stack stack)
    {
        auto container = std::make_shared<NavigationController>();
        container->setViewControllers(std::move(stack), false);
        keep.push_back(container);
        return container;
    }

    // Owns every screen and container built through make and navigation, so they are released only
    // with the fixture.
    std::vector<std::shared_ptr<ViewController>> keep;
};

// One named case for topViewController. Its name becomes the test name suffix and is what PrintTo
// shows.
struct TopCase {
    const char* name;
    /// Builds the screens; returns the base and the screen expected on top.
    std::function<std::pair<ViewController*, ViewController*>(ApplicationExtensionsTest&)> build;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TopCase& value, std::ostream* out)
{
    *out << value.name;
}

class TopViewControllerTest : public ApplicationExtensionsTest, public ::testing::WithParamInterface<TopCase> { };

} // namespace

TEST_P(TopViewControllerTest, DescendsToTheScreenOnTop)
{
    // Each case builds its screens through this fixture, so they live until the test ends.
    const auto [base, expected] = GetParam().build(*this);
    EXPECT_EQ(ApplicationExtensions::topViewController(base), expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, TopViewControllerTest,
    ::testing::Values(
        TopCase { "none", [](ApplicationExtensionsTest&) { return std::pair<ViewController*, ViewController*> {}; } },
        TopCase { "plainScreen",
            [](ApplicationExtensionsTest& t) {
                // A screen with nothing presented and no children is its own top.
                auto screen = t.make();
                return std::pair { screen.get(), screen.get() };
            } },
        TopCase { "containerShowsItsTop",
            [](ApplicationExtensionsTest& t) {
                auto top = t.make();
                // The top is the last of a two-screen stack, so the container resolves to it and
                // not to its first screen.
                auto container = t.navigation({ t.make(), top });
                return std::pair<ViewController*, ViewController*> { container.get(), top.get() };
            } },
        TopCase { "emptyContainerShowsNothing",
            [](ApplicationExtensionsTest& t) {
                // An empty container has no top, so the search finds nothing.
                return std::pair<ViewController*, ViewController*> { t.navigation({}).get(), nullptr };
            } },
        TopCase { "presentedContainerInsideAPresentation",
            [](ApplicationExtensionsTest& t) {
                auto top = t.make();
                auto container = t.navigation({ t.make(), top });
                auto first = t.make();
                // This builds two levels of presentation from the host screen: the host presents
                // first, and first presents the container. The search follows both levels and then
                // goes into the container's stack.
                t.hostScreen().present(first, false);
                first->present(container, false);
                return std::pair<ViewController*, ViewController*> { &t.hostScreen(), top.get() };
            } },
        TopCase { "containerPresentingASheet",
            [](ApplicationExtensionsTest& t) {
                auto root = t.make();
                auto container = t.navigation({ root });
                auto inner = t.navigation({ t.make() });
                auto sheetTop = t.make();
                inner->pushViewController(sheetTop, false);
                // The sheet is presented by the container's root, not by the container itself. The
                // search from the container still reaches the last screen pushed onto the
                // presented inner container.
                t.hostScreen().present(container, false);
                root->present(inner, false);
                return std::pair<ViewController*, ViewController*> { container.get(), sheetTop.get() };
            } }),
    [](const ::testing::TestParamInfo<TopCase>& info) { return std::string(info.param.name); });

TEST_F(ApplicationExtensionsTest, KeyWindowRootIsTheHostScreenWhileTheLibraryShows)
{
    auto top = make();
    hostScreen().present(navigation({ make(), top }), false);

    // The key window is the window that the host's presented screen is shown in.
    EXPECT_EQ(ApplicationExtensions::window(), hostScreen().presentedViewController()->presentationWindow());
    // Without an argument, the search starts from the key window's root and goes through the
    // presentation to the container's top.
    EXPECT_EQ(ApplicationExtensions::topViewController(), top.get());
}

TEST_F(ApplicationExtensionsTest, PresentsFromTheRootOrWhatTheRootPresentsOneLevelDeep)
{
    auto first = make();
    hostScreen().present(first, false);
    auto alert = make();
    int completions = 0;

    // The window's root is already presenting first, so the alert is presented by first, and its
    // completion runs once.
    ApplicationExtensions::presentFromWindow(alert, true, [&] { ++completions; });
    scheduler.runUntilIdle();
    EXPECT_EQ(alert->presentingViewController(), first.get());
    EXPECT_EQ(completions, 1);

    // What the presented screen presents is not searched.
    auto another = make();
    ApplicationExtensions::presentFromWindow(another, true, [&] { ++completions; });
    scheduler.runUntilIdle();
    // first is now busy presenting the alert and the search stops one level below the root, so
    // another stays unpresented and its completion never runs; the count stays at 1.
    EXPECT_EQ(another->presentingViewController(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(ApplicationExtensionsTest, WithoutAKeyWindowNothingIsPresentedOrCompleted)
{
    // A host that shows no window.
    host->hide();
    QApplication::setActiveWindow(nullptr);
    // Skips instead of failing where the platform keeps a window active despite hiding and
    // clearing it.
    if (QApplication::activeWindow() || QApplication::activeModalWidget())
        GTEST_SKIP() << "the platform made a window active";
    ASSERT_EQ(ApplicationExtensions::window(), nullptr);
    auto screen = make();
    bool completed = false;

    ApplicationExtensions::presentFromWindow(screen, true, [&] { completed = true; });
    scheduler.runUntilIdle();

    EXPECT_EQ(screen->presentingViewController(), nullptr);
    EXPECT_FALSE(completed);
    // With no key window, the search also has no place to start.
    EXPECT_EQ(ApplicationExtensions::topViewController(), nullptr);
}

TEST_F(ApplicationExtensionsTest, OpensOnlyWhatTheApplicationCanOpen)
{
    QList<QUrl> opened;
    Application application([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    struct Case {
        std::optional<QUrl> url;
        bool opens;
    };
    // Only the https URL opens. An absent URL, a file URL and a settings URL each return false.
    const std::vector<Case> cases { { std::nullopt, false }, { QUrl(QStringLiteral("file:///etc/hosts")), false },
        { QUrl(QStringLiteral("settings:vimble")), false }, { QUrl(QStringLiteral("https://vimble.example")), true } };
    for (const Case& open : cases) {
        std::vector<bool> outcomes;
        EXPECT_EQ(ApplicationExtensions::openSafely(application, open.url, {},
                      [&outcomes](bool opened) { outcomes.push_back(opened); }),
            open.opens);
        scheduler.runUntilIdle();
        // The completion is called once with true for a URL that opens, and not at all for one
        // that does not.
        EXPECT_EQ(outcomes, open.opens ? std::vector<bool> { true } : std::vector<bool> {});
    }
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://vimble.example")) });

    // Opening settings hands nothing to the application's opener, so the list still holds just the
    // https URL.
    ApplicationExtensions::openSettings(application);
    scheduler.runUntilIdle();
    EXPECT_EQ(opened.size(), 1);
}
