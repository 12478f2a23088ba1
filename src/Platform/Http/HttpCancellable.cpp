/*
 * Every copy holds the same shared State, so a cancel through one copy is seen by all. cancel runs
 * the abort action at most once, and detach drops it after the request ends.
 */
#include "Platform/Http/HttpCancellable.h"

#include <utility>

namespace vimble {

HttpCancellable::HttpCancellable()
    : state_(std::make_shared<State>())
{
}

HttpCancellable::HttpCancellable(std::function<void()> abort)
    : state_(std::make_shared<State>())
{
    state_->abort = std::move(abort);
}

void HttpCancellable::cancel() const
{
    if (state_->cancelled)
        return;
    state_->cancelled = true;
    // abort is cleared before it runs, so a nested cancel or detach cannot run it again.
    if (auto abort = std::exchange(state_->abort, nullptr))
        abort();
}

bool HttpCancellable::isCancelled() const
{
    return state_->cancelled;
}

void HttpCancellable::detach() const
{
    state_->abort = nullptr;
}

} // namespace vimble
