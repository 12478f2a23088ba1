#pragma once

#include "Platform/Dispatch/Scheduler.h"

#include <QtGlobal>

#include <memory>

namespace vimble {

/// Lets one next page of a list run at a time. The gate reopens a moment after the page's answer,
/// and a short page (fewer messages than asked for) keeps paging shut for a while, since the list
/// has probably reached its end. Main thread only; its timers do nothing once the gate is gone or
/// reset.
class PaginationGate {
public:
    /// How long after a page's answer the next page may start.
    static constexpr Scheduler::Duration unlockDelay { 500 };
    /// How long a short page keeps paging shut.
    static constexpr Scheduler::Duration shortPageBlock { 10'000 };

    PaginationGate(Scheduler& scheduler, qsizetype pageSize);

    /// A next page is running, or was answered less than `unlockDelay` ago.
    bool isLoadingPagination() const { return state_->isLoading; }
    /// Paging is allowed.
    bool needLoadMore() const { return state_->needLoadMore; }
    bool isOpen() const { return !state_->isLoading && state_->needLoadMore; }

    /// A page of fewer than `pageSize` messages counts as short from now on.
    void setPageSize(qsizetype pageSize) { pageSize_ = pageSize; }

    /// No page running and paging allowed; unlocks and blocks still pending from before do nothing.
    void reset();
    /// A next page starts.
    void beginLoading() { state_->isLoading = true; }
    /// The next page answered with `count` messages, deleted ones included.
    void pageDone(qsizetype count);
    /// Reopens for the next page on a later turn, after `unlockDelay` when `delay` is set.
    void stopLoadingPagination(bool delay = true);
    /// Shuts paging for `shortPageBlock` when `count` is less than a page.
    void validateTempBlockLoadMoreData(qsizetype count);

private:
    struct State {
        bool isLoading = false;
        bool needLoadMore = false;
        quint64 generation = 0;
    };

    void later(Scheduler::Duration delay, void (*step)(State&));

    Scheduler& scheduler_;
    qsizetype pageSize_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace vimble
