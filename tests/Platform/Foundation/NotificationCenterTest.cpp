/*
 * Tests that NotificationCenter hands a post only to observers of the same name, and stops once
 * the observation is cancelled, even from inside the handler. A publisher's sinks each observe
 * separately.
 */
#include "Platform/Foundation/NotificationCenter.h"

using namespace vimble;

TEST(NotificationCenter, DeliversByNameUntilTheObservationEnds)
{
    NotificationCenter center;
    const Notification::Name update { "Topics.needUpdate" };
    const Notification::Name other { "Other" };
    std::vector<int> received;
    auto observation = center.observe(update, [&](const Notification& notification) {
        // A post without an object arrives with an empty std::any, recorded as -1. So {-1, 7}
        // means the bare post and the post with 7; the "Other" post and the post after cancel are
        // never seen.
        received.push_back(notification.object.has_value() ? std::any_cast<int>(notification.object) : -1);
    });
    center.post(update);
    center.post(other, 5);
    center.post(update, 7);
    observation.cancel();
    center.post(update, 9);
    EXPECT_EQ(received, (std::vector<int> { -1, 7 }));
}

TEST(NotificationCenter, ObserverMayStopObservingWhileBeingNotified)
{
    NotificationCenter center;
    const Notification::Name name { "n" };
    int calls = 0;
    Cancellable observation;
    // The Cancellable is declared before observe so the handler can capture it by reference and
    // cancel itself. The second post must then find no handler, leaving one call.
    observation = center.observe(name, [&](const Notification&) {
        ++calls;
        observation.cancel();
    });
    center.post(name);
    center.post(name);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, PublisherObservesForEachSubscriptionUntilItIsCancelled)
{
    NotificationCenter center;
    const Notification::Name name { "Topics.needUpdate" };
    std::vector<int> first, second;
    auto publisher = center.publisher(name);
    auto one = publisher.sink([&](const Notification& n) { first.push_back(std::any_cast<int>(n.object)); });
    center.post(name, 1);
    // The second sink attaches after post 1, so it sees 2 and 3. Cancelling the first sink after
    // post 2 leaves the second running.
    auto two = publisher.sink([&](const Notification& n) { second.push_back(std::any_cast<int>(n.object)); });
    center.post(name, 2);
    center.post(Notification::Name { "Other" }, 9);
    one.cancel();
    center.post(name, 3);
    EXPECT_EQ(first, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(second, (std::vector<int> { 2, 3 }));
}
