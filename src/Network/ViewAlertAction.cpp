/*
 * Runs a network error's view response as a plain alert: it shows the alert if the screen still
 * exists, then calls the handler's completion and then the screen's own completion with the error.
 */
#include "Network/ViewAlertAction.h"

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/ErrorAlert.h"

namespace vimble {

ViewAlertAction::ViewAlertAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, Completion completion)
    : viewInput_(std::move(viewInput))
    , completion_(std::move(completion))
{
}

void ViewAlertAction::execute(const std::optional<QString>& title, const std::optional<QString>& message,
                              const NetworkError& error, HandleCompletion handleCompletion) const
{
    if (auto view = viewInput_.lock())
        showErrorAlert(*view, title, message, error);
    if (handleCompletion)
        handleCompletion();
    if (completion_)
        completion_(error);
}

} // namespace vimble
