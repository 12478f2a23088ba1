#pragma once

#include <memory>

namespace vimble {

class APIErrorHandlerViewInput;
class CustomErrorViewAction;

/// The request behind a screen's send button, for the screens that send and edit messages: one
/// at a time, the button loading while it runs. Main thread.
class SendButtonRequest {
public:
    bool isRunning() const { return *running_; }
    /// Turns the button to loading; the returned action shows a failure on it (a shake, then the
    /// error's alert) and frees it again.
    std::shared_ptr<CustomErrorViewAction> start(const std::weak_ptr<APIErrorHandlerViewInput>& view);
    /// The request succeeded: the button shows it and is free again.
    void finish(const std::weak_ptr<APIErrorHandlerViewInput>& view);

private:
    // Shared with the failure action, which may outlive the screen.
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

} // namespace vimble
