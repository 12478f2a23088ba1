/*
 * Runs blocks on one dedicated thread: enqueue appends under a mutex and wakes the thread, which
 * pops each block and runs it outside the lock. An atomic count mirrors the deque so that the
 * thread and performAndWait can spin briefly before blocking. State is shared with the thread
 * through a shared_ptr, so a close from inside a block can detach the thread and let it drain the
 * queue after the object is gone.
 */
#include "Platform/Dispatch/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <pthread.h>

namespace vimble {

namespace {

// Shown by debuggers and the system's thread lists.
void nameThisThread(const std::string& label)
{
    if (!label.empty())
        pthread_setname_np(pthread_self(), label.substr(0, 15).c_str());
}

// Callers often queue their next block, or find their block done, within microseconds; a short
// spin then saves a sleep and a wake-up, which cost far more on a busy machine.
constexpr auto spinLimit = std::chrono::microseconds(50);

template <class Ready>
bool spinUntil(Ready ready)
{
    const auto end = std::chrono::steady_clock::now() + spinLimit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Block> blocks;
    std::atomic<std::size_t> queued { 0 };
    bool stopping = false;

    void run()
    {
        for (;;) {
            Block block;
            // The spin's result is ignored and the wait below decides. It comes back with an empty
            // deque only once stopping is set and everything queued has run, so blocks queued
            // before close still run.
            spinUntil([this] { return queued.load(std::memory_order_acquire) > 0; });
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !blocks.empty(); });
                if (blocks.empty())
                    return;
                block = std::move(blocks.front());
                blocks.pop_front();
                queued.fetch_sub(1, std::memory_order_relaxed);
            }
            block();
        }
    }
};

// Members are initialized in declaration order, so state_ exists before the thread copies it, and
// threadId_ is read only after the thread has started.
SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label))
    , state_(std::make_shared<State>())
    , thread_([state = state_, label = label_] {
        nameThisThread(label);
        state->run();
    })
    , threadId_(thread_.get_id())
{
}

SerialQueue::~SerialQueue()
{
    close();
}

void SerialQueue::close()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_one();
    std::call_once(stopped_, [this] {
        // A thread cannot join itself, so a close from a queued block detaches instead. call_once
        // keeps a second close, or the destructor, from joining twice.
        if (isCurrent())
            thread_.detach();
        else
            thread_.join();
    });
}

bool SerialQueue::enqueue(Block block)
{
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping)
            return false;
        state_->blocks.push_back(std::move(block));
        state_->queued.fetch_add(1, std::memory_order_release);
    }
    state_->wake.notify_one();
    return true;
}

void SerialQueue::perform(Block block)
{
    enqueue(std::move(block));
}

void SerialQueue::performAndWait(const Block& block)
{
    // Queuing and then waiting from the queue's own thread would wait forever on a block that sits
    // behind the current one.
    if (isCurrent()) {
        block();
        return;
    }
    std::atomic<bool> done { false };
    std::mutex mutex;
    std::condition_variable finished;
    const bool queued = enqueue([&] {
        block();
        std::lock_guard lock(mutex);
        // done is set under the mutex, so the waiter cannot check it and then miss the notify.
        done.store(true, std::memory_order_release);
        finished.notify_one();
    });
    // A closed queue drops the block, so nothing would ever set done.
    if (!queued)
        return;
    spinUntil([&] { return done.load(std::memory_order_acquire); });
    // Taken even after a successful spin: the queue's thread lets go of these locals only then.
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done.load(std::memory_order_acquire); });
}

bool SerialQueue::isCurrent() const
{
    return threadId_ == std::this_thread::get_id();
}

} // namespace vimble
