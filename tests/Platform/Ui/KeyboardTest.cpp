/*
 * Tests keyboard use of the UI: the reading order TabOrder gives hand-placed controls and its Tab
 * and Shift+Tab neighbours, segments and bar buttons as Tab stops pressed by keys, and Tab leaving
 * a TextView. Further tests cover KeyboardFocus's focus ring, which is expected to show only after
 * keyboard use and to stay visible on both white and blue. Some fixtures are plain QWidget
 * windows; others present a ViewController or NavigationController on the UiTest host screen. Each
 * test makes its window active before sending keys.
 */
#include "Platform/TextInput/TextView.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/FocusRing.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/SegmentedControl.h"
#include "Platform/Ui/TabOrder.h"
#include "support/Screenshots.h"
#include "support/UiTestEnvironment.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;

namespace {

// Turns widgets into their object names, so a wrong order fails with a readable list.
QStringList names(const QList<QWidget*>& widgets)
{
    QStringList result;
    for (const QWidget* widget : widgets)
        result.append(widget->objectName());
    return result;
}

/// A window of controls placed by hand, made in an order unlike the one a person reads them in.
class TabOrderTest : public ::testing::Test {
protected:
    TabOrderTest()
    {
        window.resize(400, 500);
        area = new QScrollArea(&window);
        area->setObjectName(QStringLiteral("list"));
        // The list spans y 100 to 300 and takes focus itself, so it is expected to be one stop,
        // followed by the controls on its rows.
        area->setGeometry(0, 100, 400, 200);
        area->setFocusPolicy(Qt::StrongFocus);
        auto* rows = new QWidget;
        rows->resize(380, 400);
        area->setWidget(rows);
        // Made first, read after the controls above the list.
        control("below", &window, { 10, 320 });
        control("inRowTwo", rows, { 10, 60 });
        control("inRowOne", rows, { 200, 5 });
        control("right", &window, { 200, 10 });
        // A little lower than its neighbour on the right, in the same row all the same.
        control("left", &window, { 10, 14 });
        control("second", &window, { 10, 50 });
        // Hidden, disabled and click-only controls are made so that the chain is expected to leave
        // each of them out.
        control("hidden", &window, { 10, 400 })->hide();
        control("disabled", &window, { 10, 420 })->setEnabled(false);
        control("clickOnly", &window, { 10, 80 })->setFocusPolicy(Qt::ClickFocus);
        window.show();
    }

    // Each control is a 120x30 button whose object name and text are both `name`, so named() can
    // find it.
    QWidget* control(const char* name, QWidget* parent, QPoint at)
    {
        auto* button = new QPushButton(QString::fromLatin1(name), parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(QRect(at, QSize(120, 30)));
        return button;
    }

    // findChild searches the whole tree, so it also finds the controls inside the scroll area's
    // rows.
    QWidget* named(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

    QWidget window;
    QScrollArea* area = nullptr;
};

TEST_F(TabOrderTest, ControlsGoInReadingOrderWithAListAsOnePlace)
{
    EXPECT_EQ(names(TabOrder::chain(window)),
              QStringList({ "left", "right", "second", "list", "inRowOne", "inRowTwo", "below" }));
}

TEST_F(TabOrderTest, TabAndShiftTabGoRoundTheEndsAndFromAnyWidgetToItsNeighbours)
{
    struct Case {
        const char* from;
        bool forward;
        const char* to;
    };
    // With the chain left, right, second, list, inRowOne, inRowTwo, below: Tab from below wraps to
    // left, Shift+Tab from left wraps to below, and clickOnly at y 80 lies between second (50) and
    // list (100).
    const Case cases[] {
        { "left", true, "right" },
        { "below", true, "left" },
        { "left", false, "below" },
        { "list", false, "second" },
        // Clicked into, not a stop itself: the focus goes on from where it stands.
        { "clickOnly", true, "list" },
        { "clickOnly", false, "second" },
        // Just hidden with the focus: its place is still known.
        { "hidden", false, "below" },
        { "hidden", true, "left" },
    };
    for (const Case& c : cases) {
        QWidget* next = TabOrder::next(window, named(c.from), c.forward);
        // A null result is turned into an empty name, so it fails as a mismatch instead of being
        // dereferenced.
        EXPECT_EQ(next ? next->objectName() : QString(), QString::fromLatin1(c.to)) << c.from << (c.forward ? " Tab" : " Shift+Tab");
    }
    // With no current widget, Tab is expected to start at the first stop.
    EXPECT_EQ(TabOrder::next(window, nullptr, true), named("left"));
}

TEST(SegmentedControlKeys, EachSegmentIsAStopOfTabAndSpaceChoosesIt)
{
    QWidget window;
    auto* segments = new SegmentedControl(&window);
    segments->setTitles({ "All", "Subscribed" });
    segments->setSelectedSegmentIndex(0);
    segments->resize(200, 32);
    window.show();
    QApplication::setActiveWindow(&window);
    QSignalSpy changed(segments, &SegmentedControl::valueChanged);

    // Two stops for two segments, each reachable by Tab on its own.
    QList<QWidget*> stops = TabOrder::chain(window);
    ASSERT_EQ(stops.size(), 2);
    stops.first()->setFocus(Qt::TabFocusReason);
    // Buttons of one group would share one stop from their first focus on.
    EXPECT_EQ(TabOrder::chain(window).size(), 2);
    QTest::keyClick(stops.first(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), stops.last());
    // Space on the focused second segment selects index 1 and emits valueChanged once.
    QTest::keyClick(stops.last(), Qt::Key_Space);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(TextViewKeys, TabLeavesTheTextForTheNextControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new TextView;
    auto* button = new QPushButton(QStringLiteral("Send"));
    layout->addWidget(text);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    text->setFocus(Qt::MouseFocusReason);

    QTest::keyClick(text, Qt::Key_Tab);

    EXPECT_EQ(QApplication::focusWidget(), button);
    // The text stays empty, showing the Tab moved focus instead of being typed.
    EXPECT_EQ(text->toPlainText(), QString());
}

/// A bar over a screen, shown in one of the library's windows.
class BarKeysTest : public UiTest {
protected:
    // The screen is pushed and presented without animation, and the test scheduler is run until
    // idle before the presentation window is made active.
    BarKeysTest()
    {
        navigation->setViewControllers({ screen }, false);
        hostScreen().present(navigation, false);
        scheduler.runUntilIdle();
        QApplication::setActiveWindow(navigation->presentationWindow());
    }

    // qobject_cast gives null when the bar made no button for the item.
    QAbstractButton* button(const BarItem& item) const
    {
        return qobject_cast<QAbstractButton*>(navigation->navigationBar()->widgetFor(item));
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>();
};

TEST_F(BarKeysTest, BarButtonsAreStopsOfTabAndEnterOrSpacePressesThem)
{
    int taps = 0;
    // close counts its taps through the lambda; profile has an icon and no title, so its button
    // must take its accessible name from the label.
    auto close = std::make_shared<BarItem>(QStringLiteral("Close"), QIcon(), [&taps] { ++taps; });
    close->setObjectName(QStringLiteral("closeItem"));
    auto profile = std::make_shared<BarItem>(QString(), QIcon());
    profile->setObjectName(QStringLiteral("profileItem"));
    profile->setAccessibilityLabel(QStringLiteral("Profile"));
    screen->navigationItem().setLeftBarButtonItem(close);
    screen->navigationItem().setRightBarButtonItem(profile);
    QWidget* window = navigation->presentationWindow();

    EXPECT_EQ(names(TabOrder::chain(*window)), QStringList({ "closeItem", "profileItem" }));
    EXPECT_EQ(button(*profile)->accessibleName(), QStringLiteral("Profile")) << "an icon alone says nothing";
    QAbstractButton* closeButton = button(*close);
    closeButton->setFocus(Qt::TabFocusReason);
    // Return, Space and keypad Enter each count one tap, so three in all.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Space })
        QTest::keyClick(closeButton, key);
    QTest::keyClick(closeButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(taps, 3);

    close->setEnabled(false);
    // Disabling the item is expected to stop the key press, so the count stays at three.
    QTest::keyClick(closeButton, Qt::Key_Return);
    EXPECT_EQ(taps, 3);
}

TEST_F(BarKeysTest, TheFocusRingMarksAButtonReachedByKeyboardNotByAClick)
{
    auto close = std::make_shared<BarItem>(QStringLiteral("Close"));
    screen->navigationItem().setLeftBarButtonItem(close);
    QAbstractButton* closeButton = button(*close);

    // A focus reached by Tab is expected to show the ring around that button.
    closeButton->setFocus(Qt::TabFocusReason);
    ASSERT_NE(KeyboardFocus::ring(), nullptr);
    EXPECT_EQ(KeyboardFocus::ring()->widget(), closeButton);
    EXPECT_TRUE(KeyboardFocus::ring()->isVisible());

    closeButton->clearFocus();
    EXPECT_EQ(KeyboardFocus::ring(), nullptr);
    // Focus given by a mouse click is expected to show no ring.
    closeButton->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(KeyboardFocus::ring(), nullptr);

    // A screen's own first focus, or a window's on activation, goes on as the person did: no
    // ring after a click, even on a control the click did not focus.
    closeButton->clearFocus();
    closeButton->setFocus(Qt::TabFocusReason);
    ASSERT_NE(KeyboardFocus::ring(), nullptr);
    // The click lands on the bar itself at (1, 1), away from the focused button.
    QTest::mouseClick(navigation->navigationBar(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(KeyboardFocus::ring(), nullptr) << "the click hides it";
    closeButton->clearFocus();
    closeButton->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(KeyboardFocus::ring(), nullptr);
    closeButton->clearFocus();
    closeButton->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(KeyboardFocus::ring(), nullptr);
}

/// Two segments in one of the library's windows.
class SegmentsScreen : public ViewController {
public:
    // QPointer turns null if the view and its children are destroyed.
    QPointer<SegmentedControl> segments;

protected:
    void loadView() override
    {
        auto* view = new QWidget;
        view->setFixedSize(320, 120);
        segments = new SegmentedControl(view);
        segments->setTitles({ QStringLiteral("All"), QStringLiteral("Subscribed") });
        segments->setSelectedSegmentIndex(0);
        segments->setGeometry(20, 40, 280, 32);
        setView(view);
    }
};

class SegmentRingTest : public UiTest {
protected:
    SegmentRingTest()
    {
        // Presented as a form sheet, so presentationWindow() holds only this screen's view.
        screen->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        hostScreen().present(screen, false);
        QApplication::setActiveWindow(screen->presentationWindow());
    }

    std::shared_ptr<SegmentsScreen> screen = std::make_shared<SegmentsScreen>();
};

TEST_F(SegmentRingTest, ASegmentChosenWithSpaceKeepsItsRing)
{
    const QList<QWidget*> stops = TabOrder::chain(*screen->presentationWindow());
    ASSERT_EQ(stops.size(), 2);
    // The last stop is the second segment, "Subscribed".
    QWidget* subscribed = stops.last();
    subscribed->setFocus(Qt::TabFocusReason);
    ASSERT_NE(KeyboardFocus::ring(), nullptr);

    QTest::keyClick(subscribed, Qt::Key_Space);
    EXPECT_EQ(screen->segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), subscribed);
    ASSERT_NE(KeyboardFocus::ring(), nullptr);
    EXPECT_EQ(KeyboardFocus::ring()->widget(), subscribed);
    // The ring must survive the restyle that selecting the segment brings.
    EXPECT_TRUE(KeyboardFocus::ring()->isVisible()) << "the chosen segment's new look keeps the ring";
    EXPECT_TRUE(saveScreenshot(*screen->presentationWindow(), QStringLiteral("FocusRing-ChosenSegment")));
}

TEST_F(BarKeysTest, AKeyPressedAfterAClickBringsTheRingBack)
{
    auto close = std::make_shared<BarItem>(QStringLiteral("Close"));
    screen->navigationItem().setLeftBarButtonItem(close);
    QAbstractButton* closeButton = button(*close);
    // A click first, so the keyboard counts as not in use before any key is pressed.
    QTest::mouseClick(navigation->navigationBar(), Qt::LeftButton, {}, QPoint(1, 1));
    closeButton->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(KeyboardFocus::ring(), nullptr);
    EXPECT_FALSE(KeyboardFocus::keyboardInUse());

    QTest::keyClick(closeButton, Qt::Key_Shift);
    EXPECT_EQ(KeyboardFocus::ring(), nullptr) << "a modifier alone is no use of the keyboard";
    // An arrow key, not a modifier, counts as use of the keyboard and brings the ring back on the
    // focused button.
    QTest::keyClick(closeButton, Qt::Key_Right);
    EXPECT_TRUE(KeyboardFocus::keyboardInUse());
    ASSERT_NE(KeyboardFocus::ring(), nullptr);
    EXPECT_EQ(KeyboardFocus::ring()->widget(), closeButton);
}

/// Two buttons, one on white and one on the blue of a header, in one of the library's windows.
class RingScreen : public ViewController {
public:
    // Shared by the header's fill and, in FocusRingTest, the ring itself, so on the header only
    // the ring's white rim can stand out.
    static inline const QColor blue { 0x2F, 0x6F, 0xEB };

    QPointer<Button> onWhite;
    QPointer<Button> onBlue;

protected:
    void loadView() override
    {
        auto* view = new QWidget;
        view->setFixedSize(320, 200);
        auto* header = new QWidget(view);
        header->setGeometry(0, 100, 320, 100);
        header->setAutoFillBackground(true);
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, blue);
        header->setPalette(palette);
        onWhite = button(view);
        onBlue = button(header);
        setView(view);
    }

private:
    // Same geometry in either parent; inside the header, which starts at y 100, onBlue lands at
    // (40, 130) of the view.
    static Button* button(QWidget* parent)
    {
        auto* button = new Button(parent);
        button->setTitle(QStringLiteral("Button"));
        button->setGeometry(40, 30, 120, 40);
        return button;
    }
};

class FocusRingTest : public UiTest {
protected:
    FocusRingTest()
    {
        // The ring on the header's own blue would vanish without its rim.
        KeyboardFocus::setRingColor(RingScreen::blue);
        // The person comes from the mouse.
        QTest::mouseClick(host.get(), Qt::LeftButton);
        screen->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        hostScreen().present(screen, false);
        QApplication::setActiveWindow(screen->presentationWindow());
    }

    // The ring colour is global, so it is reset to the light palette's highlight to keep this
    // fixture's blue out of later tests.
    ~FocusRingTest() override { KeyboardFocus::setRingColor(InterfaceStyle::lightPalette().color(QPalette::Highlight)); }

    /// The colour `distance` pixels left of the button's left edge, halfway down.
    QColor leftOf(QWidget* button, int distance)
    {
        // Grabs the whole window, so the pixel left of the button is whatever was drawn there,
        // ring or background.
        QWidget* window = screen->presentationWindow();
        const QImage picture = window->grab().toImage();
        // The button's left edge at half its height in window coordinates; onBlue at x 40 and
        // distance 1 samples x 39 of the window.
        const QPoint edge = button->mapTo(window, QPoint(0, button->height() / 2));
        return picture.pixelColor(edge - QPoint(distance, 0));
    }

    std::shared_ptr<RingScreen> screen = std::make_shared<RingScreen>();
};

TEST_F(FocusRingTest, TheRingShowsOnWhiteAndOnTheHeadersBlue)
{
    // The window's first focus comes without a key press, so no ring is expected yet.
    ASSERT_EQ(QApplication::focusWidget(), screen->onWhite.data()) << "the window's first control";
    EXPECT_EQ(KeyboardFocus::ring(), nullptr) << "no key was pressed yet";

    QTest::keyClick(screen->onWhite, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->onBlue.data());
    // One and five pixels left of the button are white: the rim, which is what separates the blue
    // ring from the blue header.
    EXPECT_EQ(leftOf(screen->onBlue, 1), QColor(Qt::white)) << "the white rims around the ring";
    EXPECT_EQ(leftOf(screen->onBlue, 5), QColor(Qt::white)) << "the white rims around the ring";
    EXPECT_TRUE(saveScreenshot(*screen->presentationWindow(), QStringLiteral("FocusRing-OnBlue")));

    QTest::keyClick(screen->onBlue, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), screen->onWhite.data());
    EXPECT_EQ(leftOf(screen->onWhite, 2), RingScreen::blue) << "the ring in the accent colour";
    // With the ring gone from onBlue, the pixel beside it shows the header's plain blue again.
    EXPECT_EQ(leftOf(screen->onBlue, 1), RingScreen::blue) << "the ring moved on";
    EXPECT_TRUE(saveScreenshot(*screen->presentationWindow(), QStringLiteral("FocusRing-OnWhite")));
}

} // namespace
