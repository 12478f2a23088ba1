#pragma once

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Reactive/Cancellable.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace vimble {

/// The failure of a stream: a description of what went wrong.
struct StreamError {
    QString message;
    bool operator==(const StreamError&) const = default;
};

/// How a stream ended: finished, or failed with an error.
using Completion = std::optional<StreamError>;

template <class T>
struct Subscriber {
    std::function<void(const T&)> receive;
    std::function<void(const Completion&)> complete;

    void send(const T& value) const
    {
        if (receive)
            receive(value);
    }
    void finish(const Completion& completion) const
    {
        if (complete)
            complete(completion);
    }
};

/// A stream of values that may end with a completion. A value type: copies share the source.
/// Operators return new publishers; nothing runs until somebody subscribes.
template <class T>
class Publisher {
public:
    using Output = T;
    using SubscribeFunction = std::function<Cancellable(Subscriber<T>)>;

    Publisher() = default;
    explicit Publisher(SubscribeFunction subscribe)
        : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe)))
    {
    }

    bool isValid() const { return static_cast<bool>(subscribe_); }

    Cancellable subscribe(Subscriber<T> subscriber) const
    {
        if (!subscribe_)
            return {};
        return (*subscribe_)(std::move(subscriber));
    }

    /// The terminal subscriber. Nothing reaches the handlers once the result is cancelled.
    Cancellable sink(std::function<void(const T&)> receive,
                     std::function<void(const Completion&)> complete = {}) const
    {
        auto alive = std::make_shared<std::atomic<bool>>(true);
        Subscriber<T> subscriber {
            [alive, receive = std::move(receive)](const T& value) {
                if (alive->load() && receive)
                    receive(value);
            },
            [alive, complete = std::move(complete)](const Completion& completion) {
                if (alive->load() && complete)
                    complete(completion);
            },
        };
        auto upstream = std::make_shared<Cancellable>(subscribe(std::move(subscriber)));
        return Cancellable([alive, upstream] {
            alive->store(false);
            upstream->cancel();
        });
    }

    /// Writes every value into `member` of the object while it lives; drops values after.
    template <class Object, class Member>
    Cancellable assignOnWeak(Member Object::*member, std::weak_ptr<Object> object) const
    {
        return sink([member, object = std::move(object)](const T& value) {
            if (auto strong = object.lock())
                (*strong).*member = value;
        });
    }
    template <class Object, class Member>
    Cancellable assignOnWeak(Member Object::*member, const std::shared_ptr<Object>& object) const
    {
        return assignOnWeak(member, std::weak_ptr<Object>(object));
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Publisher<U> map(F transform) const
    {
        auto source = *this;
        return Publisher<U>([source, transform](Subscriber<U> downstream) {
            return source.subscribe(Subscriber<T> {
                [downstream, transform](const T& value) { downstream.send(transform(value)); },
                downstream.complete,
            });
        });
    }

    template <class Predicate>
    Publisher<T> filter(Predicate predicate) const
    {
        auto source = *this;
        return Publisher<T>([source, predicate](Subscriber<T> downstream) {
            return source.subscribe(Subscriber<T> {
                [downstream, predicate](const T& value) {
                    if (predicate(value))
                        downstream.send(value);
                },
                downstream.complete,
            });
        });
    }

    /// Maps to an optional and passes on only present results.
    template <class F, class O = std::decay_t<std::invoke_result_t<F, const T&>>,
              class U = typename O::value_type>
    Publisher<U> compactMap(F transform) const
    {
        auto source = *this;
        return Publisher<U>([source, transform](Subscriber<U> downstream) {
            return source.subscribe(Subscriber<T> {
                [downstream, transform](const T& value) {
                    if (auto mapped = transform(value))
                        downstream.send(*mapped);
                },
                downstream.complete,
            });
        });
    }

    /// Delivers values and the completion on later turns of `scheduler`, in order.
    Publisher<T> receiveOn(Scheduler& scheduler) const
    {
        auto source = *this;
        Scheduler* target = &scheduler;
        return Publisher<T>([source, target](Subscriber<T> downstream) {
            return source.subscribe(Subscriber<T> {
                [downstream, target](const T& value) {
                    target->post([downstream, value] { downstream.send(value); });
                },
                [downstream, target](const Completion& completion) {
                    target->post([downstream, completion] { downstream.finish(completion); });
                },
            });
        });
    }

    /// Subscribes to the source on a later turn of `scheduler`, so the source's own subscription
    /// work (such as a first fetch) runs there. Cancelled before that turn, it never subscribes.
    Publisher<T> subscribeOn(Scheduler& scheduler) const
    {
        auto source = *this;
        Scheduler* target = &scheduler;
        return Publisher<T>([source, target](Subscriber<T> downstream) {
            struct State {
                std::mutex mutex;
                bool cancelled = false;
                Cancellable upstream;
            };
            auto state = std::make_shared<State>();
            target->post([source, state, downstream = std::move(downstream)] {
                {
                    std::lock_guard lock(state->mutex);
                    if (state->cancelled)
                        return;
                }
                // Outside the lock: the source may deliver, or be cancelled, while it subscribes.
                Cancellable upstream = source.subscribe(downstream);
                std::lock_guard lock(state->mutex);
                if (!state->cancelled)
                    state->upstream = std::move(upstream);
                // A cancelled subscription ends as `upstream` goes out of scope.
            });
            return Cancellable([state] {
                Cancellable upstream;
                {
                    std::lock_guard lock(state->mutex);
                    state->cancelled = true;
                    upstream = std::move(state->upstream);
                }
                upstream.cancel();
            });
        });
    }

    /// Turns a failure into `replacement` followed by a normal finish.
    Publisher<T> replaceError(T replacement) const
    {
        auto source = *this;
        return Publisher<T>([source, replacement](Subscriber<T> downstream) {
            return source.subscribe(Subscriber<T> {
                downstream.receive,
                [downstream, replacement](const Completion& completion) {
                    if (completion)
                        downstream.send(replacement);
                    downstream.finish(std::nullopt);
                },
            });
        });
    }

    /// At most one value per `interval` on `scheduler`, always the latest. A value arriving when
    /// nothing went out during the last interval goes out on the next turn; values arriving while
    /// one is pending replace it, and it goes out one interval after the previous emission.
    Publisher<T> throttleLatest(Scheduler& scheduler, Scheduler::Duration interval) const;

private:
    std::shared_ptr<const SubscribeFunction> subscribe_;
};

namespace detail {

template <class T>
class ThrottleLatestState : public std::enable_shared_from_this<ThrottleLatestState<T>> {
public:
    ThrottleLatestState(Scheduler& scheduler, Scheduler::Duration interval, Subscriber<T> downstream)
        : scheduler_(scheduler)
        , interval_(interval)
        , downstream_(std::move(downstream))
    {
    }

    void receive(const T& value)
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return;
        pending_ = value;
        if (scheduled_)
            return;
        scheduled_ = true;
        const auto now = scheduler_.now();
        // Held strongly: a value pending when the source finishes must still go out.
        auto deliver = [self = this->shared_from_this()] { self->deliver(); };
        if (!lastEmission_ || now - *lastEmission_ >= interval_)
            scheduler_.post(std::move(deliver));
        else
            scheduler_.postAfter(std::chrono::duration_cast<Scheduler::Duration>(*lastEmission_ + interval_ - now),
                                 std::move(deliver));
    }

    void complete(const Completion& completion)
    {
        std::unique_lock lock(mutex_);
        if (finished_)
            return;
        finished_ = true;
        if (scheduled_) {
            // The held value still goes out; the completion follows it.
            completion_ = completion;
            return;
        }
        lock.unlock();
        downstream_.finish(completion);
    }

private:
    void deliver()
    {
        std::unique_lock lock(mutex_);
        scheduled_ = false;
        lastEmission_ = scheduler_.now();
        auto value = std::exchange(pending_, std::nullopt);
        auto completion = std::exchange(completion_, std::nullopt);
        lock.unlock();
        if (value)
            downstream_.send(*value);
        if (completion)
            downstream_.finish(*completion);
    }

    Scheduler& scheduler_;
    const Scheduler::Duration interval_;
    const Subscriber<T> downstream_;
    std::mutex mutex_;
    std::optional<T> pending_;
    std::optional<Scheduler::TimePoint> lastEmission_;
    std::optional<Completion> completion_;
    bool scheduled_ = false;
    bool finished_ = false;
};

} // namespace detail

template <class T>
Publisher<T> Publisher<T>::throttleLatest(Scheduler& scheduler, Scheduler::Duration interval) const
{
    auto source = *this;
    Scheduler* target = &scheduler;
    return Publisher<T>([source, target, interval](Subscriber<T> downstream) {
        auto state = std::make_shared<detail::ThrottleLatestState<T>>(*target, interval, std::move(downstream));
        auto upstream = source.subscribe(Subscriber<T> {
            [state](const T& value) { state->receive(value); },
            [state](const Completion& completion) { state->complete(completion); },
        });
        return upstream;
    });
}

} // namespace vimble
