/*
 * Tests the alert helpers a screen gets from AlertShowable: a general alert, an error alert, a
 * delayed confirm alert and a two-button decide dialog. A bare screen that is both a
 * ViewController and AlertShowable is presented on the host screen, and each test checks what that
 * screen presents. Presentation goes through the test scheduler, so tests first check that nothing
 * is shown, then run runUntilIdle or advance. They then read the presented AlertController's
 * titles, styles, tint and interface style, and click its buttons to see which handlers run.
 */
#include "Common/AccentColor.h"
#include "Common/AlertShowable.h"
#include "Common/NetworkError.h"
#include "Resources/Localizations.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>

using namespace vimble;
using namespace vimble::testing;
using Style = AlertAction::Style;

namespace {

// Forwards present to ViewController, so alerts shown by the AlertShowable helpers end up as the
// screen's presentedViewController, which the tests read.
class AlertingScreen : public ViewController, public AlertShowable {
public:
    void present(std::shared_ptr<ViewController> viewController, bool animated,
        std::function<void()> completion = {}) override
    {
        ViewController::present(std::move(viewController), animated, std::move(completion));
    }
};

class AlertShowableTest : public UiTest {
protected:
    // Presents the screen on the host without animation, so the screen can present alerts of its
    // own.
    AlertShowableTest() { hostScreen().present(screen, false); }

    // Null when nothing is presented or the presented controller is not an AlertController; tests
    // use it to tell whether an alert is on screen.
    AlertController* shownAlert() const { return dynamic_cast<AlertController*>(screen->presentedViewController()); }

    // Title and style pairs, so a whole action list is compared in one EXPECT_EQ.
    static std::vector<std::pair<std::string, Style>> actionsOf(const AlertController& alert)
    {
        std::vector<std::pair<std::string, Style>> actions;
        for (const auto& action : alert.actions())
            actions.emplace_back(action->title().toStdString(), action->style());
        return actions;
    }

    static std::string text(Localizations::General key) { return localizedString(key).toStdString(); }

    std::shared_ptr<AlertingScreen> screen = std::make_shared<AlertingScreen>();
};

} // namespace

TEST_F(AlertShowableTest, GeneralAlertWithoutActionsHasOneOkButtonAndCompletesOnceShown)
{
    int completions = 0;
    // The completion runs once the alert is presented, so inside it shownAlert is already
    // non-null; before the scheduler runs, nothing is shown.
    screen->showAlert(QStringLiteral("Title"), QStringLiteral("Message"), AlertController::Style::alert, accentColor(),
        {}, [&] {
            EXPECT_NE(shownAlert(), nullptr);
            ++completions;
        });
    EXPECT_EQ(shownAlert(), nullptr);

    scheduler.runUntilIdle();

    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(actionsOf(*alert), (std::vector<std::pair<std::string, Style>> { { text(Localizations::General::vimbleDialogOk), Style::defaultStyle } }));
    // The default OK action has no handler; clicking it only dismisses, and the completion count
    // stays at 1.
    EXPECT_FALSE(alert->actions().front()->handler());
    EXPECT_EQ(alert->tintColor(), accentColor());
    EXPECT_EQ(alert->overrideUserInterfaceStyle(), UserInterfaceStyle::light);

    alert->actionButtons().front()->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(AlertShowableTest, GeneralAlertShowsTheGivenActionsInOrder)
{
    std::vector<std::string> chosen;
    auto record = [&chosen](const AlertAction& action) { chosen.push_back(action.title().toStdString()); };
    // Empty title, action sheet and no tint: a nullopt tint leaves tintColor unset, unlike the
    // accent color above.
    screen->showAlert(QString(), QStringLiteral("Sure?"), AlertController::Style::actionSheet, std::nullopt,
        { std::make_shared<AlertAction>(QStringLiteral("Report"), Style::destructive, record),
            std::make_shared<AlertAction>(QStringLiteral("Share"), Style::defaultStyle, record) });
    scheduler.runUntilIdle();

    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(actionsOf(*alert), (std::vector<std::pair<std::string, Style>> { { "Report", Style::destructive }, { "Share", Style::defaultStyle } }));
    EXPECT_EQ(alert->preferredStyle(), AlertController::Style::actionSheet);
    EXPECT_EQ(alert->tintColor(), std::nullopt);

    // Clicking the second button hands its own action to record, so only "Share" is chosen.
    alert->actionButtons()[1]->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(chosen, std::vector<std::string> { "Share" });
}

TEST_F(AlertShowableTest, ErrorAlertShowsTheErrorTextUnderAnEmptyTitle)
{
    // Each error is shown with an empty title, its localized text and one action, then dismissed
    // so that shownAlert reads the next alert.
    for (const NetworkError& error : { NetworkError::notConnected(), NetworkError::noData(), NetworkError::unauthorized() }) {
        screen->showAlert(error);
        scheduler.runUntilIdle();

        AlertController* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), QString());
        EXPECT_EQ(alert->message(), error.localizedText());
        EXPECT_EQ(alert->actions().size(), 1);
        screen->dismiss(false);
    }
    EXPECT_EQ(NetworkError::notConnected().localizedText(), localizedString(Localizations::General::vimbleErrorNoNetwork));
}

TEST_F(AlertShowableTest, ConfirmAlertAppearsAfterTheDelayAndHandsTheTappedAction)
{
    std::vector<std::string> tapped;
    screen->showAlertWithConfirm(QStringLiteral("Reported"), std::nullopt, accentColor(), QStringLiteral("Fine"),
        [&tapped](const AlertAction& action) { tapped.push_back(action.title().toStdString()); });

    // One millisecond short of confirmDelay nothing is shown, and the last millisecond shows it,
    // so the alert appears exactly at the delay.
    scheduler.advance(AlertShowable::confirmDelay - std::chrono::milliseconds(1));
    EXPECT_EQ(shownAlert(), nullptr);
    scheduler.advance(std::chrono::milliseconds(1));

    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(actionsOf(*alert), (std::vector<std::pair<std::string, Style>> { { "Fine", Style::defaultStyle } }));
    EXPECT_EQ(alert->overrideUserInterfaceStyle(), UserInterfaceStyle::light);
    alert->actionButtons().front()->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(tapped, std::vector<std::string> { "Fine" });
}

TEST_F(AlertShowableTest, ConfirmAlertOfAScreenThatWentAwayShowsNothing)
{
    // The screen is dismissed and released before the delay runs out; once it has passed, no alert
    // may be presented and no window is left open.
    screen->showAlertWithConfirm(QStringLiteral("Reported"), std::nullopt);
    hostScreen().dismiss(false);
    screen.reset();

    scheduler.advance(AlertShowable::confirmDelay);

    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(hostScreen().presentedViewController(), nullptr);
}

TEST_F(AlertShowableTest, DecideDialogOffersConfirmThenDecline)
{
    std::vector<std::string> chosen;
    // The decline handler is passed before the confirm handler, yet the buttons read confirm first
    // and decline second, with decline in the cancel style.
    screen->showDecideDialog(QStringLiteral("Leave?"), std::nullopt, accentColor(),
        localizedString(Localizations::General::vimbleDialogOk), localizedString(Localizations::General::vimbleCancel),
        [&chosen](const AlertAction&) { chosen.push_back("decline"); },
        [&chosen](const AlertAction&) { chosen.push_back("confirm"); });
    EXPECT_EQ(shownAlert(), nullptr);
    scheduler.runUntilIdle();

    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(actionsOf(*alert),
        (std::vector<std::pair<std::string, Style>> { { text(Localizations::General::vimbleDialogOk), Style::defaultStyle },
            { text(Localizations::General::vimbleCancel), Style::cancel } }));
    // Unspecified here, while the general and confirm alerts force the light style.
    EXPECT_EQ(alert->overrideUserInterfaceStyle(), UserInterfaceStyle::unspecified);

    alert->actionButtons()[1]->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(chosen, std::vector<std::string> { "decline" });
}

TEST_F(AlertShowableTest, DecideDialogDefaultsReadOkAndCancelAndOnlyClose)
{
    // With no titles or handlers given, the buttons read OK and Cancel, and clicking one only
    // dismisses the alert.
    screen->showDecideDialog(QStringLiteral("Leave?"), QStringLiteral("The topic stays."));
    scheduler.runUntilIdle();

    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions()[0]->title(), localizedString(Localizations::General::vimbleDialogOk));
    EXPECT_EQ(alert->actions()[1]->title(), localizedString(Localizations::General::vimbleCancel));
    alert->actionButtons()[0]->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(shownAlert(), nullptr);
}
