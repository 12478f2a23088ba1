#pragma once

#include "Common/StubType.h"
#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"
#include "Presentation/Topics/TopicType.h"

namespace vimble {

/// The topics view as its core sees it. Its blocking spinner, for the topic actions, is
/// `ReloadableView`'s; the tables' own spinners follow the view model.
class TopicsViewInput : public FailureHandlerViewInput, public ReloadableView {
public:
    /// Shows the stub over the table of one list.
    virtual void updateView(StubType type, TopicType topicType) = 0;
    using APIErrorHandlerViewInput::updateView;
    virtual void hidePlaceholder(TopicType topicType) = 0;
    using ReloadableView::hidePlaceholder;
    /// Ends the pull-to-refresh indicator.
    virtual void stopRefreshing() = 0;
    virtual void scrollToTop() = 0;
    /// Lays the rows of both tables out again.
    virtual void updateTableViewsLayout() = 0;
    /// Whether the last row of a list, whose coming into view asks for the next page, is in view
    /// now; never while that list is not shown.
    virtual bool isLastRowInView(TopicType topicType) const = 0;

protected:
    ~TopicsViewInput() override = default;
};

} // namespace vimble
