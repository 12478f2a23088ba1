/*
 * Drives the send button through one request. start shows loading, sets the shared running flag
 * and returns a failure action that clears it; finish clears the flag and shows success.
 */
#include "Presentation/Messages/SendButtonRequest.h"

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/ViewShakeButtonAndAlertAction.h"

namespace vimble {

std::shared_ptr<CustomErrorViewAction> SendButtonRequest::start(const std::weak_ptr<APIErrorHandlerViewInput>& view)
{
    if (auto screen = view.lock())
        screen->updateButton(ShakeButtonState::loading, {});
    *running_ = true;
    // The action holds the flag weakly, so a failure that arrives after this object is gone
    // changes nothing.
    return std::make_shared<ViewShakeButtonAndAlertAction>(view, [weak = std::weak_ptr<bool>(running_)](const NetworkError&) {
        if (auto running = weak.lock())
            *running = false;
    });
}

void SendButtonRequest::finish(const std::weak_ptr<APIErrorHandlerViewInput>& view)
{
    *running_ = false;
    if (auto screen = view.lock())
        screen->updateButton(ShakeButtonState::success, {});
}

} // namespace vimble
