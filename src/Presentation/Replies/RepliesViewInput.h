#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

#include <optional>

namespace vimble {

/// The replies view as its core sees it: alerts and the send button's states, the spinner, and
/// what follows.
class RepliesViewInput : public FailureHandlerViewInput, public ReloadableView {
public:
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    /// Shows the last row.
    virtual void scrollToBottomMessage() = 0;
    /// The last row, whose coming into view asks for the next page, while it is in view; none
    /// otherwise, and while the list is not shown.
    virtual std::optional<int> pagingEdgeRowInView() const = 0;

protected:
    ~RepliesViewInput() override = default;
};

} // namespace vimble
