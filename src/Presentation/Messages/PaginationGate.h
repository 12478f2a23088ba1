#pragma once

#include "Platform/Dispatch/Scheduler.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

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
    bool isOpen() const { return state_->isOpen(); }

    /// A page of fewer than `pageSize` messages counts as short from now on.
    void setPageSize(qsizetype pageSize) { pageSize_ = pageSize; }
    /// Runs each time the gate opens again on its own, at the end of an unlock delay or of a
    /// short page's block: the list's edge row may have come into view meanwhile, when the gate
    /// turned its page away.
    void setOnReopen(std::function<void()> reopened) { state_->reopened = std::move(reopened); }

    /// No page running and paging allowed; unlocks and blocks still pending from before do nothing.
    void reset();
    /// A next page starts after the record `edge`.
    void beginLoading(qint64 edge);
    /// Whether the last next page started after `edge`: while that is still the list's edge, the
    /// page's rows have not arrived (or it failed), and asking again on its own would repeat it.
    bool lastPagedAfter(qint64 edge) const { return state_->pagedAfter == edge; }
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
        std::optional<qint64> pagedAfter;
        std::function<void()> reopened;

        bool isOpen() const { return !isLoading && needLoadMore; }
    };

    void later(Scheduler::Duration delay, void (*step)(State&));

    Scheduler& scheduler_;
    qsizetype pageSize_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace vimble
