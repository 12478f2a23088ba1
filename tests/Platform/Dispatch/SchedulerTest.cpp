#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Dispatch/SerialQueue.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>

using namespace vimble;
using namespace std::chrono_literals;

// Due times are 300, 100, 100 and now. advance(200) runs everything due by 200 in time order, with
// ties in post order, and leaves c for the next 100.
TEST(FakeScheduler, RunsDueTasksInDueOrderFirstInFirstOutAmongEqualTimes)
{
    FakeScheduler scheduler;
    std::vector<std::string> order;
    scheduler.postAfter(300ms, [&] { order.push_back("c@300"); });
    scheduler.postAfter(100ms, [&] { order.push_back("a@100"); });
    scheduler.postAfter(100ms, [&] { order.push_back("b@100"); });
    scheduler.post([&] { order.push_back("now"); });

    scheduler.advance(200ms);
    EXPECT_EQ(order, (std::vector<std::string> { "now", "a@100", "b@100" }));
    EXPECT_EQ(scheduler.elapsed(), 200ms);
    scheduler.advance(100ms);
    EXPECT_EQ(order.back(), "c@300");
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(FakeScheduler, RunsTasksScheduledDuringAnAdvanceWhenTheyFallInsideIt)
{
    FakeScheduler scheduler;
    std::vector<std::pair<std::string, long>> runs;
    auto stamp = [&](const char* name) { runs.emplace_back(name, long(scheduler.elapsed().count())); };
    // Tasks posted from inside a task at 100: the +50 one lands at 150, within the 300 advance.
    // The +500 one at 600 stays pending. post() lands at 100 and runs before "inside". The stamps
    // show the clock standing at each task's due time while it runs.
    scheduler.postAfter(100ms, [&] {
        stamp("first");
        scheduler.postAfter(50ms, [&] { stamp("inside"); });
        scheduler.postAfter(500ms, [&] { stamp("outside"); });
        scheduler.post([&] { stamp("same-time"); });
    });
    scheduler.advance(300ms);
    using Run = std::pair<std::string, long>;
    EXPECT_EQ(runs, (std::vector<Run> { { "first", 100 }, { "same-time", 100 }, { "inside", 150 } }));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST(FakeScheduler, NothingRunsUntilTimeIsAdvanced)
{
    FakeScheduler scheduler;
    bool ran = false;
    // post() only queues; nothing runs on the calling stack until runUntilIdle.
    scheduler.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    scheduler.runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, RunsBlocksOneAtATimeInQueueOrderOffTheCallingThread)
{
    SerialQueue queue("order");
    std::vector<int> order;
    std::atomic<bool> overlapped = false;
    std::atomic<int> running = 0;
    // Each block raises running on entry, so a nonzero earlier value means two blocks overlapped.
    // order is read only after performAndWait, queued behind all 200, has returned.
    for (int i = 0; i < 200; ++i) {
        queue.perform([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    std::thread::id workerId;
    // Returns only after the 200 earlier blocks, and records the worker's thread id.
    queue.performAndWait([&] { workerId = std::this_thread::get_id(); });
    ASSERT_EQ(order.size(), 200u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_FALSE(overlapped);
    EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(SerialQueue, PerformAndWaitRunsInlineWhenAlreadyOnTheQueue)
{
    SerialQueue queue("inline");
    std::vector<std::string> order;
    queue.performAndWait([&] {
        EXPECT_TRUE(queue.isCurrent());
        order.push_back("outer");
        // Waiting for a block queued behind us would deadlock; it must run right here.
        queue.performAndWait([&] { order.push_back("inner"); });
        order.push_back("after");
    });
    EXPECT_EQ(order, (std::vector<std::string> { "outer", "inner", "after" }));
    // isCurrent is false outside the queue's own blocks.
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, DestructionRunsWhatIsAlreadyQueued)
{
    std::atomic<int> ran = 0;
    {
        // Leaving the scope destroys the queue with 50 blocks pending; all must have run by the
        // time the destructor returns.
        SerialQueue queue("drain");
        for (int i = 0; i < 50; ++i)
            queue.perform([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

TEST(SerialQueue, ClosingRunsWhatIsQueuedStopsTheThreadAndDropsWhatComesLater)
{
    SerialQueue queue("close");
    std::atomic<int> ran = 0;
    for (int i = 0; i < 500; ++i)
        queue.perform([&] { ++ran; });

    // close() returns only after all 500 queued blocks have run.
    queue.close();
    EXPECT_EQ(ran.load(), 500);

    bool late = false;
    queue.perform([&] { late = true; });
    // Returns at once instead of waiting for a thread that is gone.
    queue.performAndWait([&] { late = true; });
    // Closing a queue that is already closed returns without effect.
    queue.close();
    EXPECT_FALSE(late);
}

TEST(SerialQueue, ClosedFromOneOfItsOwnBlocksItFinishesTheQueueOnItsOwn)
{
    // The first block closes the queue from its own thread, which cannot wait on itself. The
    // second block must still run within the 10s bound, or the test fails instead of hanging.
    auto queue = std::make_shared<SerialQueue>("self-close");
    std::promise<void> finished;
    queue->perform([&] { queue->close(); });
    queue->perform([&] { finished.set_value(); });
    EXPECT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
    queue.reset();
}

TEST(MainScheduler, PostsFromOtherThreadsOntoTheMainLoopInOrder)
{
    std::vector<int> order;
    std::atomic<bool> wrongThread = false;
    QThread* mainThread = QCoreApplication::instance()->thread();
    QEventLoop loop;
    // Posts from a worker thread. Each task must run on the main Qt thread in post order, and quit
    // is posted 1ms later to end the loop.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            Scheduler::main().post([&, i] {
                wrongThread = wrongThread || QThread::currentThread() != mainThread;
                order.push_back(i);
            });
        }
        Scheduler::main().postAfter(1ms, [&] { loop.quit(); });
    });
    worker.join();
    // Turns the main loop until the delayed quit fires.
    loop.exec();
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2 }));
    EXPECT_FALSE(wrongThread);
}

TEST(SerialQueue, MayBeDestroyedFromOneOfItsOwnBlocks)
{
    auto queue = std::make_unique<SerialQueue>("self-release");
    // release() hands ownership to the second block, which deletes the queue on its own worker
    // thread.
    SerialQueue* raw = queue.release();
    std::promise<void> gate;
    std::promise<void> finished;
    std::atomic<int> after = 0;
    // The gate holds the worker until all three blocks are queued, so the delete runs with one
    // block still behind it.
    raw->perform([open = gate.get_future().share()] { open.wait(); });
    raw->perform([raw] { delete raw; });
    // Blocks already queued still run on the detached thread after the queue object is gone.
    raw->perform([&] {
        ++after;
        finished.set_value();
    });
    gate.set_value();
    finished.get_future().wait();
    EXPECT_EQ(after.load(), 1);
}

TEST(GlobalScheduler, RunsTasksOffTheMainThreadAndDelaysThroughTheMainLoop)
{
    std::promise<std::thread::id> ran;
    // The task must run on a thread other than the test's.
    Scheduler::global().post([&] { ran.set_value(std::this_thread::get_id()); });
    auto future = ran.get_future();
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());

    // The delay is kept by a main-loop timer, so nothing runs until the loop turns.
    std::atomic<bool> delayedRan { false };
    std::atomic<bool> delayedOffMain { false };
    // The delayed task itself must run off the main thread. waitUntil keeps the loop turning until
    // it has run.
    Scheduler::global().postAfter(1ms, [&, main = std::this_thread::get_id()] {
        delayedOffMain = std::this_thread::get_id() != main;
        delayedRan = true;
    });
    EXPECT_TRUE(test::waitUntil([&] { return delayedRan.load(); }));
    EXPECT_TRUE(delayedOffMain);
}
