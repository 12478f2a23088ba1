#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vimble {

/// A worker thread that runs blocks one at a time, in the order they were queued.
class SerialQueue {
public:
    using Block = std::function<void()>;

    /// The thread carries `label` as its name, cut to what the system keeps.
    explicit SerialQueue(std::string label = {});
    /// Runs what is already queued, then stops the thread. Destroyed from one of its own blocks, it
    /// lets the thread finish the queue on its own.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    /// Queues `block` and returns at once; once the queue is closed, drops it.
    void perform(Block block);
    /// Runs `block` on the queue and waits for it; runs it inline when called on the queue. Once
    /// the queue is closed, drops it and returns at once.
    void performAndWait(const Block& block);
    /// Runs what is already queued, stops the thread and drops every block offered afterwards.
    /// Called from one of its own blocks, it lets the thread finish the queue on its own.
    void close();
    /// Whether the calling thread is this queue's thread.
    bool isCurrent() const;

    const std::string& label() const { return label_; }

private:
    struct State;

    /// Queues `block` unless the queue is closed; whether it was queued.
    bool enqueue(Block block);

    std::string label_;
    // Shared with the thread, which may outlive this object when it is destroyed from a block.
    std::shared_ptr<State> state_;
    std::thread thread_;
    // Read by any thread, also while `thread_` is being joined.
    std::thread::id threadId_;
    std::once_flag stopped_;
};

} // namespace vimble
