#pragma once

#include "Platform/Dispatch/Scheduler.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace vimble {

/// A scheduler with virtual time for tests. Nothing runs until the test advances time.
class FakeScheduler final : public Scheduler {
public:
    FakeScheduler();

    void post(Task task) override;
    void postAfter(Duration delay, Task task) override;
    TimePoint now() const override;

    /// Moves time forward by `delta`, running every task that falls due in order of due time
    /// (first in, first out among equal times), including tasks scheduled while advancing.
    void advance(Duration delta);
    /// Runs what is due now, without moving time.
    void runUntilIdle() { advance(Duration::zero()); }

    std::size_t pendingCount() const;
    /// Time passed since the scheduler was made.
    Duration elapsed() const;

private:
    void schedule(TimePoint due, Task task);

    mutable std::mutex mutex_;
    TimePoint start_;
    TimePoint now_;
    std::uint64_t nextSequence_ = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, Task> tasks_;
};

} // namespace vimble
