/*
 * Checks how SessionRenewal merges and ends session calls, using fakes that never touch the
 * network. Calls hands out a Begin that only records each call's failure sink and success
 * callback, so a test answers a call by invoking done or by reporting an error to the sink.
 * Outcomes hands out a Waiter that records each outcome's status. A test queues waiters with
 * register_ or start, counts the calls begun, then answers them and compares the recorded
 * statuses.
 */
#include "Network/APIFailureHandable.h"
#include "Network/SessionRenewal.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vimble;
using Status = SessionRenewal::Outcome::Status;

namespace {

// Session calls begun and not answered yet: their sinks and success callbacks.
struct Calls {
    struct Call {
        std::shared_ptr<APIFailureHandable> sink;
        std::function<void()> done;
    };

    SessionRenewal::Begin begin()
    {
        return [this](std::shared_ptr<APIFailureHandable> sink, std::function<void()> done) {
            calls.push_back({ std::move(sink), std::move(done) });
        };
    }

    std::vector<Call> calls;
};

struct Outcomes {
    SessionRenewal::Waiter waiter()
    {
        return [this](const SessionRenewal::Outcome& outcome) { seen.push_back(outcome.status); };
    }
    std::vector<Status> seen;
};

} // namespace

TEST(SessionRenewalTest, ScreensThatRegisterTogetherShareOneRegistration)
{
    // The calls go first: a call let go of ends for its waiters.
    Outcomes first;
    Outcomes second;
    SessionRenewal renewal;
    // Declared last, so it is destroyed first, while renewal and both Outcomes still exist for any
    // waiter that its released calls end.
    Calls registrations;

    renewal.register_(first.waiter(), registrations.begin());
    renewal.register_(second.waiter(), registrations.begin());
    // The second register_ joins the pending registration, so its Begin is never called.
    ASSERT_EQ(registrations.calls.size(), 1u);
    EXPECT_TRUE(renewal.isRegistering());

    registrations.calls[0].done();
    EXPECT_EQ(first.seen, std::vector<Status> { Status::renewed });
    EXPECT_EQ(second.seen, std::vector<Status> { Status::renewed });
    EXPECT_FALSE(renewal.isRegistering());

    // A registration that failed is over: the next one is sent.
    renewal.register_(first.waiter(), registrations.begin());
    ASSERT_EQ(registrations.calls.size(), 2u);
    // Reporting a connection error to the call's sink, rather than invoking done, is what makes
    // the waiter see failed.
    registrations.calls[1].sink->handleError(NetworkError::notConnected(), {}, [] { });
    EXPECT_EQ(first.seen, (std::vector<Status> { Status::renewed, Status::failed }));
}

TEST(SessionRenewalTest, ARegistrationEndsTheRenewalOfTheEarlierMember)
{
    Outcomes earlier;
    Outcomes registering;
    Outcomes later;
    SessionRenewal renewal;
    Calls refreshes;
    Calls registrations;
    renewal.start(SessionRenewal::Kind::refresh, earlier.waiter(), refreshes.begin());

    renewal.register_(registering.waiter(), registrations.begin());
    EXPECT_EQ(earlier.seen, std::vector<Status> { Status::ended });
    EXPECT_FALSE(renewal.running().has_value());

    // The new member's own renewal is not ended by the earlier one's late answer.
    renewal.start(SessionRenewal::Kind::refresh, later.waiter(), refreshes.begin());
    ASSERT_EQ(refreshes.calls.size(), 2u);
    refreshes.calls[0].done();
    // Dropping the answered call's sink and callback must not reach the later waiter either.
    refreshes.calls[0] = {};
    EXPECT_TRUE(later.seen.empty());
    EXPECT_EQ(renewal.running(), SessionRenewal::Kind::refresh);
    refreshes.calls[1].done();
    EXPECT_EQ(later.seen, std::vector<Status> { Status::renewed });
    EXPECT_EQ(earlier.seen, std::vector<Status> { Status::ended });
    EXPECT_TRUE(registering.seen.empty());
}
