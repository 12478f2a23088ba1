#pragma once

#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/Topic.h"
#include "Platform/Reactive/Publisher.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>

namespace vimble {

/// One stored topic list as the topics core watches it: its values, and a way to have the
/// current list sent again once queued writes have landed.
struct TopicsListStream {
    Publisher<QList<Topic>> values;
    std::function<void()> resend;

    /// Every value is a list read from the store. A query's first subscriber is first handed
    /// what the query held before it fetched, and its own fetch always follows; that held
    /// list is left out, so the first value is what the store holds now and no throttle
    /// holds the fetched one back behind it.
    static TopicsListStream of(CDPublisher<Topic> publisher)
    {
        Publisher<QList<Topic>> fetched([publisher](Subscriber<QList<Topic>> subscriber) {
            auto skipHeld = std::make_shared<std::atomic_bool>(publisher.subscriptionCount() == 0);
            return publisher.publisher().subscribe(Subscriber<QList<Topic>> {
                [skipHeld, subscriber](const QList<Topic>& topics) {
                    if (!skipHeld->exchange(false))
                        subscriber.send(topics);
                },
                [subscriber](const Completion& completion) { subscriber.finish(completion); },
            });
        });
        return { fetched, [publisher]() mutable { publisher.triggerFetch(); } };
    }
};

} // namespace vimble
