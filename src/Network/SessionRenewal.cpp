#include "Network/SessionRenewal.h"

#include "Network/APIFailureHandable.h"
#include "Network/ViewNoneAction.h"

#include <vector>

namespace vimble {

struct SessionRenewal::State {
    std::optional<Kind> running;
    std::vector<Waiter> waiters;

    void finish(const Outcome& outcome)
    {
        running.reset();
        // Waiters may start the next renewal; they see this one finished.
        const std::vector<Waiter> finished = std::exchange(waiters, {});
        for (const Waiter& waiter : finished)
            waiter(outcome);
    }
};

// One session call's end, reported once: by its sink, its success, or its release.
class SessionRenewal::Attempt {
public:
    explicit Attempt(std::weak_ptr<State> state)
        : state_(std::move(state))
    {
    }
    ~Attempt() { finish({ Outcome::Status::ended, std::nullopt }); }

    void finish(const Outcome& outcome)
    {
        if (std::exchange(finished_, true))
            return;
        if (auto state = state_.lock())
            state->finish(outcome);
    }

private:
    std::weak_ptr<State> state_;
    bool finished_ = false;
};

class SessionRenewal::Sink final : public APIFailureHandable {
public:
    explicit Sink(std::shared_ptr<Attempt> attempt)
        : attempt_(std::move(attempt))
    {
    }

    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return std::make_shared<ViewNoneAction>(); }

    void handleError(const NetworkError& error, RetryHandler, HandleCompletion) override
    {
        attempt_->finish({ Outcome::Status::failed, error });
    }

private:
    std::shared_ptr<Attempt> attempt_;
};

SessionRenewal::SessionRenewal()
    : state_(std::make_shared<State>())
{
}

SessionRenewal::~SessionRenewal() = default;

SessionRenewal& SessionRenewal::shared()
{
    // Never destroyed: the callers' closures a renewal under way holds must not end during static
    // destruction.
    static SessionRenewal* renewal = new SessionRenewal();
    return *renewal;
}

std::optional<SessionRenewal::Kind> SessionRenewal::running() const
{
    return state_->running;
}

void SessionRenewal::wait(Waiter waiter)
{
    state_->waiters.push_back(std::move(waiter));
}

void SessionRenewal::start(Kind kind, Waiter waiter, const Begin& begin)
{
    state_->waiters.push_back(std::move(waiter));
    if (state_->running)
        return;
    state_->running = kind;
    auto attempt = std::make_shared<Attempt>(state_);
    auto sink = std::make_shared<Sink>(attempt);
    begin(std::move(sink), [attempt] { attempt->finish({ Outcome::Status::renewed, std::nullopt }); });
}

} // namespace vimble
