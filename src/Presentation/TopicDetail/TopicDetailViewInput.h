#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

#include <optional>

namespace vimble {

/// The thread view as its core sees it: alerts, the send button's states, the list's stubs and
/// spinner (`ReloadableView`), presentation and stopping the spinner (`FailureHandlerViewInput`),
/// and what follows.
class TopicDetailViewInput : public ReloadableView, public FailureHandlerViewInput {
public:
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    /// Shows the top of the list.
    virtual void scrollToTopMessage() = 0;
    /// The row whose coming into view asks for the next page (the last row, the first under the
    /// newest filter) while it is in view; none otherwise, and while the list is not shown.
    virtual std::optional<int> pagingEdgeRowInView() const = 0;

protected:
    ~TopicDetailViewInput() override = default;
};

} // namespace vimble
