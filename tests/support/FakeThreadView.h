#pragma once

#include "Common/NetworkError.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"

#include <optional>
#include <string>
#include <vector>

namespace vimble::test {

/// The thread's view, recording what the core asks of it.
class FakeThreadView final : public TopicDetailViewInput {
public:
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString> message, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        alerts.push_back(message.value_or(QString()));
    }
    void showAlert(std::optional<QString>, std::optional<QString> message, AlertController::Style,
                   std::optional<QColor>, QList<std::shared_ptr<AlertAction>>, Completion) override
    {
        alerts.push_back(message.value_or(QString()));
    }
    void showAlert(const NetworkError& error) override { alerts.push_back(error.localizedText()); }
    void updateButton(ShakeButtonState state, std::function<void()> completion) override
    {
        buttonStates.push_back(state);
        if (completion)
            completion();
    }
    void updateView(StubType type) override
    {
        stub = type;
        events.push_back("stub");
    }
    void stopSpinner() override
    {
        spinning = false;
        events.push_back("stopSpinner");
    }
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        spinning = true;
        events.push_back("startSpinner");
    }
    void hidePlaceholder() override
    {
        stub.reset();
        events.push_back("hidePlaceholder");
    }
    void stopRefreshing() override { ++refreshStops; }
    void scrollToTopMessage() override { ++scrollsToTop; }

    std::vector<QString> alerts;
    std::vector<ShakeButtonState> buttonStates;
    std::optional<StubType> stub;
    bool spinning = false;
    int refreshStops = 0;
    int scrollsToTop = 0;
    std::vector<std::string> events;
};

} // namespace vimble::test
