#pragma once

#include <chrono>
#include <functional>

namespace vimble {

/// Where delayed and "later turn" work of the main thread goes. Production code uses
/// `Scheduler::main()`; tests inject a `FakeScheduler` and drive time themselves.
class Scheduler {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = std::chrono::milliseconds;
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    /// Runs `task` on a later turn of this scheduler's loop. Callable from any thread.
    virtual void post(Task task) = 0;
    /// Runs `task` no earlier than `delay` from now. Callable from any thread.
    virtual void postAfter(Duration delay, Task task) = 0;
    virtual TimePoint now() const = 0;

    /// The Qt main loop.
    static Scheduler& main();
    /// Worker threads, for work that must stay off the main thread (see `GlobalScheduler`).
    static Scheduler& global();
};

/// Scheduler on the Qt main (GUI) thread's event loop.
class MainScheduler final : public Scheduler {
public:
    void post(Task task) override;
    void postAfter(Duration delay, Task task) override;
    TimePoint now() const override;
};

} // namespace vimble
