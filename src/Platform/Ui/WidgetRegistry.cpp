#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

WidgetRegistry& WidgetRegistry::shared()
{
    static WidgetRegistry registry;
    return registry;
}

bool WidgetRegistry::add(const QString& className, Factory factory)
{
    std::lock_guard lock(mutex_);
    factories_.insert(className, std::move(factory));
    return true;
}

bool WidgetRegistry::contains(const QString& className) const
{
    std::lock_guard lock(mutex_);
    return factories_.contains(className);
}

QWidget* WidgetRegistry::create(const QString& className, QWidget* parent) const
{
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        factory = factories_.value(className);
    }
    // Made outside the lock: a widget may load a layout of its own while it is built.
    return factory ? factory(parent) : nullptr;
}

} // namespace vimble
