#pragma once

#include "Presentation/TopicDetail/FilterMessagesType.h"

namespace vimble {

/// Hears which filter button of the thread's header was tapped; it decides the filter in force.
class TopicExpandedViewDelegate {
public:
    virtual void filterButtonDidTapped(FilterMessagesType filter) = 0;

protected:
    virtual ~TopicExpandedViewDelegate() = default;
};

} // namespace vimble
