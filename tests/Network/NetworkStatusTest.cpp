/*
 * Checks NetworkStatus over FakeNetwork, whose factory makes a path monitor on each start. The
 * fixture counts start, stop and change callbacks, and the tests compare them with the monitors
 * made and cancelled to show a repeated start or stop has no effect. Queries read the current path
 * only while monitoring.
 */
#include "Network/NetworkStatus.h"

#include "support/FakeNetwork.h"

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;

namespace {

class NetworkStatusTest : public ::testing::Test {
protected:
    NetworkStatusTest()
    {
        status.didStartMonitoringHandler = [this] { ++starts; };
        status.didStopMonitoringHandler = [this] { ++stops; };
        status.netStatusChangeHandler = [this] { ++changes; };
    }

    // Without monitoring every query reports nothing: not connected, no interface, not expensive.
    void expectIdle() const
    {
        EXPECT_FALSE(status.isMonitoring());
        EXPECT_FALSE(status.isConnected());
        EXPECT_EQ(status.interfaceType(), std::nullopt);
        EXPECT_EQ(status.availableInterfacesTypes(), std::nullopt);
        EXPECT_FALSE(status.isExpensive());
    }

    FakeNetwork network;
    NetworkStatus status { network.factory() };
    int starts = 0;
    int stops = 0;
    int changes = 0;
};

} // namespace

TEST_F(NetworkStatusTest, IdleBeforeStartAndAfterStop)
{
    expectIdle();
    status.startMonitoring();
    EXPECT_TRUE(status.isConnected());
    status.stopMonitoring();
    expectIdle();
}

// Stopping before any start does nothing, and a second start neither makes a monitor nor calls the
// start handler.
TEST_F(NetworkStatusTest, StartAndStopAreIdempotentAndEachStartMakesAFreshMonitor)
{
    status.stopMonitoring();
    status.startMonitoring();
    status.startMonitoring();
    EXPECT_EQ(network.monitorsMade, 1);
    EXPECT_EQ(starts, 1);

    status.stopMonitoring();
    status.stopMonitoring();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(network.monitorsCancelled, 1);

    // A restart after stop makes a second monitor instead of reusing the cancelled one.
    status.startMonitoring();
    EXPECT_EQ(network.monitorsMade, 2);
    EXPECT_EQ(starts, 2);
}

TEST_F(NetworkStatusTest, QueriesReadTheCurrentPathAndChangesAreReported)
{
    status.startMonitoring();
    NetworkPath path;
    path.availableInterfaces = { InterfaceType::cellular, InterfaceType::wifi };
    path.usedInterfaceTypes = { InterfaceType::wifi };
    path.isExpensive = true;
    // One path update is one change; interfaceType comes from the used interface, while the
    // available list passes through unchanged.
    network.setPath(path);

    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(status.isConnected());
    EXPECT_EQ(status.interfaceType(), InterfaceType::wifi);
    EXPECT_EQ(status.availableInterfacesTypes(), path.availableInterfaces);
    EXPECT_TRUE(status.isExpensive());

    network.setConnected(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(status.isConnected());

    status.stopMonitoring();
    // After stop, path updates no longer reach the change handler.
    network.setConnected(true);
    EXPECT_EQ(changes, 2);
}
