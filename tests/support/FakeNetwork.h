#pragma once

#include "Network/NetworkStatus.h"
#include "Platform/Connectivity/PathMonitor.h"

#include <memory>

namespace vimble::test {

/// A network the test switches on and off. Monitors made by `factory()` read its path and
/// report its changes while they run.
class FakeNetwork {
public:
    NetworkPath path;
    int monitorsMade = 0;
    int monitorsCancelled = 0;

    void setPath(NetworkPath newPath);
    void setConnected(bool connected);

    NetworkStatus::MonitorFactory factory();

private:
    class Monitor;
    std::vector<PathMonitor::UpdateHandler> handlers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace vimble::test
