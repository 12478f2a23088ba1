/*
 * Gates paging: beginLoading marks a page as in flight, and pageDone releases it after a delay,
 * also blocking further loading for a while after a short page. Delayed steps reach the shared
 * State through a weak pointer and a generation number, so reset voids every pending step. When a
 * step turns the state from closed to open, the reopened callback runs.
 */
#include "Presentation/Messages/PaginationGate.h"

namespace vimble {

PaginationGate::PaginationGate(Scheduler& scheduler, qsizetype pageSize)
    : scheduler_(scheduler)
    , pageSize_(pageSize)
{
}

void PaginationGate::reset()
{
    // A block or unlock asked for by the previous list must not reach the new one.
    ++state_->generation;
    state_->isLoading = false;
    state_->needLoadMore = true;
    state_->pagedAfter.reset();
}

void PaginationGate::beginLoading(qint64 edge)
{
    state_->isLoading = true;
    state_->pagedAfter = edge;
}

void PaginationGate::pageDone(qsizetype count)
{
    stopLoadingPagination(true);
    validateTempBlockLoadMoreData(count);
}

void PaginationGate::stopLoadingPagination(bool delay)
{
    // Even with no delay the step is posted, so it runs on a later turn.
    later(delay ? unlockDelay : Scheduler::Duration::zero(), [](State& state) { state.isLoading = false; });
}

void PaginationGate::validateTempBlockLoadMoreData(qsizetype count)
{
    // Example: with a page size of 20, a page of 20 changes nothing, while a page of 12 blocks
    // loading for shortPageBlock.
    if (count >= pageSize_)
        return;
    state_->needLoadMore = false;
    later(shortPageBlock, [](State& state) { state.needLoadMore = true; });
}

void PaginationGate::later(Scheduler::Duration delay, void (*step)(State&))
{
    scheduler_.postAfter(delay, [weak = std::weak_ptr<State>(state_), generation = state_->generation, step] {
        auto state = weak.lock();
        // The state is gone, or a reset came after this step was posted.
        if (!state || state->generation != generation)
            return;
        const bool wasOpen = state->isOpen();
        step(*state);
        if (!wasOpen && state->isOpen() && state->reopened) {
            // Held here: what it runs may replace it.
            const std::function<void()> reopened = state->reopened;
            reopened();
        }
    });
}

} // namespace vimble
