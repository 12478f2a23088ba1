#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vimble {

/// A worker thread that runs blocks one at a time, in the order they were queued.
class SerialQueue {
public:
    using Block = std::function<void()>;

    explicit SerialQueue(std::string label = {});
    /// Runs what is already queued, then stops the thread. Destroyed from one of its own blocks, it
    /// lets the thread finish the queue on its own.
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
    struct State;

    std::string label_;
    // Shared with the thread, which may outlive this object when it is destroyed from a block.
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace vimble
