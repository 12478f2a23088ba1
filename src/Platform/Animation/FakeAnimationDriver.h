#pragma once

#include "Platform/Dispatch/FakeScheduler.h"

#include <QAnimationDriver>

namespace vimble {

/// Runs Qt's animations on a `FakeScheduler`'s virtual time, for tests that need the animation
/// switch on without waiting: installed for its lifetime, it moves every running animation only
/// when the test moves time with `run`.
class FakeAnimationDriver final : public QAnimationDriver {
    Q_OBJECT

public:
    explicit FakeAnimationDriver(FakeScheduler& scheduler, Scheduler::Duration frame = Scheduler::Duration(16));
    ~FakeAnimationDriver() override;

    /// Moves time forward by `delta`, one frame at a time: each frame runs the scheduler's tasks
    /// that fall due, then steps the animations.
    void run(Scheduler::Duration delta);

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    FakeScheduler& scheduler_;
    Scheduler::Duration frame_;
    Scheduler::TimePoint startedAt_;
};

} // namespace vimble
