#include "Platform/Dispatch/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace vimble {

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Block> blocks;
    bool stopping = false;

    void run()
    {
        for (;;) {
            Block block;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !blocks.empty(); });
                if (blocks.empty())
                    return;
                block = std::move(blocks.front());
                blocks.pop_front();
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
    }
    state_->wake.notify_one();
}

void SerialQueue::performAndWait(const Block& block)
{
    if (isCurrent()) {
        block();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    perform([&] {
        block();
        done.set_value();
    });
    finished.wait();
}

bool SerialQueue::isCurrent() const
{
    return thread_.get_id() == std::this_thread::get_id();
}

} // namespace vimble
