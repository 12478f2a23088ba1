#include "Network/SessionRenewal.h"

#include "Network/APIFailureHandable.h"
#include "Network/ViewNoneAction.h"

#include <vector>

namespace vimble {

// One kind of session call that runs once at a time, with the callers waiting for it.
class SessionRenewal::Flight {
public:
    bool isRunning() const { return running_; }

    void join(Waiter waiter) { waiters_.push_back(std::move(waiter)); }

    /// The number of the attempt that now runs.
    quint64 begin()
    {
        running_ = true;
        return ++attempt_;
    }

    /// Ends `attempt` with `outcome`, unless another has taken its place since.
    void finish(quint64 attempt, const Outcome& outcome)
    {
        if (!running_ || attempt != attempt_)
            return;
        running_ = false;
        // Waiters may start the next one; they see this one finished.
        const std::vector<Waiter> finished = std::exchange(waiters_, {});
        for (const Waiter& waiter : finished)
            waiter(outcome);
    }

    /// Ends the attempt under way for its waiters; its own end, when it comes, reaches nobody.
    void abandon() { finish(attempt_, { Outcome::Status::ended, std::nullopt }); }

private:
    bool running_ = false;
    quint64 attempt_ = 0;
    std::vector<Waiter> waiters_;
};

// One session call's end, reported once: by its sink, its success, or its release.
class SessionRenewal::Attempt {
public:
    Attempt(std::weak_ptr<Flight> flight, quint64 number)
        : flight_(std::move(flight))
        , number_(number)
    {
    }
    ~Attempt() { finish({ Outcome::Status::ended, std::nullopt }); }

    void finish(const Outcome& outcome)
    {
        if (std::exchange(finished_, true))
            return;
        if (auto flight = flight_.lock())
            flight->finish(number_, outcome);
    }

private:
    std::weak_ptr<Flight> flight_;
    quint64 number_;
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
    : renewal_(std::make_shared<Flight>())
    , registration_(std::make_shared<Flight>())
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
    return renewal_->isRunning() ? kind_ : std::nullopt;
}

void SessionRenewal::wait(Waiter waiter)
{
    renewal_->join(std::move(waiter));
}

void SessionRenewal::start(Kind kind, Waiter waiter, const Begin& begin)
{
    renewal_->join(std::move(waiter));
    if (renewal_->isRunning())
        return;
    kind_ = kind;
    launch(renewal_, begin);
}

bool SessionRenewal::isRegistering() const
{
    return registration_->isRunning();
}

void SessionRenewal::register_(Waiter waiter, const Begin& begin)
{
    registration_->join(std::move(waiter));
    if (registration_->isRunning())
        return;
    renewal_->abandon();
    launch(registration_, begin);
}

void SessionRenewal::launch(const std::shared_ptr<Flight>& flight, const Begin& begin)
{
    auto attempt = std::make_shared<Attempt>(flight, flight->begin());
    begin(std::make_shared<Sink>(attempt), [attempt] { attempt->finish({ Outcome::Status::renewed, std::nullopt }); });
}

} // namespace vimble
