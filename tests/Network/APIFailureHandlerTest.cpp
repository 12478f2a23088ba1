/*
 * Tests APIFailureHandler by calling handleError with fake screens and a recording auth service,
 * then checking alerts, spinner stops, retry counts and handle-completion counts. The fixture
 * builds TokenStorage and UserDeviceStorage over a scripted keychain backend and owns one
 * SessionRenewal. Each handler() call makes a new handler that shares this state, so several
 * handlers see the same renewal. FakeAuthService only records refresh and restore requests; the
 * test then ends the latest one with succeed, fail or drop, and that is when resends or alerts
 * appear. A 401 uses refresh when a refresh token is stored and restore when a uid and device id
 * are stored; otherwise it shows unauthorized, or keychainLocked when an item cannot be read.
 */
#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIProvider.h"
#include "Network/KeyChain.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Network/ViewAlertAction.h"
#include "support/ScriptedKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Resources/Localizations.h"

#include "support/FakeScreen.h"

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

namespace {

// A session service that only records its calls; the test answers them.
class FakeAuthService final : public AuthAPIProvider {
public:
    // One recorded request: kind is "refresh" or "restore", credential is the string the tests
    // compare, failureHandler is the handler passed in and is reused by fail(), and succeed runs
    // the captured completion with an empty result.
    struct Call {
        QString kind;
        QString credential;
        std::shared_ptr<APIFailureHandable> failureHandler;
        std::function<void()> succeed;
    };

    using AuthAPIProvider::refreshToken;
    using AuthAPIProvider::register_;
    using AuthAPIProvider::restore;

    // Records nothing, so a register call never shows up in calls.
    void register_(const RegisterRequest&, std::shared_ptr<APIFailureHandable>, AccountHolderCompletion,
                   HandlerCompletion) override
    {
    }
    void restore(const RestoreRequest& request, std::shared_ptr<APIFailureHandable> failureHandler,
                 AccountHolderCompletion completion, HandlerCompletion) override
    {
        // The credential joins uid and device id with "/", e.g. uid "uid-1" and device "DEVICE"
        // give "uid-1/DEVICE"; the HandlerCompletion is ignored.
        calls.push_back({ "restore", request.uid + "/" + request.deviceId, std::move(failureHandler),
                          [completion] { completion(APIAccountHolder {}); } });
    }
    void refreshToken(const RefreshTokenRequest& request, std::shared_ptr<APIFailureHandable> failureHandler,
                      TokensCompletion completion) override
    {
        // The credential is the refresh token string itself, e.g. "refresh-1".
        calls.push_back({ "refresh", request.refreshToken, std::move(failureHandler),
                          [completion] { completion(APITokens {}); } });
    }

    /// The latest call fails with `error`, as the session service reports it.
    void fail(const NetworkError& error)
    {
        // The call is removed before handleError runs, so any new request the handler makes in
        // response lands on an already trimmed list; tests check that list is empty to prove no
        // renewal restarted.
        Call call = takeLast();
        call.failureHandler->handleError(error, {}, [] { });
    }
    void succeed() { takeLast().succeed(); }
    /// The latest call ends without a word, as after a logout.
    void drop() { takeLast(); }

    // Copies the newest call and pops it; callers need at least one pending call, since back() on
    // an empty vector is undefined.
    Call takeLast()
    {
        Call call = calls.back();
        calls.pop_back();
        return call;
    }

    // Pending requests in order; a failure that joins a running renewal adds no entry, which is
    // how tests see one shared request.
    std::vector<Call> calls;
};

class APIFailureHandlerTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, so keychain is already allocated when access takes
    // ownership of it; keyChain, tokens and identity then build on access.
    APIFailureHandlerTest()
        : access(std::unique_ptr<KeychainBackend>(keychain))
        , keyChain(access)
        , tokens(keyChain)
        , identity(keyChain)
    {
    }

    // Every call makes a fresh ViewAlertAction and APIFailureHandler for the given screen over the
    // shared auth, tokens, identity and renewal; the action's completion appends the kind of each
    // shown error to shown.
    std::shared_ptr<APIFailureHandler> handler(std::shared_ptr<FakeScreen> view)
    {
        auto action = std::make_shared<ViewAlertAction>(view, [this](const NetworkError& error) { shown.push_back(error.kind()); });
        return std::make_shared<APIFailureHandler>(view, action, auth, tokens, identity, renewal);
    }

    APIFailureHandable::RetryHandler retry()
    {
        return [this] { ++retries; };
    }
    APIFailureHandable::HandleCompletion handle()
    {
        return [this] { ++handles; };
    }

    /// The keychain's items, which can be made to fail; owned by `access`.
    ScriptedKeychainBackend* keychain = new ScriptedKeychainBackend();
    KeychainAccess access;
    KeyChain keyChain;
    TokenStorage tokens;
    UserDeviceStorage identity;
    // Shared by every handler the fixture makes; a renewal started by one handler is visible to
    // the next through it.
    SessionRenewal renewal;
    std::shared_ptr<FakeAuthService> auth = std::make_shared<FakeAuthService>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    // Error kinds shown by any handler, in order, across all screens.
    std::vector<Kind> shown;
    int retries = 0;
    int handles = 0;
};

} // namespace

// Each of four non-401 errors goes through its own handler: the spinner stops, the action shows
// it, handle runs, nothing is resent and no auth call is made. Only notConnected gets the general
// no-network text; somethingWasWrong keeps its own localizedText.
TEST_F(APIFailureHandlerTest, FailuresOtherThan401GoToTheViewActionWithTheNoNetworkTextOnlyWhenOffline)
{
    for (const NetworkError& error : { NetworkError::notConnected(), NetworkError::somethingWasWrong(),
                                       NetworkError::noData(), NetworkError::badResponseFormat() }) {
        handler(screen)->handleError(error, retry(), handle());
    }

    EXPECT_EQ(screen->spinnerStops, 4);
    EXPECT_EQ(shown, (std::vector<Kind> { Kind::notConnected, Kind::somethingWasWrong, Kind::noData,
                                          Kind::badResponseFormat }));
    ASSERT_EQ(screen->alerts.size(), 4u);
    EXPECT_EQ(screen->alerts[0].message, localizedString(Localizations::General::vimbleErrorNoNetwork));
    EXPECT_EQ(screen->alerts[1].message, NetworkError::somethingWasWrong().localizedText());
    EXPECT_EQ(handles, 4);
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(auth->calls.empty());
}

TEST_F(APIFailureHandlerTest, A401WithARefreshTokenRefreshesAndResendsOnlyAfterSuccess)
{
    tokens.save({ "refresh-1" }, Token::refresh);

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());

    ASSERT_EQ(auth->calls.size(), 1u);
    EXPECT_EQ(auth->calls[0].kind, "refresh");
    EXPECT_EQ(auth->calls[0].credential, "refresh-1");
    // Handle already ran before the refresh finished, while retry waits for success.
    EXPECT_EQ(handles, 1);
    EXPECT_EQ(retries, 0);
    auth->succeed();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(screen->spinnerStops, 1);
    EXPECT_TRUE(shown.empty());
}

// After a successful restore the call is resent, but handle stays at zero even then.
TEST_F(APIFailureHandlerTest, A401WithOnlyAnIdentityRestoresAndNeverCallsTheHandleCompletion)
{
    identity.save({ "uid-1" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());

    ASSERT_EQ(auth->calls.size(), 1u);
    EXPECT_EQ(auth->calls[0].kind, "restore");
    EXPECT_EQ(auth->calls[0].credential, "uid-1/DEVICE");
    auth->succeed();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(handles, 0);
}

// A device id without a uid is not enough to restore, and no refresh token is stored.
TEST_F(APIFailureHandlerTest, A401WithoutASessionIsShownAsUnauthorized)
{
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());

    EXPECT_EQ(screen->spinnerStops, 1);
    EXPECT_TRUE(auth->calls.empty());
    EXPECT_EQ(shown, std::vector<Kind> { Kind::unauthorized });
    EXPECT_EQ(handles, 1);
    EXPECT_EQ(retries, 0);
}

// account names the keychain item whose reads fail; status is the failure status those reads
// return.
struct UnreadableCase {
    const char* account;
    qint32 status;
};

// Lets gtest print the parameter in test names and failure output.
void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.account << " " << c.status;
}

class UnreadableSessionTest : public APIFailureHandlerTest, public ::testing::WithParamInterface<UnreadableCase> { };

TEST_P(UnreadableSessionTest, A401WhoseSessionCannotBeReadNowSaysTheKeyringIsLockedAndRenewsNothingOverIt)
{
    // A locked keyring: a refresh token that cannot be read is no absent one, so no restore writes
    // over it; an identity that cannot be read is not restored either.
    const UnreadableCase& c = GetParam();
    keychain->items.write("uid", KeyChain::encodeValue("uid-1"));
    keychain->items.write("deviceId", KeyChain::encodeValue("DEVICE"));
    // The refresh token exists only in its own case; in the uid and deviceId cases there is no
    // refresh token, so the unreadable identity item is what blocks the restore.
    if (qstrcmp(c.account, "refresh") == 0)
        keychain->items.write("refresh", KeyChain::encodeValue("refresh-1"));
    // Only reads of this one item fail; writes and the other items behave normally.
    keychain->fail(c.status, ScriptedKeychainBackend::reads, { c.account });

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());

    // The session is locked away, not ended: the screen says so instead.
    EXPECT_TRUE(auth->calls.empty());
    EXPECT_EQ(shown, std::vector<Kind> { Kind::keychainLocked });
    EXPECT_EQ(handles, 1);
    EXPECT_EQ(retries, 0);
}

INSTANTIATE_TEST_SUITE_P(
    APIFailureHandler, UnreadableSessionTest,
    ::testing::ValuesIn([] {
        std::vector<UnreadableCase> cases;
        // Three items times three statuses give nine cases.
        for (const char* account : { "refresh", "uid", "deviceId" }) {
            for (qint32 status : { KeychainStatus::notAvailable, KeychainStatus::authFailed, KeychainStatus::ioError })
                cases.push_back({ account, status });
        }
        return cases;
    }()));

TEST_F(APIFailureHandlerTest, A401ThatCannotBeSentAgainIsShownInsteadOfRenewingAgain)
{
    tokens.save({ "refresh-1" }, Token::refresh);

    // An empty RetryHandler means the call cannot be resent, so even with a refresh token stored
    // no refresh is made.
    handler(screen)->handleError(NetworkError::unauthorized(), {}, handle());

    EXPECT_TRUE(auth->calls.empty());
    EXPECT_EQ(shown, std::vector<Kind> { Kind::unauthorized });
    EXPECT_EQ(handles, 1);
}

TEST_F(APIFailureHandlerTest, ARenewalThatFailsIsShownAndNothingIsResent)
{
    identity.save({ "uid-1" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    for (const NetworkError& error : { NetworkError::somethingWasWrong(), NetworkError::unauthorized() }) {
        SCOPED_TRACE(int(error.kind()));
        // shown is reset for each error, but retries is not, so zero at the end proves neither
        // pass resent anything.
        shown.clear();

        handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
        ASSERT_EQ(auth->calls.size(), 1u);
        auth->fail(error);

        // A restore refused with 401 is shown, not restarted.
        EXPECT_TRUE(auth->calls.empty());
        EXPECT_EQ(shown, std::vector<Kind> { error.kind() });
        EXPECT_EQ(retries, 0);
    }
}

namespace {

// renewal is the expected request kind, "refresh" or "restore", and selects which credentials the
// test stores.
struct JoinCase {
    const char* renewal;
    /// How often the handle completion of each failed call runs.
    int handles;
};

void PrintTo(const JoinCase& c, std::ostream* os)
{
    *os << c.renewal;
}

class JoiningARenewalTest : public APIFailureHandlerTest, public ::testing::WithParamInterface<JoinCase> { };

} // namespace

// Two handlers on two screens fail with 401; the second joins the first's renewal, so only one
// auth call exists. After success both resend their own call and the joining screen's spinner
// stops once.
TEST_P(JoiningARenewalTest, ConcurrentFailuresShareOneRenewalAndEachResendsItsOwnCall)
{
    const JoinCase& c = GetParam();
    if (qstrcmp(c.renewal, "refresh") == 0) {
        tokens.save({ "refresh-1" }, Token::refresh);
    } else {
        identity.save({ "uid-1" }, UserDeviceData::uid);
        identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    }
    auto otherScreen = std::make_shared<FakeScreen>();
    int otherRetries = 0;
    int otherHandles = 0;

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    handler(otherScreen)->handleError(NetworkError::unauthorized(), [&] { ++otherRetries; }, [&] { ++otherHandles; });

    ASSERT_EQ(auth->calls.size(), 1u);
    EXPECT_EQ(auth->calls[0].kind, c.renewal);
    // A call that joins runs its handle completion as the call that started the renewal does.
    EXPECT_EQ(handles, c.handles);
    EXPECT_EQ(otherHandles, c.handles);
    auth->succeed();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(otherRetries, 1);
    EXPECT_EQ(otherHandles, c.handles);
    EXPECT_EQ(otherScreen->spinnerStops, 1);

    // The renewal is over: the next 401 renews again.
    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    // calls was empty after succeed, so one new entry shows the finished renewal no longer
    // captures new failures.
    EXPECT_EQ(auth->calls.size(), 1u);
}

// A refresh lets the screen go on at once; a restore never runs the handle completion.
INSTANTIATE_TEST_SUITE_P(Renewals, JoiningARenewalTest,
                         ::testing::Values(JoinCase { "refresh", 1 }, JoinCase { "restore", 0 }),
                         [](const auto& info) { return std::string(info.param.renewal); });

// A single refresh failure reaches both waiting handlers: shown gets two entries and each screen
// gets one alert.
TEST_F(APIFailureHandlerTest, ConcurrentFailuresAllSeeAFailedRenewal)
{
    tokens.save({ "refresh-1" }, Token::refresh);
    auto otherScreen = std::make_shared<FakeScreen>();

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    handler(otherScreen)->handleError(NetworkError::unauthorized(), retry(), handle());
    auth->fail(NetworkError::somethingWasWrong());

    EXPECT_EQ(shown, (std::vector<Kind> { Kind::somethingWasWrong, Kind::somethingWasWrong }));
    EXPECT_EQ(screen->alerts.size(), 1u);
    EXPECT_EQ(otherScreen->alerts.size(), 1u);
    EXPECT_EQ(retries, 0);
}

TEST_F(APIFailureHandlerTest, ARenewalThatEndsSilentlyReleasesItsWaiters)
{
    tokens.save({ "refresh-1" }, Token::refresh);

    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    // drop only discards the recorded call with its handler and completion; nothing succeeds or
    // fails.
    auth->drop();

    // No renewal may stay marked as running once its call has been dropped, or later 401s would
    // wait on it.
    EXPECT_FALSE(renewal.running().has_value());
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(shown.empty());
    handler(screen)->handleError(NetworkError::unauthorized(), retry(), handle());
    EXPECT_EQ(auth->calls.size(), 1u);
}

TEST_F(APIFailureHandlerTest, AHandlerWhoseScreenIsGoneStillRenewsResendsAndRunsItsAction)
{
    tokens.save({ "refresh-1" }, Token::refresh);
    auto gone = std::make_shared<FakeScreen>();
    auto orphan = handler(gone);
    // The only strong reference to the screen is released before any error is handled.
    gone.reset();

    orphan->handleError(NetworkError::unauthorized(), retry(), handle());
    auth->succeed();
    orphan->handleError(NetworkError::noData(), retry(), handle());

    EXPECT_EQ(retries, 1);
    // The later noData still reaches the action's completion although no screen can show it.
    EXPECT_EQ(shown, std::vector<Kind> { Kind::noData });
}
