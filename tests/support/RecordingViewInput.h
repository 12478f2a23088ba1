#pragma once

#include "Network/APIErrorHandlerViewInput.h"

#include <string>
#include <vector>

namespace vimble::test {

/// The alerts a screen core asks of its view, recorded as "alert(<message>)" in `events`, which
/// a test's fake view fills with its own entries too.
class RecordingViewInput : public virtual APIErrorHandlerViewInput {
public:
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString> message, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        events.push_back(alertEvent(message.value_or(QString())));
    }
    void showAlert(std::optional<QString>, std::optional<QString> message, AlertController::Style,
                   std::optional<QColor>, QList<std::shared_ptr<AlertAction>>, Completion) override
    {
        events.push_back(alertEvent(message.value_or(QString())));
    }
    using AlertShowable::showAlert;

    static std::string alertEvent(const QString& message) { return "alert(" + message.toStdString() + ")"; }

    /// The events since the last call, which it forgets.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

} // namespace vimble::test
