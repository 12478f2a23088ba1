#pragma once

#include "Network/CustomErrorViewAction.h"

#include <memory>

namespace vimble {

class APIErrorHandlerViewInput;

/// Shakes the action button, then shows the error alert once the button is done. Nothing at all
/// happens when the screen is already gone.
class ViewShakeButtonAndAlertAction final : public CustomErrorViewAction {
public:
    explicit ViewShakeButtonAndAlertAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, Completion completion = {});

    Completion completion() const override { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void execute(const std::optional<QString>& title, const std::optional<QString>& message,
                 const NetworkError& error, HandleCompletion handleCompletion) const override;

private:
    std::weak_ptr<APIErrorHandlerViewInput> viewInput_;
    Completion completion_;
};

} // namespace vimble
