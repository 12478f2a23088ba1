#pragma once

#include <QSemaphore>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace vimble {

/// How a synchronous keychain call waits for the job its worker thread runs: no longer than a
/// limit. A job whose caller gave up is counted until it finishes, and every call fails at once
/// meanwhile, instead of waiting behind it on the one worker.
class BoundedWait {
public:
    /// How long the calling thread, the host's interface thread as a rule, may wait for a keychain
    /// that does not answer: a call given up on reads as unreadable, which loses nothing and is
    /// asked again at the next refresh.
    static constexpr std::chrono::milliseconds defaultLimit { 3000 };

    /// Hands `post` a job's delivery, which the job calls once with its result, from any thread;
    /// `post` says whether the worker took the job. `unavailable` when it did not, when a job given
    /// up on is still running, or when the result is not in within `limit`.
    template <class Result>
    Result run(std::chrono::milliseconds limit, Result unavailable,
               const std::function<bool(std::function<void(Result)> deliver)>& post)
    {
        if (abandoned_.load() > 0)
            return unavailable;
        auto pending = std::make_shared<Pending<Result>>();
        const bool posted = post([this, pending](Result result) {
            {
                std::lock_guard lock(pending->mutex);
                pending->result = std::move(result);
                pending->finished = true;
                if (pending->abandoned)
                    --abandoned_;
            }
            pending->done.release();
        });
        if (!posted)
            return unavailable;
        if (!pending->done.tryAcquire(1, int(limit.count()))) {
            std::lock_guard lock(pending->mutex);
            if (!pending->finished) {
                pending->abandoned = true;
                ++abandoned_;
                return unavailable;
            }
        }
        std::lock_guard lock(pending->mutex);
        return pending->result;
    }

private:
    template <class Result>
    struct Pending {
        QSemaphore done;
        std::mutex mutex;
        Result result {};
        bool finished = false;
        // Whether its caller gave up on it first.
        bool abandoned = false;
    };

    // Only the workers own one, and they are never destroyed: a late delivery always finds it.
    std::atomic<int> abandoned_ { 0 };
};

} // namespace vimble
