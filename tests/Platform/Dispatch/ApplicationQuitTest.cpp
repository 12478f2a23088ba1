/*
 * Checks ApplicationQuit's ordering. Window callbacks run before service callbacks, and services
 * run newest first. A service added while the quit runs still runs within it, a second run() calls
 * nothing again, and anything added after the quit runs immediately.
 */
#include "Platform/Dispatch/ApplicationQuit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vimble;
using Stage = ApplicationQuit::Stage;

TEST(ApplicationQuit, ClosesTheWindowsFirstThenEndsTheServicesLastMadeFirstOnce)
{
    ApplicationQuit quit;
    std::vector<std::string> order;
    quit.add(Stage::services, [&] { order.push_back("store"); });
    quit.add(Stage::windows, [&] { order.push_back("windows"); });
    quit.add(Stage::services, [&] {
        order.push_back("network");
        // Made while the quit runs, as a service a closing screen reaches for first.
        quit.add(Stage::services, [&] { order.push_back("made meanwhile"); });
    });

    EXPECT_FALSE(quit.hasFinished());
    quit.run();
    quit.run();

    EXPECT_EQ(order, (std::vector<std::string> { "windows", "network", "made meanwhile", "store" }));
    EXPECT_TRUE(quit.hasFinished());
}

TEST(ApplicationQuit, WhatIsMadeAfterTheQuitEndsAtOnce)
{
    ApplicationQuit quit;
    quit.run();
    bool ended = false;
    quit.add(Stage::services, [&] { ended = true; });
    EXPECT_TRUE(ended);
}
