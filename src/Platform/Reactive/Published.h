#pragma once

#include "Platform/Reactive/Subjects.h"

namespace vimble {

/// A view-model property that can be observed. A new subscriber first receives the current value.
/// Every assignment, equal values included, reaches the subscribers before it is stored, so a
/// subscriber that reads the property during delivery still sees the old value.
/// Used from one thread (the main thread).
template <class T>
class Published {
public:
    Published()
        : state_(std::make_shared<State>(T {}))
    {
    }
    explicit Published(T initial)
        : state_(std::make_shared<State>(std::move(initial)))
    {
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    Published& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }
    void set(T value)
    {
        state_->subject.send(value);
        state_->value = std::move(value);
    }

    const T& value() const { return state_->value; }
    const T& operator*() const { return state_->value; }
    const T* operator->() const { return &state_->value; }

    Publisher<T> publisher() const
    {
        std::weak_ptr<State> weak = state_;
        auto values = state_->subject.publisher();
        return Publisher<T>([weak, values](Subscriber<T> subscriber) -> Cancellable {
            auto state = weak.lock();
            if (!state)
                return {};
            subscriber.send(state->value);
            return values.subscribe(std::move(subscriber));
        });
    }

private:
    struct State {
        explicit State(T initial)
            : value(std::move(initial))
        {
        }
        T value;
        PassthroughSubject<T> subject;
    };
    std::shared_ptr<State> state_;
};

} // namespace vimble
