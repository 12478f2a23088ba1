#pragma once

#include "Common/NetworkError.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class APIFailureHandable;

/// Makes the session calls single-flight. While one refresh or restore runs, every later 401
/// waits for its outcome instead of starting another with the same, soon stale, credentials.
/// While the device registers, a screen that would register too waits for that registration, so
/// a device never opens two accounts at once. A registration makes a new member: it ends the
/// renewal under way, which renews the earlier one. Main thread only.
class SessionRenewal {
public:
    enum class Kind { refresh, restore };

    struct Outcome {
        enum class Status {
            /// New tokens are stored; failed calls may be sent again.
            renewed,
            /// The session call failed with `error`.
            failed,
            /// The session call ended without an answer for its callers, as after a logout, or
            /// was overtaken by a registration.
            ended,
        };
        Status status = Status::ended;
        std::optional<NetworkError> error;
    };

    using Waiter = std::function<void(const Outcome&)>;
    /// Starts the session call: failures go to `sink`, success calls `done`.
    using Begin = std::function<void(std::shared_ptr<APIFailureHandable> sink, std::function<void()> done)>;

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
    /// A renewal whose call lets go of `sink` and `done` without using them has ended.
    void start(Kind kind, Waiter waiter, const Begin& begin);

    /// Whether the device's registration is under way.
    bool isRegistering() const;
    /// Starts the device's registration when none runs (otherwise joins it) and runs `waiter`
    /// with its outcome, `renewed` meaning registered. Starting one ends the renewal under way:
    /// its waiters hear `ended`, and its answer, when it comes, is no longer its callers'.
    void register_(Waiter waiter, const Begin& begin);

private:
    class Flight;
    class Attempt;
    class Sink;
    static void launch(const std::shared_ptr<Flight>& flight, const Begin& begin);

    std::shared_ptr<Flight> renewal_;
    std::shared_ptr<Flight> registration_;
    std::optional<Kind> kind_;
};

} // namespace vimble
