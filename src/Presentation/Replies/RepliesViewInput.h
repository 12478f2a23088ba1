#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

namespace vimble {

/// The replies view as its core sees it: alerts and the send button's states, the spinner, and
/// what follows.
class RepliesViewInput : public FailureHandlerViewInput, public ReloadableView {
public:
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    /// Shows the last row.
    virtual void scrollToBottomMessage() = 0;

protected:
    ~RepliesViewInput() override = default;
};

} // namespace vimble
