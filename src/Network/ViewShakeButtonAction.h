/*
 * Declares the error-view action that only shakes the button; it holds the screen weakly and keeps
 * a completion that can be replaced.
 */
#pragma once

#include "Network/CustomErrorViewAction.h"

#include <memory>

namespace vimble {

class APIErrorHandlerViewInput;

/// Shakes the screen's action button into its error state.
class ViewShakeButtonAction final : public CustomErrorViewAction {
public:
    explicit ViewShakeButtonAction(std::weak_ptr<APIErrorHandlerViewInput> viewInput, Completion completion = {});

    Completion completion() const override { return completion_; }
    // Replaces what `execute` calls last with the error.
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void execute(const std::optional<QString>& title, const std::optional<QString>& message,
                 const NetworkError& error, HandleCompletion handleCompletion) const override;

private:
    // Weak, so a pending error never keeps a released screen alive.
    std::weak_ptr<APIErrorHandlerViewInput> viewInput_;
    Completion completion_;
};

} // namespace vimble
