#pragma once

#include "Network/CustomErrorViewAction.h"

namespace vimble {

/// Shows nothing: the screen's own completion decides, for example to show an empty-state stub.
class ViewNoneAction final : public CustomErrorViewAction {
public:
    explicit ViewNoneAction(Completion completion = {})
        : completion_(std::move(completion))
    {
    }

    Completion completion() const override { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void execute(const std::optional<QString>&, const std::optional<QString>&, const NetworkError& error,
                 HandleCompletion handleCompletion) const override
    {
        if (handleCompletion)
            handleCompletion();
        if (completion_)
            completion_(error);
    }

private:
    Completion completion_;
};

} // namespace vimble
