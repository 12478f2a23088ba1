/*
 * Tests AlertController through a fixture whose actions record their titles in chosenTitles when
 * their handlers run. Each test adds AlertActions and presents the controller on the host screen.
 * It then acts as a person would, by clicking, pressing Enter or Escape, or closing the window,
 * and flushes the scheduler before comparing the recorded titles and checking whether the alert is
 * still presented. Two parameterised suites cover button order and layout for each style, and
 * which action each key takes. The remaining tests check that a handler runs once and only after
 * the alert closes, that an alert can be reused, and that labels are plain text, buttons take the
 * tint and long messages fit.
 */
#include "Platform/Ui/AlertController.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace vimble;
using namespace vimble::testing;
using Style = AlertAction::Style;

namespace {

class AlertTest : public UiTest {
protected:
    std::shared_ptr<AlertController> alert(AlertController::Style style = AlertController::Style::alert)
    {
        // Every alert here has the same title and message; only the style varies.
        return std::make_shared<AlertController>(QStringLiteral("Title"), QStringLiteral("Message"), style);
    }

    std::shared_ptr<AlertAction> action(const char* title, Style style = Style::defaultStyle)
    {
        // The handler records the chosen action's title, so tests can compare which actions ran
        // and in what order.
        return std::make_shared<AlertAction>(QString::fromLatin1(title), style,
            [this](const AlertAction& chosen) { chosenTitles.push_back(chosen.title().toStdString()); });
    }

    static std::vector<std::string> buttonTitles(AlertController& alert)
    {
        // Builds the view, then reads the button texts in the order actionButtons() gives them.
        alert.view();
        std::vector<std::string> titles;
        for (auto* button : alert.actionButtons())
            titles.push_back(button->text().toStdString());
        return titles;
    }

    static void pressEscape(QWidget* window)
    {
        // Only a key press is sent, straight to the window, with no release event and no need for
        // keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
    }

    std::vector<std::string> chosenTitles;
};

// Actions are added in the listed order. `shown` is the expected button order, and `sideBySide`
// says whether the first two buttons share a top edge.
struct OrderCase {
    const char* name;
    AlertController::Style style;
    std::vector<std::pair<const char*, Style>> actions;
    std::vector<std::string> shown;
    bool sideBySide;
};

// Lets GoogleTest name a failing case by its name instead of dumping its bytes.
void PrintTo(const OrderCase& value, std::ostream* out)
{
    *out << value.name;
}

} // namespace

class AlertOrderTest : public AlertTest, public ::testing::WithParamInterface<OrderCase> { };

TEST_P(AlertOrderTest, ShowsActionsInOrderWithTheCancelActionLastInSheets)
{
    const OrderCase& order = GetParam();
    auto controller = alert(order.style);
    for (const auto& [title, style] : order.actions)
        controller->addAction(action(title, style));

    EXPECT_EQ(buttonTitles(*controller), order.shown);
    const auto buttons = controller->actionButtons();
    // At least two buttons are needed to compare their rows. Showing the view gives the buttons
    // real geometry before their tops are compared.
    ASSERT_GE(buttons.size(), 2);
    controller->view()->show();
    // Buttons in one row share a top edge; stacked buttons do not.
    EXPECT_EQ(buttons[0]->geometry().top() == buttons[1]->geometry().top(), order.sideBySide);
}

// With two actions an alert puts them side by side, and with three it stacks them. An alert keeps
// the order in which actions were added, while an action sheet moves the cancel action to the end.
// The last argument names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(Alerts, AlertOrderTest,
    ::testing::Values(
        OrderCase { "alertWithTwoSideBySide", AlertController::Style::alert,
            { { "OK", Style::defaultStyle }, { "Cancel", Style::cancel } }, { "OK", "Cancel" }, true },
        OrderCase { "alertWithThreeStacked", AlertController::Style::alert,
            { { "Cancel", Style::cancel }, { "Delete", Style::destructive }, { "Keep", Style::defaultStyle } },
            { "Cancel", "Delete", "Keep" }, false },
        OrderCase { "sheetPutsCancelLast", AlertController::Style::actionSheet,
            { { "Cancel", Style::cancel }, { "Subscribe", Style::defaultStyle }, { "Report", Style::destructive } },
            { "Subscribe", "Report", "Cancel" }, false }),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(AlertTest, ChosenActionClosesTheAlertThenRunsItsHandlerOnce)
{
    auto controller = alert();
    controller->addAction(action("Delete", Style::destructive));
    hostScreen().present(controller, true);
    scheduler.runUntilIdle();
    QAbstractButton* button = controller->actionButtons().front();

    // The second click comes after the alert has closed, and it must not run the handler again.
    button->click();
    button->click();

    // The window is gone at once, but the handler waits for the scheduler, so nothing is recorded
    // yet.
    EXPECT_EQ(controller->presentationWindow(), nullptr);
    EXPECT_TRUE(chosenTitles.empty());
    scheduler.runUntilIdle();
    EXPECT_EQ(chosenTitles, std::vector<std::string> { "Delete" });
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(AlertTest, KeptAlertCanBeShownAndChosenAgain)
{
    auto controller = alert(AlertController::Style::actionSheet);
    controller->addAction(action("Share"));
    // Presents the same controller twice; each presentation must give a working button that takes
    // the action again.
    for (int round = 0; round < 2; ++round) {
        hostScreen().present(controller, true);
        controller->actionButtons().front()->click();
        scheduler.runUntilIdle();
    }
    EXPECT_EQ(chosenTitles, (std::vector<std::string> { "Share", "Share" }));
}

TEST_F(AlertTest, EscapeAndClosingTheWindowChooseTheCancelAction)
{
    // Both Escape and closing the window must choose the cancel action, even though it was added
    // after a destructive one.
    for (bool escape : { true, false }) {
        chosenTitles.clear();
        auto controller = alert();
        controller->addAction(action("Report", Style::destructive));
        controller->addAction(action("Cancel", Style::cancel));
        hostScreen().present(controller, false);

        if (escape)
            pressEscape(controller->presentationWindow());
        else
            closeAsTheUser(*controller->presentationWindow());
        scheduler.runUntilIdle();

        EXPECT_EQ(chosenTitles, std::vector<std::string> { "Cancel" });
        EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
    }
}

namespace {

struct KeysCase {
    const char* name;
    AlertController::Style style;
    std::vector<std::pair<const char*, Style>> actions;
    /// What Enter and Escape take, as a person presses them on the alert just shown; nothing
    /// leaves the alert up.
    const char* enter;
    const char* escape;
};

void PrintTo(const KeysCase& value, std::ostream* out)
{
    *out << value.name;
}

} // namespace

class AlertKeysTest : public AlertTest, public ::testing::WithParamInterface<KeysCase> {
protected:
    /// Presses `key` where the keyboard is once the alert's window is active.
    std::vector<std::string> press(Qt::Key key)
    {
        // Each call builds a fresh alert from the case, so the three presses in one test do not
        // affect each other.
        const KeysCase& keys = GetParam();
        chosenTitles.clear();
        auto controller = alert(keys.style);
        for (const auto& [title, style] : keys.actions)
            controller->addAction(action(title, style));
        hostScreen().present(controller, false);
        QWidget* window = controller->presentationWindow();
        // Activating the window lets focus land inside the alert. The key goes to the focused
        // widget when that widget belongs to the alert, and otherwise to the window itself.
        QApplication::setActiveWindow(window);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : window, key);
        scheduler.runUntilIdle();
        EXPECT_EQ(hostScreen().presentedViewController() == nullptr, !chosenTitles.empty())
            << "an alert closes exactly when it takes an action";
        // An alert that took no action is still presented; dismissing it here lets the next press
        // start from an empty host screen.
        if (hostScreen().presentedViewController())
            hostScreen().dismiss(false);
        return chosenTitles;
    }

    static std::vector<std::string> taking(const char* title)
    {
        // A null title means no action is expected, which gives an empty list.
        return title ? std::vector<std::string> { title } : std::vector<std::string> {};
    }
};

TEST_P(AlertKeysTest, EnterTakesTheDefaultActionAndEscapeTheCancelOrAcknowledgingOne)
{
    // Return and the keypad's Enter must take the same action.
    EXPECT_EQ(press(Qt::Key_Return), taking(GetParam().enter)) << "Enter";
    EXPECT_EQ(press(Qt::Key_Enter), taking(GetParam().enter)) << "Enter of the keypad";
    EXPECT_EQ(press(Qt::Key_Escape), taking(GetParam().escape)) << "Escape";
}

// A lone default action is taken by both keys. When a cancel action is present, Escape takes it.
// With only cancel and destructive actions, Enter takes the destructive one. With a lone
// destructive action, Enter takes it and Escape leaves the alert up. With a third action, or in a
// sheet, Enter also falls to cancel.
INSTANTIATE_TEST_SUITE_P(Alerts, AlertKeysTest,
    ::testing::Values(
        KeysCase { "acknowledgement", AlertController::Style::alert, { { "OK", Style::defaultStyle } }, "OK", "OK" },
        KeysCase { "confirmation", AlertController::Style::alert,
            { { "OK", Style::defaultStyle }, { "Cancel", Style::cancel } }, "OK", "Cancel" },
        KeysCase { "cancelFirst", AlertController::Style::alert,
            { { "Cancel", Style::cancel }, { "Delete", Style::destructive } }, "Delete", "Cancel" },
        KeysCase { "lonelyDestructive", AlertController::Style::alert, { { "Delete", Style::destructive } }, "Delete",
            nullptr },
        KeysCase { "choiceFallsToCancel", AlertController::Style::alert,
            { { "Cancel", Style::cancel }, { "Delete", Style::destructive }, { "Keep", Style::defaultStyle } },
            "Cancel", "Cancel" },
        KeysCase { "sheet", AlertController::Style::actionSheet,
            { { "Subscribe", Style::defaultStyle }, { "Report", Style::destructive }, { "Cancel", Style::cancel } },
            "Cancel", "Cancel" }),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST_F(AlertTest, EnterPressesTheFocusedButtonAndTheDefaultOneWhenNoneIs)
{
    for (bool tabbed : { true, false }) {
        chosenTitles.clear();
        auto controller = alert();
        controller->addAction(action("OK"));
        controller->addAction(action("Cancel", Style::cancel));
        hostScreen().present(controller, false);
        QWidget* window = controller->presentationWindow();
        QApplication::setActiveWindow(window);
        // Focus starts on OK. Tab moves it to Cancel, so Return presses Cancel; with focus
        // cleared, Return sent to the window takes the default action, OK.
        ASSERT_EQ(QApplication::focusWidget(), controller->actionButtons().front()) << "the focus starts on OK";

        if (tabbed) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), controller->actionButtons().back());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QApplication::focusWidget()->clearFocus();
            QTest::keyClick(window, Qt::Key_Return);
        }
        scheduler.runUntilIdle();

        EXPECT_EQ(chosenTitles, std::vector<std::string> { tabbed ? "Cancel" : "OK" });
        // An alert left up is dismissed so the next pass presents on an empty host screen.
        if (hostScreen().presentedViewController())
            hostScreen().dismiss(false);
    }
}

TEST_F(AlertTest, ClosingTheWindowOfAnAcknowledgementTakesItsButton)
{
    // With no cancel action, closing the window takes the only button, OK.
    auto controller = alert();
    controller->addAction(action("OK"));
    hostScreen().present(controller, false);

    closeAsTheUser(*controller->presentationWindow());
    scheduler.runUntilIdle();

    EXPECT_EQ(chosenTitles, std::vector<std::string> { "OK" });
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(AlertTest, TextsArePlainAndButtonsShowAmpersands)
{
    // The title and message carry markup that must show as literal text. The ampersand in the
    // action title must be doubled on the button so that Qt does not read it as a mnemonic marker.
    auto controller = std::make_shared<AlertController>(QStringLiteral("<b>Topic</b>"),
        QStringLiteral("<img src=x onerror=1>"), AlertController::Style::alert);
    controller->addAction(action("Tom & Jerry"));
    controller->view();

    // Looks the labels up by their object names; both must exist.
    auto* title = controller->outlet<QLabel>(QStringLiteral("alertTitle"));
    auto* message = controller->outlet<QLabel>(QStringLiteral("alertMessage"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>Topic</b>"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(controller->actionButtons().front()->text(), QStringLiteral("Tom && Jerry"));
}

TEST_F(AlertTest, ActionTitlesTakeTheTintAndDestructiveOnesAreRed)
{
    auto controller = alert();
    controller->addAction(action("Mute"));
    controller->addAction(action("Report", Style::destructive));
    // The tint sets the button text colour of ordinary actions, while a destructive action keeps
    // its own red whatever the tint.
    controller->setTintColor(QColor(0x0A, 0x84, 0xFF));
    controller->view();

    const auto buttons = controller->actionButtons();
    EXPECT_EQ(buttons[0]->palette().color(QPalette::ButtonText), QColor(0x0A, 0x84, 0xFF));
    EXPECT_EQ(buttons[1]->palette().color(QPalette::ButtonText), QColor(0xFF, 0x3B, 0x30));

    // Clearing the tint with nullopt makes ordinary buttons fall back to the view palette's
    // Highlight colour.
    controller->setTintColor(std::nullopt);
    EXPECT_EQ(controller->actionButtons()[0]->palette().color(QPalette::ButtonText),
        controller->view()->palette().color(QPalette::Highlight));
}

TEST_F(AlertTest, AMessageOfSeveralLinesShowsWhole)
{
    // Without a title, as the error alerts come, and with a message that wraps to three lines.
    for (const std::optional<QString> title : { std::optional<QString>(), std::optional<QString>(QStringLiteral("Title")) }) {
        auto controller = std::make_shared<AlertController>(
            title,
            QStringLiteral("The keyring that keeps your chat session is locked. Unlock it, then refresh to go on."),
            AlertController::Style::alert);
        controller->addAction(action("OK"));
        hostScreen().present(controller, false);
        scheduler.runUntilIdle();

        auto* message = controller->view()->findChild<QLabel*>(QStringLiteral("alertMessage"));
        ASSERT_NE(message, nullptr);
        // The label must be at least as tall as its wrapped text needs at its current width, and
        // at least three lines tall.
        EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the message is cut";
        EXPECT_GE(message->height(), 3 * message->fontMetrics().lineSpacing());
        // The label's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        const QRect inWindow(message->mapTo(controller->view()->window(), QPoint()), message->size());
        EXPECT_TRUE(controller->view()->window()->rect().contains(inWindow));
        // Dismissing before the next pass gives each alert an empty host screen.
        hostScreen().dismiss(false);
        scheduler.runUntilIdle();
    }
}
