/*
 * Declares the error-view action that puts the screen's titled button into the error alert. It
 * holds the screen only weakly, so a pending error never keeps a closed screen alive.
 */
#pragma once

#include "Network/CustomErrorViewAction.h"
#include "Platform/Ui/AlertAction.h"

#include <memory>

namespace vimble {

class APIErrorHandlerViewInput;

/// Shows the error in an alert whose one button has the screen's own title and action.
class ViewAlertWithAction final : public CustomErrorViewAction {
public:
    ViewAlertWithAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, AlertAction::Handler action,
                        std::optional<QString> actionTitle, Completion completion = {});

    Completion completion() const override { return completion_; }
    // Replaces what `execute` calls last with the error.
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void execute(const std::optional<QString>& title, const std::optional<QString>& message,
                 const NetworkError& error, HandleCompletion handleCompletion) const override;

private:
    // A screen released before the error arrives gets no alert, but both completions still run.
    std::weak_ptr<APIErrorHandlerViewInput> viewInput_;
    Completion completion_;
    AlertAction::Handler action_;
    std::optional<QString> actionTitle_;
};

} // namespace vimble
