/*
 * Runs tasks on Qt's global thread pool. A delayed task first waits on a main-loop timer and is
 * then handed to the pool, so without an application object it is dropped.
 */
#include "Platform/Dispatch/GlobalScheduler.h"

#include <QThreadPool>

namespace vimble {

Scheduler& Scheduler::global()
{
    static GlobalScheduler scheduler;
    return scheduler;
}

void GlobalScheduler::post(Task task)
{
    QThreadPool::globalInstance()->start(std::move(task));
}

void GlobalScheduler::postAfter(Duration delay, Task task)
{
    Scheduler::main().postAfter(delay, [this, task = std::move(task)]() mutable { post(std::move(task)); });
}

Scheduler::TimePoint GlobalScheduler::now() const
{
    return Clock::now();
}

} // namespace vimble
