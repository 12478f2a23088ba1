/*
 * Tests for the stack container and its bar. The NavigationTest fixture builds screens a, b and c,
 * which share one log, and presents a controller rooted at a on the host. Table-driven cases push
 * a starting stack, clear the log and apply one change. Each case then checks the returned
 * screens, the stack, the exact order of lifecycle calls, and that every screen's controller and
 * appearance state match its place in the stack. The other tests cover releasing screens,
 * interrupted slides, deferred loading, bar titles and items, focus on going back, large titles
 * and how pages are laid out under the bar.
 */
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/ViewAlpha.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vimble;
using namespace vimble::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Log = std::vector<std::string>;

namespace {

/// Also notes, when its view loads, whether it is already the top of its stack.
class StackScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;

protected:
    // Appends "(top)" only when the screen already has a controller whose top is this screen, so
    // the log shows whether a push or a stack replacement made the screen the top before its view
    // loaded.
    void viewDidLoad() override
    {
        const auto* navigation = navigationController();
        record(navigation && navigation->topViewController() == this ? "viewDidLoad(top)" : "viewDidLoad");
    }
};

class NavigationTest : public UiTest {
public:
    NavigationTest()
    {
        // Created in the order a, b, c so that screen() can find each one as name - 'a'; all three
        // append to the same log, so one vector shows how their calls interleave.
        for (const char* name : { "a", "b", "c" })
            screens.push_back(std::make_shared<StackScreen>(name, log));
        // Screen a is the root; b and c start outside the stack.
        navigation = std::make_shared<NavigationController>(screens[0]);
        // Presented without animation, and the scheduler is drained so a's load and appearance
        // have finished before any test body runs; tests that compare the log clear it first.
        hostScreen().present(navigation, false);
        scheduler.runUntilIdle();
    }

    // Relies on every screen in this controller being a StackScreen, since the downcast is
    // unchecked.
    std::vector<std::string> stackNames() const
    {
        std::vector<std::string> names;
        for (const auto& screen : navigation->viewControllers())
            names.push_back(static_cast<StackScreen&>(*screen).name());
        return names;
    }

    // Maps 'a'..'c' to indices 0..2, for example 'c' - 'a' = 2; only those three letters are
    // valid.
    std::shared_ptr<StackScreen> screen(char name) { return screens[name - 'a']; }
    NavigationBar& bar() { return *navigation->navigationBar(); }

    Log log;
    std::vector<std::shared_ptr<StackScreen>> screens;
    std::shared_ptr<NavigationController> navigation;
};

// One stack change: the screens pushed on top of a without animation, the change to apply, the
// first letters of the screens it returns, and the expected stack names and log.
struct StackCase {
    const char* name;
    std::vector<char> before;
    std::function<std::vector<char>(NavigationController&, NavigationTest&)> change;
    std::vector<char> returned;
    std::vector<std::string> stack;
    Log log;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StackCase& value, std::ostream* out)
{
    *out << value.name;
}

} // namespace

class StackChangeTest : public NavigationTest, public ::testing::WithParamInterface<StackCase> { };

TEST_P(StackChangeTest, ChangesTheStackAndRunsTheLifeCycleInOrder)
{
    const StackCase& change = GetParam();
    // Pushes without animation so the starting stack is settled; clearing the log afterwards
    // leaves only the change's own calls to compare.
    for (char name : change.before)
        navigation->pushViewController(screen(name), false);
    log.clear();

    // The change returns the first letters of the screens it reports as removed.
    const std::vector<char> returned = change.change(*navigation, *this);

    EXPECT_EQ(returned, change.returned);
    EXPECT_EQ(stackNames(), change.stack);
    EXPECT_EQ(log, change.log);
    // Holds for every screen: it points at this controller exactly when it is in the stack, and it
    // has appeared exactly when it is the top. For example, after "pop" c is out of the stack, so
    // it must have no controller and must not be in the appeared state.
    for (const auto& screen : screens) {
        const bool inStack = navigation->viewControllers().contains(screen);
        EXPECT_EQ(screen->navigationController() == navigation.get(), inStack) << screen->name();
        const bool onTop = navigation->topViewController() == screen.get();
        EXPECT_EQ(screen->appearanceState() == ViewController::AppearanceState::appeared, onTop) << screen->name();
    }
}

namespace {

// Takes only the first character of each name, which is enough because the fixture's names are
// single letters.
std::vector<char> namesOf(const NavigationController::Stack& stack)
{
    std::vector<char> names;
    for (const auto& screen : stack)
        names.push_back(static_cast<StackScreen&>(*screen).name().front());
    return names;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Navigation, StackChangeTest,
    ::testing::Values(
        StackCase { "push", {},
            [](NavigationController& n, NavigationTest& t) {
                // In an animated push the new top loads first, while already being the top, and
                // then the will/did calls of the two screens interleave.
                n.pushViewController(t.screen('b'), true);
                return std::vector<char> {};
            },
            {}, { "a", "b" },
            { "b.viewDidLoad(top)", "a.viewWillDisappear", "b.viewWillAppear", "a.viewDidDisappear", "b.viewDidAppear" } },
        StackCase { "pop", { 'b', 'c' },
            [](NavigationController& n, NavigationTest&) { return namesOf({ n.popViewController(true) }); },
            { 'c' }, { "a", "b" },
            { "c.viewWillDisappear", "b.viewWillAppear", "c.viewDidDisappear", "b.viewDidAppear" } },
        StackCase { "popOnRootKeepsIt", {},
            [](NavigationController& n, NavigationTest&) {
                // Popping the root must return null; any non-null result turns into '?' so the
                // comparison fails.
                return n.popViewController(true) ? std::vector<char> { '?' } : std::vector<char> {};
            },
            {}, { "a" }, {} },
        StackCase { "popToRootSkipsScreensInBetween", { 'b', 'c' },
            [](NavigationController& n, NavigationTest&) { return namesOf(n.popToRootViewController(true)); },
            { 'b', 'c' }, { "a" },
            { "c.viewWillDisappear", "a.viewWillAppear", "c.viewDidDisappear", "a.viewDidAppear" } },
        StackCase { "popToScreen", { 'b', 'c' },
            [](NavigationController& n, NavigationTest& t) {
                // Only c sits above b, so only c comes back, and b becomes the top.
                return namesOf(n.popToViewController(t.screen('b').get(), true));
            },
            { 'c' }, { "a", "b" },
            { "c.viewWillDisappear", "b.viewWillAppear", "c.viewDidDisappear", "b.viewDidAppear" } },
        StackCase { "popToScreenNotInStack", { 'b' },
            [](NavigationController& n, NavigationTest& t) {
                // Screen c was never pushed, so nothing is popped, the stack stays a, b, and no
                // lifecycle call runs.
                return namesOf(n.popToViewController(t.screen('c').get(), true));
            },
            {}, { "a", "b" }, {} },
        StackCase { "setStackLoadsOnlyTheNewTop", {},
            [](NavigationController& n, NavigationTest& t) {
                // Screen c ends up below b but never loads, because the log has no c.viewDidLoad;
                // only the new top b loads and appears, while a disappears.
                n.setViewControllers({ t.screen('c'), t.screen('b') }, true);
                return std::vector<char> {};
            },
            {}, { "c", "b" },
            { "b.viewDidLoad(top)", "a.viewWillDisappear", "b.viewWillAppear", "a.viewDidDisappear", "b.viewDidAppear" } },
        StackCase { "setStackWithSameTopRunsNothing", { 'b' },
            [](NavigationController& n, NavigationTest& t) {
                // The starting stack already has b on top, so replacing what lies under it runs no
                // lifecycle call.
                n.setViewControllers({ t.screen('c'), t.screen('b') }, true);
                return std::vector<char> {};
            },
            {}, { "c", "b" }, {} },
        StackCase { "repeatedScreenIsPushedOnce", { 'b' },
            [](NavigationController& n, NavigationTest& t) {
                // Pushing b, which is already the top, or a, which is already the root, leaves the
                // stack and the log unchanged.
                n.pushViewController(t.screen('b'), false);
                n.pushViewController(t.screen('a'), false);
                return std::vector<char> {};
            },
            {}, { "a", "b" }, {} }),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, PoppedScreensAreReleasedOnceTheCallerDropsThem)
{
    navigation->pushViewController(screen('b'), false);
    navigation->pushViewController(screen('c'), false);
    std::weak_ptr<ViewController> b = screen('b');
    std::weak_ptr<ViewController> c = screen('c');
    // Drops the fixture's own references to b and c, so the stack and whatever a pop returns are
    // their only owners.
    screens.resize(1);

    // The returned pointer is a temporary that dies at the end of this statement, which is why c
    // has expired right after it.
    EXPECT_NE(navigation->popViewController(false), nullptr);
    EXPECT_TRUE(c.expired());
    // The returned screens are thrown away, so b loses its last owner here.
    navigation->popToRootViewController(false);
    EXPECT_TRUE(b.expired());
}

TEST_F(NavigationTest, ReleasedContainerLetsGoOfItsScreens)
{
    navigation->pushViewController(screen('b'), false);
    QPointer<QWidget> page = screen('b')->view();
    // Dismissing first means the host no longer holds the controller, so resetting the fixture's
    // pointer must destroy it.
    hostScreen().dismiss(false);
    std::weak_ptr<NavigationController> weak = navigation;
    navigation.reset();

    ASSERT_TRUE(weak.expired());
    // Destroying the container clears each screen's back-links, so a screen outlives its container
    // unchanged.
    EXPECT_EQ(screen('b')->navigationController(), nullptr);
    EXPECT_EQ(screen('b')->parentViewController(), nullptr);
    // The screen keeps its view and can live in another stack.
    ASSERT_FALSE(page.isNull());
    // The same screen can become the root of a new controller, which then appears as its
    // controller.
    auto other = std::make_shared<NavigationController>(screen('b'));
    EXPECT_EQ(screen('b')->navigationController(), other.get());
}

TEST_F(NavigationTest, InterruptedSlideFinishesBeforeTheNextChange)
{
    // Animations are on so the animated push below starts a slide that is still running when the
    // next change comes.
    UiEnvironment::setAnimationsEnabled(true);
    // The offscreen platform turns effects off; this test needs a slide to interrupt.
    const bool effects = QApplication::isEffectEnabled(Qt::UI_General);
    // The previous effect setting is saved and restored at the end so later tests see the platform
    // default.
    QApplication::setEffectEnabled(Qt::UI_General, true);
    navigation->pushViewController(screen('b'), true);
    EXPECT_EQ(screen('b')->appearanceState(), ViewController::AppearanceState::appearing);

    // A push without animation during the slide: the test expects the slide to finish first,
    // leaving a and b disappeared, b hidden, and c appeared and visible.
    navigation->pushViewController(screen('c'), false);

    EXPECT_EQ(screen('a')->appearanceState(), ViewController::AppearanceState::disappeared);
    EXPECT_EQ(screen('b')->appearanceState(), ViewController::AppearanceState::disappeared);
    EXPECT_EQ(screen('c')->appearanceState(), ViewController::AppearanceState::appeared);
    EXPECT_FALSE(screen('b')->view()->isVisible());
    EXPECT_TRUE(screen('c')->view()->isVisible());
    QApplication::setEffectEnabled(Qt::UI_General, effects);
}

TEST_F(NavigationTest, ContainerShownLaterLoadsAndShowsOnlyItsTopScreen)
{
    log.clear();
    // A controller that is not on screen: replacing its stack runs no lifecycle call, as the empty
    // log shows.
    auto hidden = std::make_shared<NavigationController>();
    auto a = std::make_shared<StackScreen>("x", log);
    auto b = std::make_shared<StackScreen>("y", log);
    hidden->setViewControllers({ a, b }, true);
    EXPECT_TRUE(log.empty());

    // Only when it is presented does the top, y, load and appear; screen x stays unloaded, so
    // screens below the top load lazily.
    screen('a')->present(hidden, false);

    EXPECT_THAT(log, ElementsAre("y.viewDidLoad(top)", "y.viewWillAppear", "y.viewDidAppear"));
    EXPECT_FALSE(a->isViewLoaded());
}

// The bar.

TEST_F(NavigationTest, BarShowsTheTopTitleAndABackButtonThatPops)
{
    screen('a')->setTitle(QStringLiteral("Topics"));
    // The markup is meant to show literally; the label's format is checked to be plain text.
    screen('b')->setTitle(QStringLiteral("Thread <b>1</b>"));
    EXPECT_FALSE(bar().backButton()->isVisibleTo(&bar()));

    navigation->pushViewController(screen('b'), false);
    ASSERT_TRUE(bar().backButton()->isVisibleTo(&bar()));
    // The back button is labelled with the title of the screen below, and it is hidden while only
    // the root is shown.
    EXPECT_EQ(bar().backButton()->text(), QStringLiteral("Topics"));
    EXPECT_EQ(bar().titleLabel()->text(), QStringLiteral("Thread <b>1</b>"));
    EXPECT_EQ(bar().titleLabel()->textFormat(), Qt::PlainText);

    // Clicking back pops one screen, and the title goes back to the root's.
    bar().backButton()->click();
    EXPECT_EQ(stackNames(), std::vector<std::string> { "a" });
    EXPECT_EQ(bar().titleLabel()->text(), QStringLiteral("Topics"));
}

TEST_F(NavigationTest, BackButtonGivesWayToHidingAndToLeftItems)
{
    navigation->pushViewController(screen('b'), false);
    NavigationItem& item = screen('b')->navigationItem();

    // Hiding the back button can be switched on and off; a left item also hides it and gets a
    // widget of its own in the bar.
    item.setHidesBackButton(true);
    EXPECT_FALSE(bar().backButton()->isVisibleTo(&bar()));
    item.setHidesBackButton(false);
    EXPECT_TRUE(bar().backButton()->isVisibleTo(&bar()));

    auto close = std::make_shared<BarItem>(QStringLiteral("Close"));
    item.setLeftBarButtonItem(close);
    EXPECT_FALSE(bar().backButton()->isVisibleTo(&bar()));
    EXPECT_NE(bar().widgetFor(*close), nullptr);
}

TEST_F(NavigationTest, BarItemTapsRunTheirActionOnlyWhileEnabled)
{
    int taps = 0;
    // The action counts taps; the '&' is checked below to come out escaped.
    auto save = std::make_shared<BarItem>(QStringLiteral("Save & close"), QIcon(), [&taps] { ++taps; });
    screen('a')->navigationItem().setRightBarButtonItem(save);
    auto* button = qobject_cast<QToolButton*>(bar().widgetFor(*save));
    ASSERT_NE(button, nullptr);
    // Qt reads a single '&' in button text as a shortcut marker, so the item's title shows up with
    // the ampersand doubled.
    EXPECT_EQ(button->text(), QStringLiteral("Save && close"));

    button->click();
    EXPECT_EQ(taps, 1);

    // Disabling the item disables its button and dims it to alpha 0.5. From then on neither a
    // click nor trigger() runs the action, so taps stays 1.
    save->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(*button), 0.5);
    button->click();
    save->trigger();
    EXPECT_EQ(taps, 1);

    save->setEnabled(true);
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(*button), 1.0);
    // Hiding the item hides its button inside the bar, and showing it brings it back.
    save->setHidden(true);
    EXPECT_FALSE(button->isVisibleTo(&bar()));
    save->setHidden(false);
    EXPECT_TRUE(button->isVisibleTo(&bar()));
}

TEST_F(NavigationTest, BarImagesTakeTheItemsColourOrElseTheBars)
{
    // Both items use the same solid red icon, so the colour found at the centre pixel (8, 8) of a
    // 16x16 pixmap can only come from tinting.
    QPixmap drawing(16, 16);
    drawing.fill(Qt::red);
    const QIcon red(drawing);
    bar().setTintColor(Qt::white);
    auto plain = std::make_shared<BarItem>(QString(), red);
    auto blue = std::make_shared<BarItem>(QString(), red);
    blue->setTintColor(QColor(Qt::blue));
    screen('a')->navigationItem().setRightBarButtonItems({ plain, blue });
    const struct {
        const BarItem& item;
        QColor drawn;
    } cases[] { { *plain, Qt::white }, { *blue, Qt::blue } };
    for (const auto& c : cases) {
        auto* button = qobject_cast<QToolButton*>(bar().widgetFor(c.item));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), c.drawn);
    }
}

TEST_F(NavigationTest, ItemsFollowTheTopScreenAndCustomViewsKeepTheirState)
{
    // A custom view item: the bar shows the very widget it was given, not a tool button built for
    // it.
    auto* view = new QToolButton;
    auto settings = std::make_shared<BarItem>(view);
    screen('a')->navigationItem().setRightBarButtonItem(settings);
    ASSERT_EQ(bar().widgetFor(*settings), view);
    view->hide(); // as a screen hides its own button

    // While b is on top, a's items leave the bar, so the lookup gives null.
    navigation->pushViewController(screen('b'), false);
    EXPECT_EQ(bar().widgetFor(*settings), nullptr);
    navigation->popViewController(false);

    // After popping back, the same widget returns and keeps the hidden state the screen gave it;
    // later enabled changes on the item still reach it and dim it.
    EXPECT_EQ(bar().widgetFor(*settings), view);
    EXPECT_FALSE(view->isVisibleTo(&bar()));
    settings->setEnabled(false);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_DOUBLE_EQ(ViewAlpha::alpha(*view), 0.5);
}

/// A screen with two buttons, the first of which takes the focus as the screen appears.
class FocusScreen : public ViewController {
public:
    // Both buttons are children of the root widget built in loadView, so the view owns them; they
    // stay null until the view loads.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;

protected:
    void loadView() override
    {
        auto* root = new QWidget;
        auto* layout = new QVBoxLayout(root);
        first = new QPushButton(QStringLiteral("first"), root);
        second = new QPushButton(QStringLiteral("second"), root);
        layout->addWidget(first);
        layout->addWidget(second);
        setView(root);
    }
    // The test expects this to move the focus to the first button the first time a screen shows.
    void focusFirstControl() override { first->setFocus(Qt::OtherFocusReason); }
};

using NavigationFocusTest = UiTest;

TEST_F(NavigationFocusTest, GoingBackGivesTheFocusBackToTheControlThatOpenedTheScreen)
{
    struct Case {
        const char* name;
        /// The control with the focus as the next screen opens.
        std::function<QWidget*(FocusScreen&, NavigationBar&)> opener;
        /// What happens to it while the next screen shows.
        std::function<void(QWidget&)> meanwhile;
        /// The way back.
        std::function<void(NavigationController&)> back;
        /// Where the focus is back: the opener, or else the screen's first control.
        bool toOpener;
    };
    // Goes back in code, without the bar.
    const auto pop = [](NavigationController& navigation) { navigation.popViewController(false); };
    // Goes back through a real left-button mouse click on the bar's back button.
    const auto backButton = [](NavigationController& navigation) {
        QTest::mouseClick(navigation.navigationBar()->backButton(), Qt::LeftButton);
    };
    // Opens from the screen's second button, so a return to the first button can be told apart
    // from a return to the opener.
    const auto second = [](FocusScreen& screen, NavigationBar&) -> QWidget* { return screen.second; };
    const auto nothing = [](QWidget&) { };
    const Case cases[] {
        { "a control of the screen, back in code", second, nothing, pop, true },
        { "a control of the screen, back with the bar's back button", second, nothing, backButton, true },
        { "a button of the screen in the bar",
          [](FocusScreen&, NavigationBar& bar) -> QWidget* {
              // Opens from the screen's own settings button in the bar, the right item added
              // below.
              return bar.widgetFor(*bar.topItem()->rightBarButtonItem());
          },
          nothing, pop, true },
        { "a control hidden meanwhile", second, [](QWidget& control) { control.hide(); }, pop, false },
        { "a control disabled meanwhile", second, [](QWidget& control) { control.setEnabled(false); }, pop, false },
    };
    // Each case builds new screens and a new controller and dismisses them at the end, so the host
    // is free to present again in the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opening = std::make_shared<FocusScreen>();
        auto opened = std::make_shared<FocusScreen>();
        auto* settings = new QToolButton;
        settings->setFocusPolicy(Qt::StrongFocus);
        // The custom bar button gives the third case a focusable control that lives in the bar,
        // not in the page.
        opening->navigationItem().setRightBarButtonItem(std::make_shared<BarItem>(settings));
        auto navigation = std::make_shared<NavigationController>(opening);
        hostScreen().present(navigation, false);
        scheduler.runUntilIdle();
        QWidget* window = navigation->view()->window();
        // The first showing of a screen puts the focus on its first control, before any opener has
        // been chosen.
        ASSERT_EQ(window->focusWidget(), opening->first) << "a screen shown for the first time starts at its first";

        QWidget* opener = c.opener(*opening, *navigation->navigationBar());
        // The opener takes the focus just before the push, so it is what the controller has to
        // give the focus back to.
        opener->setFocus(Qt::TabFocusReason);
        navigation->pushViewController(opened, false);
        // The pushed screen takes the focus on its own first control.
        EXPECT_EQ(window->focusWidget(), opened->first);
        c.meanwhile(*opener);
        c.back(*navigation);
        // The focus goes back to the opener, but if the opener was hidden or disabled while the
        // other screen showed, it falls back to the screen's first control.
        EXPECT_EQ(window->focusWidget(), c.toOpener ? opener : opening->first);

        hostScreen().dismiss(false);
        scheduler.runUntilIdle();
    }
}

TEST_F(NavigationTest, ReplacingItemsKeepsOnlyTheNewOnes)
{
    NavigationItem& item = screen('a')->navigationItem();
    auto first = std::make_shared<BarItem>(QStringLiteral("One"));
    auto second = std::make_shared<BarItem>(QStringLiteral("Two"));
    item.setRightBarButtonItems({ first });
    // Setting the items again with more of them keeps both widgets.
    item.setRightBarButtonItems({ first, second });
    EXPECT_NE(bar().widgetFor(*first), nullptr);
    EXPECT_NE(bar().widgetFor(*second), nullptr);

    // Setting a single item removes the widget for the item that was left out.
    item.setRightBarButtonItem(second);
    EXPECT_EQ(bar().widgetFor(*first), nullptr);
    // The bar's container for right items must then hold exactly one tool button, so no stale
    // button is left behind.
    auto* right = bar().findChild<QWidget*>(QStringLiteral("navigationRightItems"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->findChildren<QToolButton*>().size(), 1);
}

TEST_F(NavigationTest, LargeTitlesFollowTheDisplayModes)
{
    screen('a')->setTitle(QStringLiteral("Topics"));
    screen('b')->setTitle(QStringLiteral("Thread"));
    // With large titles preferred, the root's title shows in the large label and the small title
    // is hidden.
    bar().setPrefersLargeTitles(true);
    EXPECT_TRUE(bar().showsLargeTitle());
    EXPECT_EQ(bar().largeTitleLabel()->text(), QStringLiteral("Topics"));
    EXPECT_FALSE(bar().titleLabel()->isVisibleTo(&bar()));

    // A screen whose mode is never turns large titles off while it is on top.
    screen('b')->navigationItem().setLargeTitleDisplayMode(NavigationItem::LargeTitleDisplayMode::never);
    navigation->pushViewController(screen('b'), false);
    EXPECT_FALSE(bar().showsLargeTitle());
    EXPECT_TRUE(bar().titleLabel()->isVisibleTo(&bar()));

    // An automatic screen takes the mode of the one below it.
    navigation->pushViewController(screen('c'), false);
    EXPECT_FALSE(bar().showsLargeTitle());
    // With the preference off, even the root shows no large title after popping back to it.
    bar().setPrefersLargeTitles(false);
    navigation->popToRootViewController(false);
    EXPECT_FALSE(bar().showsLargeTitle());
}

TEST_F(NavigationTest, ScreensSitBelowAnOpaqueBarUnderATranslucentOneAndFillWithoutOne)
{
    QWidget* page = screen('a')->view();
    // Under an opaque bar the page starts exactly one bar height down from the container's top.
    const int barHeight = bar().height();
    ASSERT_GT(barHeight, 0);
    EXPECT_EQ(page->mapTo(navigation->view(), QPoint(0, 0)).y(), barHeight);

    bar().setTranslucent(true);
    // Posted events are flushed so the layout change takes effect before the geometry is read.
    QCoreApplication::sendPostedEvents();
    // Under a translucent bar the page starts at the top and fills the whole container's height.
    EXPECT_EQ(page->mapTo(navigation->view(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(page->height(), navigation->view()->height());

    bar().setTranslucent(false);
    // With the bar hidden, the page starts at the top again, and the bar itself is not visible.
    navigation->setNavigationBarHidden(true, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(page->mapTo(navigation->view(), QPoint(0, 0)).y(), 0);
}
