/*
 * Tracks connectivity through a PathMonitor that the factory makes anew on each start, and answers
 * every query from that monitor's current path. startMonitoring and stopMonitoring create and drop
 * the monitor and fire the start and stop handlers, while path updates fire
 * netStatusChangeHandler. Without a monitor, queries report offline or none.
 */
#include "Network/NetworkStatus.h"

#include "Platform/Connectivity/PathMonitor.h"
#include "Platform/Dispatch/ApplicationQuit.h"

namespace vimble {

// An empty factory falls back to the system monitor, so makeMonitor_ is never empty when
// startMonitoring calls it.
NetworkStatus::NetworkStatus(MonitorFactory makeMonitor)
    : makeMonitor_(makeMonitor ? std::move(makeMonitor) : MonitorFactory(&PathMonitor::makeSystemMonitor))
{
}

NetworkStatus::~NetworkStatus()
{
    // The monitor's update closure captures this, so the monitor is stopped before the object
    // goes.
    stopMonitoring();
}

NetworkStatus& NetworkStatus::shared()
{
    // Never destroyed; it stops watching when the application quits.
    static NetworkStatus* status = [] {
        auto* made = new NetworkStatus();
        ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [made] { made->stopMonitoring(); });
        return made;
    }();
    return *status;
}

void NetworkStatus::startMonitoring()
{
    // A second start keeps the running monitor and does not fire didStartMonitoringHandler again.
    if (isMonitoring_)
        return;
    monitor_ = makeMonitor_();
    // The handler is read when the update comes, so one assigned later still runs.
    monitor_->start([this] {
        if (netStatusChangeHandler)
            netStatusChangeHandler();
    });
    isMonitoring_ = true;
    if (didStartMonitoringHandler)
        didStartMonitoringHandler();
}

void NetworkStatus::stopMonitoring()
{
    // Stopping when not started does nothing and fires no handler.
    if (!isMonitoring_ || !monitor_)
        return;
    monitor_->cancel();
    // From here until the next start, every query answers offline or none.
    monitor_.reset();
    isMonitoring_ = false;
    if (didStopMonitoringHandler)
        didStopMonitoringHandler();
}

bool NetworkStatus::isConnected() const
{
    return monitor_ && monitor_->currentPath().status == NetworkPath::Status::satisfied;
}

std::optional<InterfaceType> NetworkStatus::interfaceType() const
{
    if (!monitor_)
        return std::nullopt;
    const NetworkPath path = monitor_->currentPath();
    // The order of availableInterfaces decides: if the first listed is unused and the second is
    // used, the second is returned.
    for (InterfaceType type : path.availableInterfaces) {
        if (path.usesInterfaceType(type))
            return type;
    }
    return std::nullopt;
}

std::optional<std::vector<InterfaceType>> NetworkStatus::availableInterfacesTypes() const
{
    // This gives none rather than an empty list, so callers can tell not monitoring from no
    // interfaces.
    if (!monitor_)
        return std::nullopt;
    return monitor_->currentPath().availableInterfaces;
}

bool NetworkStatus::isExpensive() const
{
    return monitor_ && monitor_->currentPath().isExpensive;
}

} // namespace vimble
