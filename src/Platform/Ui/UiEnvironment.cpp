#include "Platform/Ui/UiEnvironment.h"

#include "Platform/Dispatch/Scheduler.h"

#include <QApplication>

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
    // The desktop's "no effects" setting (and the offscreen platform) switch them off too.
    return animations && QApplication::isEffectEnabled(Qt::UI_General);
}

void UiEnvironment::setAnimationsEnabled(bool enabled)
{
    animations = enabled;
}

} // namespace vimble
