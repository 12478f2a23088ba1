#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vimble {

/// A worker thread that runs blocks one at a time, in the order they were queued.
class SerialQueue {
public:
    using Block = std::function<void()>;

    explicit SerialQueue(std::string label = {});
    /// Runs what is already queued, then stops the thread.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// Queues `block` and returns at once.
    void perform(Block block);
    /// Runs `block` on the queue and waits for it; runs it inline when called on the queue.
    void performAndWait(const Block& block);
    /// Whether the calling thread is this queue's thread.
    bool isCurrent() const;

    const std::string& label() const { return label_; }

private:
    void run();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Block> blocks_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vimble
