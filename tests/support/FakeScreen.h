/*
 * Stands in for a screen in failure-handling tests. Each call is stored with its arguments and
 * named in `events`, so a test can check both what was asked and in what order. The button's
 * completion either runs inside updateButton or waits in pendingButton until finishButton.
 * PlainScreen only counts alerts and leaves the other calls to its base.
 */
#pragma once

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/FailureHandlerViewInput.h"

#include <functional>
#include <vector>

namespace vimble::test {

/// A screen that records what the failure handling asks of it. Its action button finishes when
/// the test says so, or at once when `buttonFinishesAtOnce` is set.
class FakeScreen final : public APIErrorHandlerViewInput, public FailureHandlerViewInput {
public:
    struct Alert {
        QString title;
        QString message;
        QString confirmTitle;
        AlertAction::Handler onConfirm;
    };

    // Presenting a controller is ignored.
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }

    void showAlertWithConfirm(std::optional<QString> title, std::optional<QString> message, std::optional<QColor>,
                              std::optional<QString> confirmTitle, AlertAction::Handler completion) override
    {
        alerts.push_back({ title.value_or("<none>"), message.value_or("<none>"), confirmTitle.value_or("<none>"),
                           std::move(completion) });
        events.push_back("alert");
    }

    void updateButton(ShakeButtonState state, std::function<void()> completion) override
    {
        buttonStates.push_back(state);
        events.push_back("button");
        // When the test sets this flag, the button finishes inside this call, before updateButton
        // returns.
        if (buttonFinishesAtOnce)
            completion();
        else
            pendingButton = std::move(completion);
    }

    void stopSpinner() override
    {
        ++spinnerStops;
        events.push_back("spinner");
    }

    void finishButton()
    {
        // exchange empties pendingButton before the call. A second finishButton then does nothing,
        // and a completion that starts a new button update keeps that update pending.
        if (auto done = std::exchange(pendingButton, nullptr))
            done();
    }

    bool buttonFinishesAtOnce = false;
    std::vector<Alert> alerts;
    std::vector<ShakeButtonState> buttonStates;
    std::function<void()> pendingButton;
    int spinnerStops = 0;
    std::vector<std::string> events;
};

/// A screen that keeps the default button and stub behaviour.
class PlainScreen final : public APIErrorHandlerViewInput {
public:
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString>, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        ++alerts;
    }
    int alerts = 0;
};

} // namespace vimble::test
