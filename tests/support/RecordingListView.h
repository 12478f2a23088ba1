/*
 * Implements a screen's view interface as a recorder. Each alert appends its message to `alerts`,
 * whether it comes with a confirm, with actions or from a network error. Button updates append
 * their state, start and stop set `spinning`, and each refresh end adds one to `refreshStops`.
 * Presenting does nothing.
 */
#pragma once

#include "Common/NetworkError.h"
#include "Presentation/Common/ReloadableView.h"

#include <vector>

namespace vimble::test {

/// A list screen's view that records the alerts, button states, spinner and refresh ends its core
/// asks for; `ViewInput` is the screen's own view interface.
template <class ViewInput>
class RecordingListView : public ViewInput {
public:
    void present(std::shared_ptr<ViewController>, bool, Presentable::Completion) override { }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString> message, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        // A missing message is recorded as an empty string, so every alert still adds exactly one
        // entry.
        alerts.push_back(message.value_or(QString()));
    }
    void showAlert(std::optional<QString>, std::optional<QString> message, AlertController::Style,
                   std::optional<QColor>, QList<std::shared_ptr<AlertAction>>, Presentable::Completion) override
    {
        alerts.push_back(message.value_or(QString()));
    }
    void showAlert(const NetworkError& error) override { alerts.push_back(error.localizedText()); }
    void updateButton(ShakeButtonState state, std::function<void()> completion) override
    {
        buttonStates.push_back(state);
        // Runs the completion at once, so a core that waits on the button's change goes on without
        // delay.
        if (completion)
            completion();
    }
    using ReloadableView::startSpinner;
    // Only sets the flag; the title, indicator type, colours and parent widget are ignored.
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        spinning = true;
    }
    void stopSpinner() override { spinning = false; }
    void stopRefreshing() override { ++refreshStops; }

    std::vector<QString> alerts;
    std::vector<ShakeButtonState> buttonStates;
    bool spinning = false;
    int refreshStops = 0;
};

} // namespace vimble::test
