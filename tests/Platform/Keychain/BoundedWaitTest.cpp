#include "Platform/Keychain/BoundedWait.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vimble;
using namespace std::chrono_literals;

namespace {

/// A worker that answers at once, from another thread.
bool answerAt(std::function<void(int)> deliver, int value)
{
    std::thread([deliver, value] { deliver(value); }).join();
    return true;
}

} // namespace

TEST(BoundedWait, ACallGetsItsJobsResultOrTheFallbackWhenTheWorkerDoesNotTakeIt)
{
    BoundedWait wait;
    EXPECT_EQ(wait.run<int>(1h, -1, [](auto deliver) { return answerAt(deliver, 7); }), 7);
    EXPECT_EQ(wait.run<int>(1h, -1, [](auto) { return false; }), -1);
}

TEST(BoundedWait, AJobGivenUpOnFailsLaterCallsAtOnceUntilItEndsAndNoLonger)
{
    BoundedWait wait;
    std::function<void(int)> late;
    // A worker that does not answer within the limit, as a keyring daemon that hangs.
    EXPECT_EQ(wait.run<int>(1ms, -1, [&](auto deliver) {
        late = deliver;
        return true;
    }),
              -1);
    ASSERT_TRUE(late);

    // Meanwhile calls do not queue behind it on the one worker: they are not even handed over.
    bool handedOver = false;
    EXPECT_EQ(wait.run<int>(1h, -1, [&](auto deliver) {
        handedOver = true;
        return answerAt(deliver, 2);
    }),
              -1);
    EXPECT_FALSE(handedOver);

    // Its end, whenever it comes, gives the worker back: a lost count would fail every call after.
    std::thread([&] { late(5); }).join();
    EXPECT_EQ(wait.run<int>(1h, -1, [](auto deliver) { return answerAt(deliver, 3); }), 3);
    EXPECT_EQ(wait.run<int>(1h, -1, [](auto deliver) { return answerAt(deliver, 4); }), 4);
}
