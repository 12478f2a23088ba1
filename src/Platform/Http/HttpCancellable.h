#pragma once

#include <functional>
#include <memory>

namespace vimble {

/// Cancels a running request. Copies share one request. A request cancelled here reports the
/// cancelled error, decided by this handle's own flag and never inferred from the transport.
class HttpCancellable {
public:
    /// A handle to nothing: cancelling it only marks it cancelled.
    HttpCancellable();
    explicit HttpCancellable(std::function<void()> abort);

    void cancel() const;
    bool isCancelled() const;

    /// Forgets how to abort, once the request has ended.
    void detach() const;

private:
    struct State {
        bool cancelled = false;
        std::function<void()> abort;
    };
    std::shared_ptr<State> state_;
};

} // namespace vimble
