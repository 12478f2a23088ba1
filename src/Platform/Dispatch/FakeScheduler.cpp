/*
 * Keeps tasks in a map ordered by due time and then by a sequence number. Tasks run only when the
 * test calls advance, which moves the virtual clock from task to task.
 */
#include "Platform/Dispatch/FakeScheduler.h"

namespace vimble {

FakeScheduler::FakeScheduler()
    : start_(TimePoint{} + std::chrono::hours(1))
    , now_(start_)
{
}

void FakeScheduler::post(Task task)
{
    std::lock_guard lock(mutex_);
    schedule(now_, std::move(task));
}

void FakeScheduler::postAfter(Duration delay, Task task)
{
    std::lock_guard lock(mutex_);
    schedule(now_ + std::max(delay, Duration::zero()), std::move(task));
}

Scheduler::TimePoint FakeScheduler::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeScheduler::schedule(TimePoint due, Task task)
{
    // The sequence only grows, so tasks with equal due times keep their posting order.
    tasks_.emplace(std::make_pair(due, nextSequence_++), std::move(task));
}

void FakeScheduler::advance(Duration delta)
{
    std::unique_lock lock(mutex_);
    const TimePoint target = now_ + std::max(delta, Duration::zero());
    while (!tasks_.empty() && tasks_.begin()->first.first <= target) {
        auto node = tasks_.extract(tasks_.begin());
        // The clock is set to each task's due time while that task runs, and the lock is released
        // so the task can post more. With tasks at 5 and 5 and advance(10), both tasks see now as
        // 5, then the clock ends at 10.
        now_ = node.key().first;
        lock.unlock();
        node.mapped()();
        lock.lock();
    }
    now_ = target;
}

std::size_t FakeScheduler::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

Scheduler::Duration FakeScheduler::elapsed() const
{
    std::lock_guard lock(mutex_);
    return std::chrono::duration_cast<Duration>(now_ - start_);
}

} // namespace vimble
