/*
 * Merges several publishers into one stream of tuples that hold each source's latest value.
 * combineLatest subscribes to every source with handlers that feed one shared CombineLatestState.
 * That state stores each value in its source's slot under a mutex and emits a tuple once every
 * slot is filled. It also counts completions so that the merged stream ends only once. The
 * returned Cancellable drops all source subscriptions together.
 */
#pragma once

#include "Platform/Reactive/Publisher.h"

#include <tuple>

namespace vimble {

namespace detail {

template <class... Ts>
class CombineLatestState {
public:
    explicit CombineLatestState(Subscriber<std::tuple<Ts...>> downstream)
        : downstream_(std::move(downstream))
    {
    }

    template <std::size_t I, class V>
    void receive(const V& value)
    {
        // The tuple is built under the lock but sent after it is released, so a downstream that
        // feeds back into receive does not deadlock.
        std::optional<std::tuple<Ts...>> combined;
        {
            std::lock_guard lock(mutex_);
            if (done_)
                return;
            // Overwrites the slot: sources A then B then A again give (A1,B1), then (A2,B1).
            std::get<I>(latest_) = value;
            if (allPresent(std::index_sequence_for<Ts...> {}))
                combined = values(std::index_sequence_for<Ts...> {});
        }
        if (combined)
            downstream_.send(*combined);
    }

    void complete(const Completion& completion)
    {
        {
            std::lock_guard lock(mutex_);
            if (done_)
                return;
            // A failure ends the whole stream; a finish only once every source has finished.
            if (!completion && ++finished_ < sizeof...(Ts))
                return;
            // With three sources, the first two finishes return early and the third one ends the
            // stream.
            done_ = true;
        }
        downstream_.finish(completion);
    }

private:
    template <std::size_t... I>
    bool allPresent(std::index_sequence<I...>) const
    {
        return (std::get<I>(latest_).has_value() && ...);
    }
    template <std::size_t... I>
    std::tuple<Ts...> values(std::index_sequence<I...>) const
    {
        return std::tuple<Ts...>(*std::get<I>(latest_)...);
    }

    const Subscriber<std::tuple<Ts...>> downstream_;
    std::mutex mutex_;
    std::tuple<std::optional<Ts>...> latest_;
    std::size_t finished_ = 0;
    bool done_ = false;
};

} // namespace detail

/// Emits a tuple of the latest values once every source has sent one, then on every value of any.
template <class... Ts>
Publisher<std::tuple<Ts...>> combineLatest(Publisher<Ts>... sources)
{
    static_assert(sizeof...(Ts) >= 2, "combine at least two publishers");
    return Publisher<std::tuple<Ts...>>([sources...](Subscriber<std::tuple<Ts...>> downstream) {
        // Every source handler shares this one state.
        auto state = std::make_shared<detail::CombineLatestState<Ts...>>(std::move(downstream));
        auto subscriptions = std::make_shared<CancellableBag>();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (subscriptions->push_back(std::get<I>(std::tie(sources...)).subscribe(Subscriber<Ts> {
                 [state](const Ts& value) { state->template receive<I>(value); },
                 [state](const Completion& completion) { state->complete(completion); },
             })),
             ...);
        }(std::index_sequence_for<Ts...> {});
        // Clearing the bag destroys each source's Cancellable, and that cancels the source.
        return Cancellable([subscriptions] { subscriptions->clear(); });
    });
}

} // namespace vimble
