#include "Platform/Dispatch/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace vimble {

namespace {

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

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label))
    , state_(std::make_shared<State>())
    , thread_([state = state_] { state->run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_one();
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void SerialQueue::perform(Block block)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->blocks.push_back(std::move(block));
        state_->queued.fetch_add(1, std::memory_order_release);
    }
    state_->wake.notify_one();
}

void SerialQueue::performAndWait(const Block& block)
{
    if (isCurrent()) {
        block();
        return;
    }
    std::atomic<bool> done { false };
    std::mutex mutex;
    std::condition_variable finished;
    perform([&] {
        block();
        std::lock_guard lock(mutex);
        done.store(true, std::memory_order_release);
        finished.notify_one();
    });
    spinUntil([&] { return done.load(std::memory_order_acquire); });
    // Taken even after a successful spin: the queue's thread lets go of these locals only then.
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done.load(std::memory_order_acquire); });
}

bool SerialQueue::isCurrent() const
{
    return thread_.get_id() == std::this_thread::get_id();
}

} // namespace vimble
