#include "Platform/Ui/UiEnvironment.h"

#include "Platform/Dispatch/Scheduler.h"

namespace vimble {

namespace {
Scheduler* replacementScheduler = nullptr;
bool animations = true;
} // namespace

Scheduler& UiEnvironment::scheduler()
{
    return replacementScheduler ? *replacementScheduler : Scheduler::main();
}

void UiEnvironment::setScheduler(Scheduler* scheduler)
{
    replacementScheduler = scheduler;
}

bool UiEnvironment::animationsEnabled()
{
    return animations;
}

void UiEnvironment::setAnimationsEnabled(bool enabled)
{
    animations = enabled;
}

} // namespace vimble
