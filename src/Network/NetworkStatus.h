#pragma once

#include "Platform/Connectivity/NetworkPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vimble {

class PathMonitor;

/// Whether the device can reach the network right now. Every query reads the monitor's current
/// path; while not monitoring the device counts as offline.
class NetworkStatus {
public:
    using MonitorFactory = std::function<std::unique_ptr<PathMonitor>()>;

    /// `makeMonitor` makes a fresh monitor for every start; the system's by default.
    explicit NetworkStatus(MonitorFactory makeMonitor = {});
    ~NetworkStatus();

    NetworkStatus(const NetworkStatus&) = delete;
    NetworkStatus& operator=(const NetworkStatus&) = delete;

    static NetworkStatus& shared();

    void startMonitoring();
    void stopMonitoring();

    bool isMonitoring() const { return isMonitoring_; }
    bool isConnected() const;
    /// The first available interface that the path uses.
    std::optional<InterfaceType> interfaceType() const;
    std::optional<std::vector<InterfaceType>> availableInterfacesTypes() const;
    bool isExpensive() const;

    std::function<void()> didStartMonitoringHandler;
    std::function<void()> didStopMonitoringHandler;
    std::function<void()> netStatusChangeHandler;

private:
    MonitorFactory makeMonitor_;
    std::unique_ptr<PathMonitor> monitor_;
    bool isMonitoring_ = false;
};

} // namespace vimble
