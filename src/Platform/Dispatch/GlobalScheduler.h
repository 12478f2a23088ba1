#pragma once

#include "Platform/Dispatch/Scheduler.h"

namespace vimble {

/// Work off the main thread: tasks run on a shared pool of worker threads, so two tasks may run
/// at the same time and in any order. Delays are measured on the main loop.
class GlobalScheduler final : public Scheduler {
public:
    void post(Task task) override;
    void postAfter(Duration delay, Task task) override;
    TimePoint now() const override;
};

} // namespace vimble
