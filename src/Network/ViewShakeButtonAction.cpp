/*
 * Puts the screen's action button into its error state without waiting for the animation, then
 * runs the handler's completion and the stored completion. When the screen is gone, only the
 * completions run.
 */
#include "Network/ViewShakeButtonAction.h"

#include "Network/APIErrorHandlerViewInput.h"

namespace vimble {

ViewShakeButtonAction::ViewShakeButtonAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, Completion completion)
    : viewInput_(std::move(viewInput))
    , completion_(std::move(completion))
{
}

void ViewShakeButtonAction::execute(const std::optional<QString>&, const std::optional<QString>&,
                                    const NetworkError& error, HandleCompletion handleCompletion) const
{
    if (auto view = viewInput_.lock())
        view->updateButton(ShakeButtonState::error, [] { });
    if (handleCompletion)
        handleCompletion();
    if (completion_)
        completion_(error);
}

} // namespace vimble
