/*
 * Shows the error alert with the screen's own button title and handler while the screen is still
 * alive. It then runs the handler's completion and the stored completion in that order, even when
 * no alert could be shown.
 */
#include "Network/ViewAlertWithAction.h"

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/ErrorAlert.h"

namespace vimble {

ViewAlertWithAction::ViewAlertWithAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, AlertAction::Handler action,
                                         std::optional<QString> actionTitle, Completion completion)
    : viewInput_(std::move(viewInput))
    , completion_(std::move(completion))
    , action_(std::move(action))
    , actionTitle_(std::move(actionTitle))
{
}

void ViewAlertWithAction::execute(const std::optional<QString>& title, const std::optional<QString>& message,
                                  const NetworkError& error, HandleCompletion handleCompletion) const
{
    if (auto view = viewInput_.lock())
        showErrorAlert(*view, title, message, error, actionTitle_, action_);
    if (handleCompletion)
        handleCompletion();
    // Runs last, after the handler's completion.
    if (completion_)
        completion_(error);
}

} // namespace vimble
