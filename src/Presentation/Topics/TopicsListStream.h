#pragma once

#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/Topic.h"
#include "Platform/Reactive/Publisher.h"

#include <QList>

#include <functional>

namespace vimble {

/// One stored topic list as the topics core watches it: its values, and a way to have the
/// current list sent again once queued writes have landed.
struct TopicsListStream {
    Publisher<QList<Topic>> values;
    std::function<void()> resend;

    static TopicsListStream of(CDPublisher<Topic> publisher)
    {
        return { publisher.publisher(), [publisher]() mutable { publisher.triggerFetch(); } };
    }
};

} // namespace vimble
