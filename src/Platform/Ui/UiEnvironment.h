#pragma once

namespace vimble {

class Scheduler;

/// Process-wide settings of the widget toolkit. Main thread only.
class UiEnvironment {
public:
    UiEnvironment() = delete;

    /// Where completions and delayed interface work go; `Scheduler::main()` unless replaced.
    static Scheduler& scheduler();
    /// Replaces the scheduler (tests pass a `FakeScheduler`); nullptr restores the main one.
    static void setScheduler(Scheduler* scheduler);

    /// Whether push and pop slide; when off every transition finishes inside the call.
    static bool animationsEnabled();
    static void setAnimationsEnabled(bool enabled);
};

} // namespace vimble
