#pragma once

#include "Common/StubType.h"
#include "Network/APIErrorHandlerViewInput.h"
#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Topics/TopicType.h"

namespace vimble {

/// The topics view as its core sees it.
class TopicsViewInput : public virtual APIErrorHandlerViewInput, public FailureHandlerViewInput {
public:
    /// Shows the stub over the table of one list.
    virtual void updateView(StubType type, TopicType topicType) = 0;
    using APIErrorHandlerViewInput::updateView;
    virtual void hidePlaceholder(TopicType topicType) = 0;
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    /// The blocking spinner over the screen while a topic action runs.
    virtual void startSpinner() = 0;
    virtual void scrollToTop() = 0;
    /// Lays the rows of both tables out again.
    virtual void updateTableViewsLayout() = 0;

protected:
    ~TopicsViewInput() override = default;
};

} // namespace vimble
