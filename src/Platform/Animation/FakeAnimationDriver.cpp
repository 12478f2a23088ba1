#include "Platform/Animation/FakeAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>

namespace vimble {

namespace {

// Qt takes up an animation that starts, and lets go of one that ends, on later turns of the
// event loop (two of them); those turns are taken here, since a test runs no loop.
void takeUpStartsAndStops()
{
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

FakeAnimationDriver::FakeAnimationDriver(FakeScheduler& scheduler, Scheduler::Duration frame)
    : scheduler_(scheduler)
    , frame_(std::max(frame, Scheduler::Duration(1)))
    , startedAt_(scheduler.now())
{
    install();
}

FakeAnimationDriver::~FakeAnimationDriver()
{
    uninstall();
}

void FakeAnimationDriver::run(Scheduler::Duration delta)
{
    while (delta > Scheduler::Duration::zero()) {
        const Scheduler::Duration step = std::min(frame_, delta);
        delta -= step;
        takeUpStartsAndStops();
        scheduler_.advance(step);
        takeUpStartsAndStops();
        if (isRunning())
            advance();
    }
    takeUpStartsAndStops();
}

qint64 FakeAnimationDriver::elapsed() const
{
    if (!isRunning())
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(scheduler_.now() - startedAt_).count();
}

void FakeAnimationDriver::start()
{
    startedAt_ = scheduler_.now();
    QAnimationDriver::start();
}

} // namespace vimble
