/*
 * Tests the five error view actions against a FakeScreen: what each shows (an alert, a button
 * shake, both or nothing), the order of the handle completion and the action's own completion, and
 * what happens once the screen is destroyed. The parameterized tests share one ActionCase table
 * whose flags give each action's expected behaviour. The remaining tests cover an explicit title
 * and message overriding the error text, ViewAlertWithAction's confirm title and tap handler, and
 * the shake-and-alert action waiting for the button to finish.
 */
#include "Network/ViewAlertAction.h"
#include "Network/ViewAlertWithAction.h"
#include "Network/ViewNoneAction.h"
#include "Network/ViewShakeButtonAction.h"
#include "Network/ViewShakeButtonAndAlertAction.h"
#include "Resources/Localizations.h"

#include "support/FakeScreen.h"

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;

namespace {

// The confirm title expected whenever no title is given.
QString okText()
{
    return localizedString(Localizations::General::vimbleDialogOk);
}

enum class ActionKind { alert, shake, shakeAndAlert, alertWithAction, none };

struct ActionCase {
    const char* name;
    ActionKind kind;
    bool showsAlert;
    bool shakesButton;
    /// Whether the handle completion and the completion still run once the screen is gone.
    bool runsWithoutScreen;
};

class ErrorViewActionTest : public ::testing::TestWithParam<ActionCase> {
protected:
    // The view is held as a weak_ptr, so dropping the test's shared_ptr makes the action see the
    // screen as gone; ViewNoneAction takes no view. The completion logs the error and "completion"
    // into order.
    std::shared_ptr<CustomErrorViewAction> make(ActionKind kind, std::weak_ptr<APIErrorHandlerViewInput> view)
    {
        auto record = [this](const NetworkError& error) {
            completions.push_back(error);
            order.push_back("completion");
        };
        switch (kind) {
        case ActionKind::alert:
            return std::make_shared<ViewAlertAction>(view, record);
        case ActionKind::shake:
            return std::make_shared<ViewShakeButtonAction>(view, record);
        case ActionKind::shakeAndAlert:
            return std::make_shared<ViewShakeButtonAndAlertAction>(view, record);
        case ActionKind::alertWithAction:
            return std::make_shared<ViewAlertWithAction>(view, AlertAction::Handler {}, std::nullopt, record);
        case ActionKind::none:
            return std::make_shared<ViewNoneAction>(record);
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }

    CustomErrorViewAction::HandleCompletion handle()
    {
        // Logs "handle" so tests can compare its position with the completion's.
        return [this] { order.push_back("handle"); };
    }

    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::vector<NetworkError> completions;
    std::vector<std::string> order;
};

} // namespace

TEST_P(ErrorViewActionTest, ShowsWhatItShouldThenRunsTheHandleCompletionBeforeTheCompletion)
{
    const ActionCase& c = GetParam();
    // Makes the shake finish at once, so shake-and-alert shows its alert during execute instead of
    // waiting.
    screen->buttonFinishesAtOnce = true;
    const auto action = make(c.kind, screen);

    action->execute(std::nullopt, std::nullopt, NetworkError::noData(), handle());

    ASSERT_EQ(screen->alerts.size(), c.showsAlert ? 1u : 0u);
    if (c.showsAlert) {
        // With no title given the alert title is empty and the message is the error's
        // localizedText.
        EXPECT_EQ(screen->alerts[0].title, "");
        EXPECT_EQ(screen->alerts[0].message, NetworkError::noData().localizedText());
        EXPECT_EQ(screen->alerts[0].confirmTitle, okText());
    }
    EXPECT_EQ(screen->buttonStates,
              c.shakesButton ? std::vector<ShakeButtonState> { ShakeButtonState::error } : std::vector<ShakeButtonState> {});
    EXPECT_EQ(order, (std::vector<std::string> { "handle", "completion" }));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], NetworkError::noData());
}

TEST_P(ErrorViewActionTest, OnAScreenThatIsGoneShowsNothing)
{
    const ActionCase& c = GetParam();
    auto gone = std::make_shared<FakeScreen>();
    const auto action = make(c.kind, gone);
    gone.reset();

    action->execute(std::nullopt, QStringLiteral("message"), NetworkError::somethingWasWrong(), handle());

    // Per the table only shakeAndAlert runs neither callback without a screen.
    if (c.runsWithoutScreen)
        EXPECT_EQ(order, (std::vector<std::string> { "handle", "completion" }));
    else
        EXPECT_TRUE(order.empty());
}

INSTANTIATE_TEST_SUITE_P(Actions, ErrorViewActionTest,
                         ::testing::Values(ActionCase { "alert", ActionKind::alert, true, false, true },
                                           ActionCase { "shake", ActionKind::shake, false, true, true },
                                           ActionCase { "shakeAndAlert", ActionKind::shakeAndAlert, true, true, false },
                                           ActionCase { "alertWithAction", ActionKind::alertWithAction, true, false, true },
                                           ActionCase { "none", ActionKind::none, false, false, true }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorViewActions, GivenTitleAndMessageWinOverTheErrorsText)
{
    auto screen = std::make_shared<FakeScreen>();
    // An explicit title and message replace the error's own text.
    ViewAlertAction(screen).execute(QStringLiteral("Title"), QStringLiteral("Message"), NetworkError::noData(), {});

    ASSERT_EQ(screen->alerts.size(), 1u);
    EXPECT_EQ(screen->alerts[0].title, "Title");
    EXPECT_EQ(screen->alerts[0].message, "Message");
}

TEST(ErrorViewActions, AlertWithActionUsesItsTitleAndRunsItsActionOnTap)
{
    auto screen = std::make_shared<FakeScreen>();
    int taps = 0;
    ViewAlertWithAction titled(screen, [&](const AlertAction&) { ++taps; }, QStringLiteral("Retry"));
    ViewAlertWithAction plain(screen, {}, std::nullopt);

    titled.execute(std::nullopt, std::nullopt, NetworkError::notConnected(), {});
    plain.execute(std::nullopt, std::nullopt, NetworkError::notConnected(), {});

    ASSERT_EQ(screen->alerts.size(), 2u);
    EXPECT_EQ(screen->alerts[0].confirmTitle, "Retry");
    // The titled alert carries the tap handler; tapping confirm runs it once, while the plain
    // alert falls back to the OK title and no handler.
    ASSERT_TRUE(screen->alerts[0].onConfirm);
    screen->alerts[0].onConfirm(AlertAction(QStringLiteral("Retry")));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(screen->alerts[1].confirmTitle, okText());
    EXPECT_FALSE(screen->alerts[1].onConfirm);
}

TEST(ErrorViewActions, ShakeAndAlertWaitsForTheButtonAndKeepsTheActionAsItWas)
{
    auto screen = std::make_shared<FakeScreen>();
    std::vector<std::string> order;
    ViewShakeButtonAndAlertAction action(screen, [&](const NetworkError&) { order.push_back("first completion"); });

    action.execute(std::nullopt, std::nullopt, NetworkError::somethingWasWrong(), [&] { order.push_back("handle"); });
    // Replacing the completion after execute does not change the pending run: the first completion
    // still fires.
    action.setCompletion([&](const NetworkError&) { order.push_back("replaced completion"); });
    EXPECT_TRUE(screen->alerts.empty());
    EXPECT_TRUE(order.empty());

    // Nothing is shown or run until the button animation finishes; then the alert follows the
    // button event.
    screen->finishButton();

    EXPECT_EQ(screen->events, (std::vector<std::string> { "button", "alert" }));
    EXPECT_EQ(order, (std::vector<std::string> { "handle", "first completion" }));
}

TEST(ErrorViewActions, ShakeAndAlertOnAScreenWithTheDefaultButtonAlertsAtOnce)
{
    auto screen = std::make_shared<PlainScreen>();
    // A screen with the default button shows the alert at once; on PlainScreen alerts is a count.
    ViewShakeButtonAndAlertAction(screen).execute(std::nullopt, std::nullopt, NetworkError::noData(), {});
    EXPECT_EQ(screen->alerts, 1);
}
