#pragma once

#include "Platform/Connectivity/NetworkPath.h"

#include <functional>
#include <memory>

namespace vimble {

/// Watches the device's network path. A monitor is started once and, once cancelled, stays so.
class PathMonitor {
public:
    using UpdateHandler = std::function<void()>;

    virtual ~PathMonitor() = default;

    /// Starts watching; `onUpdate` runs on the main thread whenever the path changes.
    virtual void start(UpdateHandler onUpdate) = 0;
    virtual void cancel() = 0;
    /// The path as the platform sees it now.
    virtual NetworkPath currentPath() const = 0;

    /// A monitor over the system's network information.
    static std::unique_ptr<PathMonitor> makeSystemMonitor();
};

} // namespace vimble
