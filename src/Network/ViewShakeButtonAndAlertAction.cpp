/*
 * Shakes the button first and shows the alert only from the button's finishing callback, so the
 * alert and both completions wait for the animation. When the screen is already released, nothing
 * runs, not even the completions.
 */
#include "Network/ViewShakeButtonAndAlertAction.h"

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/ErrorAlert.h"

namespace vimble {

ViewShakeButtonAndAlertAction::ViewShakeButtonAndAlertAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput,
                                                             Completion completion)
    : viewInput_(std::move(viewInput))
    , completion_(std::move(completion))
{
}

void ViewShakeButtonAndAlertAction::execute(const std::optional<QString>& title, const std::optional<QString>& message,
                                            const NetworkError& error, HandleCompletion handleCompletion) const
{
    const auto view = viewInput_.lock();
    // Unlike the other actions, returning here skips both completions.
    if (!view)
        return;
    // The button may take its time; what runs then is this action as it is now.
    view->updateButton(ShakeButtonState::error,
                       [viewInput = viewInput_, completion = completion_, title, message, error,
                        handleCompletion = std::move(handleCompletion)] {
                           // Locked again because the screen can be released while the button
                           // animates.
                           if (auto current = viewInput.lock())
                               showErrorAlert(*current, title, message, error);
                           if (handleCompletion)
                               handleCompletion();
                           // Runs after the handler's completion, with the error captured by copy.
                           if (completion)
                               completion(error);
                       });
}

} // namespace vimble
