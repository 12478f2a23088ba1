/*
 * Checks how SystemPathMonitor::pathFor turns a QNetworkInformation reachability, a transport
 * medium and a metered flag into a NetworkPath. A parameterised suite runs one table of cases,
 * each with its inputs, the expected status and one interface list, which must match both
 * available and used interfaces. A separate test covers pathFor with no backend.
 */
#include "Platform/Connectivity/SystemPathMonitor.h"

#include <gtest/gtest.h>

using namespace vimble;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

namespace {

struct PathCase {
    const char* name;
    Reachability reachability;
    Medium medium;
    bool metered;
    NetworkPath::Status status;
    std::vector<InterfaceType> interfaces;
};

class SystemPathMonitorMapping : public ::testing::TestWithParam<PathCase> {};

} // namespace

TEST_P(SystemPathMonitorMapping, OnlyADefiniteDisconnectionIsOffline)
{
    const PathCase& c = GetParam();
    const NetworkPath path = SystemPathMonitor::pathFor(c.reachability, c.medium, c.metered);
    EXPECT_EQ(path.status, c.status);
    EXPECT_EQ(path.availableInterfaces, c.interfaces);
    EXPECT_EQ(path.usedInterfaceTypes, c.interfaces);
    EXPECT_EQ(path.isExpensive, c.metered);
}

// Only Disconnected gives unsatisfied, and it also drops the WiFi interface. Unknown reachability
// counts as satisfied. The name lambda appends each case's name to the test name, as in
// Cases/SystemPathMonitorMapping.OnlyADefiniteDisconnectionIsOffline/localOnly.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemPathMonitorMapping,
    ::testing::Values(
        PathCase { "notEvaluatedYet", Reachability::Unknown, Medium::Unknown, false, NetworkPath::Status::satisfied, {} },
        PathCase { "disconnected", Reachability::Disconnected, Medium::WiFi, false, NetworkPath::Status::unsatisfied, {} },
        PathCase { "localOnly", Reachability::Local, Medium::Ethernet, false, NetworkPath::Status::satisfied,
                   { InterfaceType::wiredEthernet } },
        PathCase { "onlineWifi", Reachability::Online, Medium::WiFi, false, NetworkPath::Status::satisfied,
                   { InterfaceType::wifi } },
        PathCase { "meteredCellular", Reachability::Site, Medium::Cellular, true, NetworkPath::Status::satisfied,
                   { InterfaceType::cellular } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemPathMonitor, WithoutABackendThePathIsUsable)
{
    // A null backend gives a usable path: satisfied, with no interfaces and not expensive.
    const NetworkPath path = SystemPathMonitor::pathFor(nullptr);
    EXPECT_EQ(path.status, NetworkPath::Status::satisfied);
    EXPECT_TRUE(path.availableInterfaces.empty());
    EXPECT_FALSE(path.isExpensive);
}
