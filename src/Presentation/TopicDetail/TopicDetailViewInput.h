#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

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

protected:
    ~TopicDetailViewInput() override = default;
};

} // namespace vimble
