#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vimble {

/// Ends a subscription when cancelled or destroyed. Move-only.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> onCancel)
        : onCancel_(std::move(onCancel))
    {
    }
    Cancellable(Cancellable&& other) noexcept
        : onCancel_(std::exchange(other.onCancel_, nullptr))
    {
    }
    Cancellable& operator=(Cancellable&& other) noexcept
    {
        if (this != &other) {
            cancel();
            onCancel_ = std::exchange(other.onCancel_, nullptr);
        }
        return *this;
    }
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    ~Cancellable() { cancel(); }

    /// Idempotent: only the first call reaches the subscription.
    void cancel()
    {
        if (auto onCancel = std::exchange(onCancel_, nullptr))
            onCancel();
    }
    bool isActive() const { return static_cast<bool>(onCancel_); }

    /// Moves this subscription into `bag`, which keeps it alive as long as the bag lives.
    void store(std::vector<Cancellable>& bag) && { bag.push_back(std::move(*this)); }

private:
    std::function<void()> onCancel_;
};

using CancellableBag = std::vector<Cancellable>;

} // namespace vimble
