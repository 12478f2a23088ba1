/*
 * Exercises the base navigation controller as a container of screens: the fixture builds it with a
 * root screen, presents it on a host screen and drains the fake scheduler, and its Application
 * records each URL it is asked to open. The tests check the bar's look, how bar entries become
 * buttons on the left, right, back and centre sides, enabling and hiding by side, appending,
 * opening only https addresses, the delay before a pop to root completes, back keys and the mouse
 * back button, screen appearance and top bar heights, and what a click on a screen's background
 * does to an input. They also check that a presenter bound to one screen changes only that
 * screen's items and does nothing once the container is gone.
 */
#include "Common/AccentColor.h"
#include "Platform/TextInput/TextField.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/Navigation/CustomBarButtonItem.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Resources/Localizations.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace vimble;
using namespace vimble::testing;
using namespace std::chrono_literals;

namespace {

// Each test starts with the root alone in the container, already presented, and with no scheduled
// work left.
class ContainerTest : public UiTest {
public:
    ContainerTest()
    {
        // Built with the fixture's Application, so every browser request made through the
        // container lands in opened.
        container = std::make_shared<BaseNavigationController>(application);
        container->setViewControllers({ root }, false);
        hostScreen().present(container, false);
        // Draining the scheduler finishes the presentation before any test body runs.
        scheduler.runUntilIdle();
    }

    // Both helpers return null when the side's item is not a CustomBarButtonItem, so callers
    // assert before use.
    std::shared_ptr<CustomBarButtonItem> left(ViewController& screen)
    {
        return std::dynamic_pointer_cast<CustomBarButtonItem>(screen.navigationItem().leftBarButtonItem());
    }
    std::shared_ptr<CustomBarButtonItem> right(ViewController& screen)
    {
        return std::dynamic_pointer_cast<CustomBarButtonItem>(screen.navigationItem().rightBarButtonItem());
    }

    std::vector<QUrl> opened;
    // The opener records each URL it gets and reports success.
    Application application { [this](const QUrl& url) {
        opened.push_back(url);
        return true;
    } };
    std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
    std::shared_ptr<BaseViewController> pushed = std::make_shared<BaseViewController>();
    std::shared_ptr<BaseNavigationController> container;
};

TEST_F(ContainerTest, BarHasTheLibraryLook)
{
    NavigationBar& bar = *container->navigationBar();
    EXPECT_TRUE(bar.isTranslucent());
    EXPECT_EQ(bar.backgroundColor().alpha(), 0);
    EXPECT_EQ(bar.titleTextColor(), QColor(Qt::black));
    EXPECT_EQ(bar.tintColor(), QColor(Qt::white));
    EXPECT_TRUE(bar.isSeparatorHidden());
    EXPECT_FALSE(bar.prefersLargeTitles());

    // Showing the separator is the second argument; large titles stay off either way.
    container->configureNavigationBar(false, true);
    EXPECT_FALSE(bar.isSeparatorHidden());
    EXPECT_FALSE(bar.prefersLargeTitles()) << "a desktop draws plain titles";
    // The default arguments hide the separator again.
    container->configureNavigationBar();
    EXPECT_TRUE(bar.isSeparatorHidden());
}

TEST_F(ContainerTest, EntriesBecomeButtonsWithTheirLooks)
{
    struct Case {
        const char* label;
        BarButtonItem item;
        QString title;
        bool hasImage;
        bool accent;
    };
    // Entries with text get localized titles and the accent tint; profile has an image and the
    // accent tint; settings, back and back with a title keep no accent.
    const Case cases[] = {
        { "close", BarButtonItem::close({}), localizedString(Localizations::Topics::vimbleMainClose), false, true },
        { "cancel", BarButtonItem::cancel({}), localizedString(Localizations::General::vimbleCancel), false, true },
        { "create", BarButtonItem::create({}), localizedString(Localizations::General::vimbleCreate), false, true },
        { "save", BarButtonItem::save({}), localizedString(Localizations::General::vimbleSave), false, true },
        { "profile", BarButtonItem::profile({}), QString(), true, true },
        // Without a colour of its own an icon keeps its drawing's colours on the white-tinted bar.
        { "settings", BarButtonItem::settings({}), QString(), true, false },
        { "back", BarButtonItem::back(), QStringLiteral("   "), true, false },
        { "back with title", BarButtonItem::backWithTitle(QStringLiteral("Topics"), QColor(Qt::red)),
          QStringLiteral("Topics"), true, false },
    };
    for (const Case& c : cases) {
        // Each case replaces the root's left item, so only the last one is left after the loop.
        container->setupNavigationItem(c.item, BarButtonSide::left(), *root);
        auto item = left(*root);
        ASSERT_TRUE(item) << c.label;
        EXPECT_EQ(item->title(), c.title) << c.label;
        EXPECT_EQ(!item->image().isNull(), c.hasImage) << c.label;
        if (c.accent)
            EXPECT_EQ(item->tintColor(), accentColor()) << c.label;
        else if (c.item.kind() != BarButtonItem::Kind::backWithTitle)
            EXPECT_EQ(item->tintColor(), std::nullopt) << c.label;
    }
    // The last case is the back entry with a title in red, so the left item's tint is red.
    EXPECT_EQ(left(*root)->tintColor(), QColor(Qt::red));
}

TEST_F(ContainerTest, TapsPopOrRunTheEntrysAction)
{
    int closes = 0;
    container->pushViewController(pushed, false);
    // The close entry runs its action instead of popping.
    container->setupNavigationItem(BarButtonItem::close([&] { ++closes; }), BarButtonSide::right(), *pushed);
    container->setupNavigationItem(BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::text(
                                                              QStringLiteral("Title"))), *pushed);
    container->setupNavigationItem(BarButtonItem::back(), BarButtonSide::back(), *pushed);

    EXPECT_EQ(pushed->navigationItem().title(), QStringLiteral("Title"));
    right(*pushed)->trigger();
    EXPECT_EQ(closes, 1);
    // Both screens are still there after the close entry ran.
    EXPECT_EQ(container->viewControllers().size(), 2);

    // The back entry pops the pushed screen.
    left(*pushed)->trigger();
    EXPECT_EQ(container->topViewController(), root.get());

    // An item whose container has gone does nothing.
    container->setupNavigationItem(BarButtonItem::back(), BarButtonSide::left(), *root);
    // Kept past the end of the container, whose removal needs the dismiss and the drained
    // scheduler first.
    auto orphan = left(*root);
    hostScreen().dismiss(false);
    scheduler.runUntilIdle();
    container.reset();
    // Triggering after the container is released must do nothing and must not fail.
    orphan->trigger();
}

TEST_F(ContainerTest, EnablingAndHidingActOnTheNamedSide)
{
    container->setupNavigationItem(BarButtonItem::create({}), BarButtonSide::right(), *root);
    container->setupNavigationItem(BarButtonItem::cancel({}), BarButtonSide::left(), *root);
    auto create = right(*root);
    auto cancel = left(*root);

    // The flags read as enabled then hidden: false, false disables the right item without hiding
    // it, and the left one is untouched.
    container->setNavigationItem(false, false, BarButtonSide::right(), *root);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // The two-argument call enables and shows the side's item again.
    container->setNavigationItem(BarButtonSide::right(), *root);
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(create->isHidden());

    container->setNavigationItem(true, true, BarButtonSide::left(), *root);
    EXPECT_TRUE(cancel->isHidden());
    // The back side only switches the screen's back item; it hides nothing.
    auto backItem = std::make_shared<BarItem>(QStringLiteral("Back"));
    root->navigationItem().setBackBarButtonItem(backItem);
    // On the back side the hidden flag is ignored: the screen's back item is disabled but stays
    // visible, and the right item keeps its state.
    container->setNavigationItem(false, true, BarButtonSide::back(), *root);
    EXPECT_FALSE(backItem->isEnabled());
    EXPECT_FALSE(backItem->isHidden());
    EXPECT_TRUE(create->isEnabled());
}

TEST_F(ContainerTest, AppendingNeedsAnItemToAppendTo)
{
    // With no right item yet, appending adds nothing.
    container->appendNavigationItem(BarButtonItem::save({}), BarButtonSide::right(), *root);
    EXPECT_TRUE(root->navigationItem().rightBarButtonItems().isEmpty());

    container->setupNavigationItem(BarButtonItem::create({}), BarButtonSide::right(), *root);
    // The appended item goes after the existing one, giving two.
    container->appendNavigationItem(BarButtonItem::save({}), BarButtonSide::right(), *root);
    ASSERT_EQ(root->navigationItem().rightBarButtonItems().size(), 2);
    EXPECT_EQ(root->navigationItem().rightBarButtonItems().last()->title(),
              localizedString(Localizations::General::vimbleSave));
    // The back side is not a list to append to, so nothing is added on the left.
    container->appendNavigationItem(BarButtonItem::save({}), BarButtonSide::back(), *root);
    EXPECT_EQ(root->navigationItem().leftBarButtonItems().size(), 0);
}

TEST_F(ContainerTest, CentreShowsATitleOrAView)
{
    // An image title becomes a title view of the controller's fixed title image size.
    container->setupNavigationItem(BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::image()), *root);
    ASSERT_NE(root->navigationItem().titleView(), nullptr);
    EXPECT_EQ(root->navigationItem().titleView()->size(), BaseNavigationController::Constants::titleImageSize);

    int taps = 0;
    container->setupNavigationItem(BarButtonItem::profile({}),
                                   BarButtonSide::center(NavigationItemTitleType::button([&] { ++taps; })), *root);
    auto* button = qobject_cast<QAbstractButton*>(root->navigationItem().titleView());
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(taps, 1);

    // The line edit is used as the title view itself and gets the given placeholder.
    auto* search = new QLineEdit;
    container->setupNavigationItem(
        BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::searchBar(QStringLiteral("Find"), search)),
        *root);
    EXPECT_EQ(root->navigationItem().titleView(), search);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Find"));

    // A text title removes the title view and sets the plain title.
    container->setupNavigationItem(BarButtonItem::logo(),
                                   BarButtonSide::center(NavigationItemTitleType::text(QStringLiteral("Topics"))), *root);
    EXPECT_EQ(root->navigationItem().titleView(), nullptr);
    EXPECT_EQ(root->navigationItem().title(), QStringLiteral("Topics"));
}

TEST_F(ContainerTest, OnlyHttpsAddressesReachTheBrowser)
{
    // Plain http, file, script, the app's own scheme, https with no host, and mail addresses are
    // all refused.
    for (const char* address : { "http://example.org/a", "file:///etc/passwd", "javascript:alert(1)",
                                 "vimble://topic/1", "https://", "mailto:a@example.org" })
        container->presentSafari(QUrl(QString::fromLatin1(address)));
    container->presentSafari(QUrl(QStringLiteral("https://example.org/page")));
    // The scheme is checked without regard to case, so this one opens as well.
    container->presentSafari(QUrl(QStringLiteral("HTTPS://example.org/upper")));

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/page")));
    // Accepted addresses go to the system opener; nothing is presented over the root.
    EXPECT_EQ(root->presentedViewController(), nullptr) << "nothing opens inside the library";
}

TEST_F(ContainerTest, PopToRootCompletesAQuarterSecondLater)
{
    int completed = 0;
    // Only the root is in the container, so there is nothing to pop.
    container->popToRootViewController(true, [&] { ++completed; });
    // At 249 ms the completion has not yet run; it runs once the full 250 ms have passed.
    scheduler.advance(249ms);
    EXPECT_EQ(completed, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(completed, 1) << "also when there was nothing to pop";
}

TEST_F(ContainerTest, AltLeftAndTheMouseBackButtonTapAnEnabledBackItem)
{
    container->pushViewController(pushed, false);
    // Sent to the page on top, as the keys and clicks of a user would be.
    auto altLeft = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
        QApplication::sendEvent(container->topViewController()->view(), &press);
    };
    // A press of the mouse's back button on the top page.
    auto mouseBack = [&] {
        QWidget* page = container->topViewController()->view();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), page->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                          Qt::BackButton, Qt::NoModifier);
        QApplication::sendEvent(page, &press);
    };

    // The pushed screen has no back item yet, so the key does nothing.
    altLeft();
    EXPECT_EQ(container->topViewController(), pushed.get()) << "no back item, no way back";

    // Set up on the back side, the item is then reached through the left side.
    container->setupNavigationItem(BarButtonItem::back(), BarButtonSide::back(), *pushed);
    // Disabled, so neither the key nor the mouse button pops.
    container->setNavigationItem(false, false, BarButtonSide::left(), *pushed);
    altLeft();
    mouseBack();
    EXPECT_EQ(container->topViewController(), pushed.get()) << "a disabled item takes no taps";

    // Enabled but hidden still takes no taps.
    container->setNavigationItem(true, true, BarButtonSide::left(), *pushed);
    altLeft();
    EXPECT_EQ(container->topViewController(), pushed.get()) << "a hidden item takes no taps";

    // Enabled and shown again, so the mouse back button pops to the root.
    container->setNavigationItem(BarButtonSide::left(), *pushed);
    mouseBack();
    EXPECT_EQ(container->topViewController(), root.get());

    int customBacks = 0;
    // On the root a custom back entry answers the key by running its action.
    container->setupNavigationItem(BarButtonItem::customBack([&] { ++customBacks; }), BarButtonSide::left(), *root);
    altLeft();
    EXPECT_EQ(customBacks, 1);
    // A close entry in the same place ignores the key.
    container->setupNavigationItem(BarButtonItem::close([&] { ++customBacks; }), BarButtonSide::left(), *root);
    altLeft();
    EXPECT_EQ(customBacks, 1) << "only back items answer the back keys";
}

TEST_F(ContainerTest, ScreensAreLightWithoutASystemBackButton)
{
    container->pushViewController(pushed, false);
    // Every pushed screen is forced to the light style and hides the system back button.
    EXPECT_EQ(pushed->overrideUserInterfaceStyle(), UserInterfaceStyle::light);
    EXPECT_TRUE(pushed->navigationItem().hidesBackButton());

    // No status bar height is counted, so the top bars are the navigation bar alone.
    EXPECT_EQ(statusBarHeight(*pushed), 0);
    EXPECT_GT(navigationBarHeight(*pushed), 0);
    EXPECT_EQ(topBarsHeight(*pushed), navigationBarHeight(*pushed));
    // A screen outside any container has no top bars, and back() on it must not fail.
    BaseViewController loose;
    EXPECT_EQ(topBarsHeight(loose), 0);
    loose.back();
}

TEST_F(ContainerTest, AClickOnTheScreensBackgroundEndsEditingAndLeavesTheFocusInTheInput)
{
    auto* field = new TextField(root->view());
    field->setGeometry(10, 10, 200, 30);
    field->show();
    // The window must be active for the field to take focus.
    QApplication::setActiveWindow(root->view()->window());
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->isEditing());

    // Clicks the background at a point outside the field.
    QTest::mouseClick(root->view(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(field->isEditing());
    // Editing ends but focus stays in the field, so further keys still go to it.
    EXPECT_TRUE(field->hasFocus()) << "the keys go on from the input, not from nothing";
}

// Makes the presenter's protected item setters callable from the test.
class RecordingPresenter : public BaseTransitionPresenter {
public:
    using BaseTransitionPresenter::BaseTransitionPresenter;
    using BaseTransitionPresenter::setNavigationItem;
    using BaseTransitionPresenter::setupNavigationItem;
};

TEST_F(ContainerTest, ACoreChangesOnlyItsOwnScreensItems)
{
    // The presenter is bound to the container and then to the root screen.
    RecordingPresenter core(container);
    core.setScreen(root);
    core.setupNavigationItem(BarButtonItem::create({}), BarButtonSide::right());
    container->pushViewController(pushed, false);
    container->setupNavigationItem(BarButtonItem::save({}), BarButtonSide::right(), *pushed);

    // A late answer reaching the root's core while another screen is on top.
    core.setNavigationItem(false, false, BarButtonSide::right());
    EXPECT_FALSE(right(*root)->isEnabled());
    EXPECT_TRUE(right(*pushed)->isEnabled());

    std::weak_ptr<ViewController> gone = pushed;
    RecordingPresenter orphan(container);
    {
        // The screen is released at the end of this block, so the presenter is left with a screen
        // that is gone.
        auto screen = std::make_shared<BaseViewController>();
        orphan.setScreen(screen);
    }
    // Setting up an item for a released screen must not fail.
    orphan.setupNavigationItem(BarButtonItem::close({}), BarButtonSide::left());

    hostScreen().dismiss(false);
    scheduler.runUntilIdle();
    container.reset();
    // Once the container is released, the presenter reports no transition handler.
    EXPECT_EQ(core.transitionHandler(), nullptr);
    core.setNavigationItem(true, false, BarButtonSide::right());
    // The right item keeps the disabled state set earlier.
    EXPECT_FALSE(right(*root)->isEnabled()) << "nothing happens once the container is gone";
}

} // namespace
