#pragma once

#include "Common/NetworkError.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class APIFailureHandable;

/// Makes session renewals single-flight: while one refresh or restore runs, every later 401 waits
/// for its outcome instead of starting another with the same, soon stale, credentials. Main
/// thread only.
class SessionRenewal {
public:
    enum class Kind { refresh, restore };

    struct Outcome {
        enum class Status {
            /// New tokens are stored; failed calls may be sent again.
            renewed,
            /// The session call failed with `error`.
            failed,
            /// The session call ended without an answer for its callers, as after a logout.
            ended,
        };
        Status status = Status::ended;
        std::optional<NetworkError> error;
    };

    using Waiter = std::function<void(const Outcome&)>;
    /// Starts the session call: failures go to `sink`, success calls `renewed`.
    using Begin = std::function<void(std::shared_ptr<APIFailureHandable> sink, std::function<void()> renewed)>;

    SessionRenewal();
    ~SessionRenewal();

    SessionRenewal(const SessionRenewal&) = delete;
    SessionRenewal& operator=(const SessionRenewal&) = delete;

    static SessionRenewal& shared();

    /// The kind of the renewal under way.
    std::optional<Kind> running() const;
    /// Joins the renewal under way; `waiter` runs once with its outcome.
    void wait(Waiter waiter);
    /// Starts a renewal when none runs (otherwise joins it) and runs `waiter` with its outcome.
    /// A renewal whose call lets go of `sink` and `renewed` without using them has ended.
    void start(Kind kind, Waiter waiter, const Begin& begin);

private:
    struct State;
    class Attempt;
    class Sink;
    std::shared_ptr<State> state_;
};

} // namespace vimble
