/*
 * Sends tasks to the thread of the Qt application object, through queued invocations and
 * single-shot timers. With no application object, both post and postAfter drop the task.
 */
#include "Platform/Dispatch/Scheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace vimble {

Scheduler& Scheduler::main()
{
    static MainScheduler scheduler;
    return scheduler;
}

void MainScheduler::post(Task task)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void MainScheduler::postAfter(Duration delay, Task task)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // Timers belong to the thread that starts them, so start this one on the main thread.
    auto start = [delay, task = std::move(task)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
    };
    // When this is called from another thread, the delay counts from when the main thread picks up
    // the queued start, not from this call.
    if (QThread::currentThread() == app->thread())
        start();
    else
        QMetaObject::invokeMethod(app, std::move(start), Qt::QueuedConnection);
}

Scheduler::TimePoint MainScheduler::now() const
{
    return Clock::now();
}

} // namespace vimble
