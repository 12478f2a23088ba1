/*
 * Checks what an APIFailureHandler does when a call fails with 401 and the session must be
 * renewed, by refresh token or by restoring from the stored identity. One test releases the
 * calling service during the renewal and expects the call still sent again with the new token. The
 * other runs failing renewals and expects one shown error, one completion, no resend and no close.
 * The handler's ViewNoneAction only records shown error kinds, and an empty request store marks
 * the end of all work.
 */
#include "SessionTestSupport.h"

#include "Network/ViewNoneAction.h"

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

namespace {

/// A screen that goes away the moment the failure reaches it, as when the user leaves it.
class LeavingScreen final : public FailureHandlerViewInput {
public:
    // present ignores its completion, so nothing is ever completed through the screen.
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void stopSpinner() override
    {
        // The callback is cleared before it runs, so a second stopSpinner does nothing.
        if (auto leave = std::exchange(onStopSpinner, nullptr))
            leave();
    }

    std::function<void()> onStopSpinner;
};

// refreshToken stores both tokens and the identity, identityOnly leaves out the refresh token so
// renewal must restore, and none keeps only the access token.
enum class Session { refreshToken, identityOnly, none };

// Lets test output name the session instead of printing its raw value.
void PrintTo(Session session, std::ostream* os)
{
    *os << (session == Session::refreshToken ? "refresh token" : session == Session::identityOnly ? "identity only" : "none");
}

class RenewalRetryTest : public SessionFixture {
protected:
    void storeSession(Session session)
    {
        tokens.save({ "old-access" }, Token::access);
        if (session == Session::refreshToken)
            tokens.save({ "old-refresh" }, Token::refresh);
        if (session != Session::none) {
            identity.save({ "uid-1" }, UserDeviceData::uid);
            identity.save({ "DEVICE" }, UserDeviceData::deviceId);
        }
    }

    /// A handler with the view action list screens use: nothing shown, the screen's completion decides.
    std::shared_ptr<APIFailureHandler> listHandler(std::shared_ptr<FailureHandlerViewInput> view)
    {
        auto action = std::make_shared<ViewNoneAction>([this](const NetworkError& error) { shown.push_back(error.kind()); });
        // The handler shares the fixture's token and identity storages and renewal with the calls
        // it serves.
        return std::make_shared<APIFailureHandler>(view, action, authService(), tokens, identity, renewal);
    }

    /// Whether every call has ended: answered, handled and let go.
    bool settled() const { return storage.count() == 0; }
};

class ReleasedServiceTest : public RenewalRetryTest, public ::testing::WithParamInterface<Session> { };

/// How a renewal fails, and what the screen is shown.
struct FailedRenewal {
    const char* name;
    Session session;
    // A reply left empty means that endpoint gets no scripted answer, and the test then expects no
    // request to it.
    std::optional<ScriptedReply> refresh;
    std::optional<ScriptedReply> restore;
    Kind shown;
};

void PrintTo(const FailedRenewal& failure, std::ostream* os)
{
    *os << failure.name;
}

class FailedRenewalTest : public RenewalRetryTest, public ::testing::WithParamInterface<FailedRenewal> { };

} // namespace

TEST_P(ReleasedServiceTest, ACallIsSentAgainEvenWhenItsServiceWasReleasedDuringTheRenewal)
{
    server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"sent"})"));
    // Both renewal routes are scripted, so either kind of session can renew.
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("new-access", "new-refresh")));
    server.respond("POST", "/v1/auth/restore", ScriptedReply::json(accountHolderJson("new-access", "new-refresh")));
    storeSession(GetParam());

    auto service = std::make_unique<ItemsService>(manager());
    auto screen = std::make_shared<LeavingScreen>();
    // The screen resets the service the moment the failure reaches it, while the renewal runs.
    screen->onStopSpinner = [&] { service.reset(); };
    int completions = 0;
    service->load("1", listHandler(screen), {}, [&](Item) { ++completions; });

    ASSERT_TRUE(waitUntil([&] { return itemRequests().size() == 2 && settled(); }));
    // The service is gone, yet a second items request went out with the new token to the same
    // target.
    EXPECT_FALSE(service);
    const auto requests = itemRequests();
    EXPECT_EQ(requests[1].header("authtoken"), "new-access");
    EXPECT_EQ(requests[1].target, requests[0].target);
    // The screen is gone: its completion never runs, and nothing is shown.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Renewals, ReleasedServiceTest, ::testing::Values(Session::refreshToken, Session::identityOnly),
                         [](const auto& info) { return info.param == Session::refreshToken ? "refresh" : "restore"; });

TEST_P(FailedRenewalTest, IsShownAndTheScreensCompletionRunsOnce)
{
    const FailedRenewal& c = GetParam();
    storeSession(c.session);
    // Every items request gets 401, so a single request shows the call is not sent again after a
    // failed renewal.
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    if (c.refresh)
        server.respond("POST", "/v1/auth/refresh", *c.refresh);
    if (c.restore)
        server.respond("POST", "/v1/auth/restore", *c.restore);
    int handlerCompletions = 0;

    items.load("1", listHandler(std::make_shared<LeavingScreen>()), [&](auto) { ++handlerCompletions; }, [](Item) { FAIL(); });

    ASSERT_TRUE(waitUntil([&] { return !shown.empty() && settled(); }));
    EXPECT_EQ(shown, std::vector<Kind> { c.shown });
    EXPECT_EQ(handlerCompletions, 1);
    EXPECT_EQ(itemRequests().size(), 1u);
    EXPECT_EQ(server.requests("POST", "/v1/auth/refresh").size(), c.refresh ? 1u : 0u);
    EXPECT_EQ(server.requests("POST", "/v1/auth/restore").size(), c.restore ? 1u : 0u);
    // A failed renewal shows an error but does not close.
    EXPECT_EQ(closes, 0);
}

// A refused refresh falls back to restore, and the restore's failure decides what is shown: 500
// gives somethingWasWrong, an undecodable user badResponseFormat, 401 unauthorized; with no
// refresh token and no identity nothing is called and unauthorized is shown.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedRenewalTest,
    ::testing::Values(
        FailedRenewal { "refreshRefusedThenRestore500", Session::refreshToken, ScriptedReply::withStatus(401),
                        ScriptedReply::withStatus(500), Kind::somethingWasWrong },
        FailedRenewal { "refreshRefusedThenRestoreUndecodable", Session::refreshToken, ScriptedReply::withStatus(401),
                        ScriptedReply::json(R"({"user":{}})"), Kind::badResponseFormat },
        FailedRenewal { "refreshRefusedThenRestoreRefused", Session::refreshToken, ScriptedReply::withStatus(401),
                        ScriptedReply::withStatus(401), Kind::unauthorized },
        FailedRenewal { "restore500", Session::identityOnly, std::nullopt, ScriptedReply::withStatus(500), Kind::somethingWasWrong },
        FailedRenewal { "noSessionToRenew", Session::none, std::nullopt, std::nullopt, Kind::unauthorized }),
    [](const auto& info) { return std::string(info.param.name); });
