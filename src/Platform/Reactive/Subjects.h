/*
 * Two subjects are provided, one that only passes values on and one that keeps its latest value,
 * and both hand all their work to a shared core holding the subscriber map, the optional stored
 * value and the optional completion. Each publisher() captures the core's shared pointer, so its
 * subscribers reach the core even after the subject object is gone. Subscribing, sending and
 * finishing each take the core's delivery mutex first, then copy state under the plain mutex and
 * deliver after releasing it. Once a completion is stored, later sends and finishes are ignored
 * and new subscribers are finished at once.
 */
#pragma once

#include "Platform/Reactive/Publisher.h"

#include <cstdint>
#include <map>

namespace vimble {

namespace detail {

/// The subscriber list shared by the subjects. Deliveries of one subject are serialised, so a
/// subscriber sees values in the order they were sent even when senders race.
template <class T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    // An empty `current` means nothing is replayed to new subscribers until a send stores a value.
    explicit SubjectCore(std::optional<T> current)
        : current_(std::move(current))
    {
    }

    Cancellable subscribe(Subscriber<T> subscriber)
    {
        // Holding the delivery lock while the stored value is replayed keeps a racing send from
        // reaching this subscriber first; the lock is recursive, so a callback that sends or
        // subscribes again on the same thread does not deadlock.
        std::lock_guard delivery(deliveryMutex_);
        std::optional<T> current;
        std::optional<Completion> completion;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            completion = completion_;
            current = current_;
            // A finished core adds nothing: id stays 0 and the subscriber only receives the stored
            // completion.
            if (!completion)
                id = addLocked(subscriber);
        }
        if (completion) {
            subscriber.finish(*completion);
            return {};
        }
        if (current)
            subscriber.send(*current);
        // The cancel block holds only a weak pointer, so a kept Cancellable neither keeps the core
        // alive nor touches it after destruction.
        std::weak_ptr<SubjectCore> weak = this->shared_from_this();
        return Cancellable([weak, id] {
            if (auto self = weak.lock())
                self->remove(id);
        });
    }

    /// Stores the value (when the subject keeps one) and hands it to every subscriber.
    void send(const T& value, bool store)
    {
        std::lock_guard delivery(deliveryMutex_);
        std::map<std::uint64_t, Subscriber<T>> subscribers;
        {
            std::lock_guard lock(mutex_);
            if (completion_)
                return;
            if (store)
                current_ = value;
            // The map is copied so the state lock is free during delivery; a subscriber cancelled
            // mid-delivery still gets this value.
            subscribers = subscribers_;
        }
        for (const auto& [id, subscriber] : subscribers)
            subscriber.send(value);
    }

    void finish(const Completion& completion)
    {
        std::lock_guard delivery(deliveryMutex_);
        std::map<std::uint64_t, Subscriber<T>> subscribers;
        {
            std::lock_guard lock(mutex_);
            if (completion_)
                return;
            completion_ = completion;
            // Swapping leaves the live map empty, so the core drops every subscriber on finishing
            // and later cancels erase nothing.
            subscribers.swap(subscribers_);
        }
        for (const auto& [id, subscriber] : subscribers)
            subscriber.finish(completion);
    }

    std::optional<T> current() const
    {
        std::lock_guard lock(mutex_);
        return current_;
    }

    std::size_t subscriberCount() const
    {
        std::lock_guard lock(mutex_);
        return subscribers_.size();
    }

private:
    std::uint64_t addLocked(Subscriber<T> subscriber)
    {
        // Ids start at 1 and only grow, so a cancelled id is never handed out again.
        const auto id = nextId_++;
        subscribers_.emplace(id, std::move(subscriber));
        return id;
    }
    void remove(std::uint64_t id)
    {
        std::lock_guard lock(mutex_);
        subscribers_.erase(id);
    }

    std::recursive_mutex deliveryMutex_;
    mutable std::mutex mutex_;
    std::optional<T> current_;
    std::optional<Completion> completion_;
    std::map<std::uint64_t, Subscriber<T>> subscribers_;
    std::uint64_t nextId_ = 1;
};

} // namespace detail

/// Hands every value it is sent to its current subscribers; keeps nothing.
template <class T>
class PassthroughSubject {
public:
    PassthroughSubject()
        : core_(std::make_shared<detail::SubjectCore<T>>(std::nullopt))
    {
    }

    // Passing false leaves current_ untouched, so new subscribers get no replay.
    void send(const T& value) const { core_->send(value, false); }
    void send(const Completion& completion) const { core_->finish(completion); }
    void finish() const { core_->finish(std::nullopt); }
    void fail(StreamError error) const { core_->finish(Completion(std::move(error))); }

    Publisher<T> publisher() const
    {
        auto core = core_;
        return Publisher<T>([core](Subscriber<T> subscriber) { return core->subscribe(std::move(subscriber)); });
    }
    std::size_t subscriberCount() const { return core_->subscriberCount(); }

private:
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

/// Keeps its latest value and hands it to every new subscriber before later values.
template <class T>
class CurrentValueSubject {
public:
    explicit CurrentValueSubject(T initial)
        : core_(std::make_shared<detail::SubjectCore<T>>(std::move(initial)))
    {
    }

    // Dereferenced unchecked: this core is built with a value and only stored sends replace it, so
    // it is never empty.
    T value() const { return *core_->current(); }

    void send(const T& value) const { core_->send(value, true); }
    void send(const Completion& completion) const { core_->finish(completion); }
    void finish() const { core_->finish(std::nullopt); }
    void fail(StreamError error) const { core_->finish(Completion(std::move(error))); }

    Publisher<T> publisher() const
    {
        auto core = core_;
        return Publisher<T>([core](Subscriber<T> subscriber) { return core->subscribe(std::move(subscriber)); });
    }
    std::size_t subscriberCount() const { return core_->subscriberCount(); }

private:
    std::shared_ptr<detail::SubjectCore<T>> core_;
};

} // namespace vimble
