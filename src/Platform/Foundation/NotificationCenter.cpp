/*
 * Keeps observers in a state shared by the center, its copies and its publishers. The observers
 * are keyed by increasing id, so they run in the order they were added. Cancellation handles hold
 * only a weak reference, so cancelling after the state is gone does nothing.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <vector>

namespace vimble {

struct NotificationCenter::State {
    struct Entry {
        QString name;
        std::shared_ptr<Observer> observer;
    };
    std::mutex mutex;
    std::map<std::uint64_t, Entry> observers;
    std::uint64_t nextId = 1;
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter()
    : state_(std::make_shared<State>())
{
}

void NotificationCenter::post(const Notification::Name& name, std::any object)
{
    // Matching observers are copied under the lock and called after it is released, so an observer
    // can post, observe or cancel without deadlocking. An observer cancelled mid-delivery still
    // receives this notification.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& [id, entry] : state_->observers) {
            if (entry.name == name.rawValue)
                matching.push_back(entry.observer);
        }
    }
    const Notification notification { name, std::move(object) };
    for (const auto& observer : matching)
        (*observer)(notification);
}

Cancellable NotificationCenter::observe(const Notification::Name& name, Observer observer)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->observers.emplace(id, State::Entry { name.rawValue, std::make_shared<Observer>(std::move(observer)) });
    }
    std::weak_ptr<State> weak = state_;
    return Cancellable([weak, id] {
        if (auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            state->observers.erase(id);
        }
    });
}

Publisher<Notification> NotificationCenter::publisher(const Notification::Name& name) const
{
    // Each subscription registers its own observer and returns that observer's handle.
    return Publisher<Notification>([center = *this, name](Subscriber<Notification> downstream) mutable {
        return center.observe(name, [downstream](const Notification& notification) { downstream.send(notification); });
    });
}

} // namespace vimble
