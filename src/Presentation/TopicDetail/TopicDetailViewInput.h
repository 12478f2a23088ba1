#pragma once

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/FailureHandlerViewInput.h"

namespace vimble {

/// The thread view as its core sees it: alerts, the send button's states and the list's stubs
/// (`APIErrorHandlerViewInput`), the list's spinner and presentation (`FailureHandlerViewInput`),
/// and what follows.
class TopicDetailViewInput : public virtual APIErrorHandlerViewInput, public FailureHandlerViewInput {
public:
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    /// Shows the top of the list.
    virtual void scrollToTopMessage() = 0;
    /// Starts the list's spinner in its default look.
    virtual void startSpinner() = 0;
    /// Removes the list's empty-state stub.
    virtual void hidePlaceholder() = 0;

protected:
    ~TopicDetailViewInput() override = default;
};

} // namespace vimble
