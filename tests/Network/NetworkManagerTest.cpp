/*
 * Drives NetworkManager through NetworkFixture against a scripted server, with the scheduler,
 * network, clock, keychain, tokens and request store the tests set up. It checks how status codes
 * map to errors, how an endpoint's declared codes override that, and which headers and bodies each
 * request carries. It also checks how timeouts, closed connections, stopping, cancelling, going
 * offline and a locked keychain end a call. Finally it follows the request store: a call stays
 * stored while a delivered result still holds it, and a retry reuses that one entry.
 */
#include "Network/AuthAPI.h"

#include "support/NetworkTestSupport.h"

using namespace vimble;
using namespace vimble::test;
using namespace std::chrono_literals;
using Kind = NetworkError::Kind;

namespace {

using NetworkManagerTest = NetworkFixture;

} // namespace

TEST_F(NetworkManagerTest, MapsEveryStatusByTheTable)
{
    struct Case {
        int status;
        std::optional<Kind> error; // none for a success
    };
    // The expected table: 200 through 300 succeed, 401 is unauthorized, 404 is noData, and every
    // other code, 199 and 301 included, is somethingWasWrong.
    const Case cases[] {
        { 199, Kind::somethingWasWrong }, { 200, std::nullopt },
        { 204, std::nullopt },            { 299, std::nullopt },
        { 300, std::nullopt },            { 301, Kind::somethingWasWrong },
        { 302, Kind::somethingWasWrong }, { 400, Kind::somethingWasWrong },
        { 401, Kind::unauthorized },      { 403, Kind::somethingWasWrong },
        { 404, Kind::noData },            { 409, Kind::somethingWasWrong },
        { 500, Kind::somethingWasWrong }, { 503, Kind::somethingWasWrong },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The path embeds the status, so each case has its own reply; only 204 comes back with no
        // body.
        const QString path = QStringLiteral("/status/%1").arg(c.status);
        // A standing reply, because the client may ask again after an informational answer.
        server.respond("GET", path, ScriptedReply::withStatus(c.status, c.status == 204 ? "" : "{}"));
        Results results;

        manager().request(endpoint(path.mid(1)), results.completion());

        ASSERT_TRUE(results.waitForCount(1));
        // Waiting for one result and then checking for exactly one shows no case delivers a second
        // completion.
        EXPECT_EQ(results.received.size(), 1u);
        EXPECT_EQ(results.lastErrorKind(), c.error);
        // The status code is checked only on success, since an error carries just its kind here.
        if (const auto* success = results.last().successValue())
            EXPECT_EQ(success->statusCode, c.status);
    }
}

TEST_F(NetworkManagerTest, AnEndpointsOwnCodesWinOverEveryOtherRule)
{
    // Without declared codes these would be a success, unauthorized and noData; once declared, all
    // three become customRequestError with the endpoint's own text.
    for (int status : { 200, 401, 404 }) {
        SCOPED_TRACE(status);
        // enqueue gives a single reply, used up by this iteration's request.
        server.enqueue("GET", "/v1/own", ScriptedReply::withStatus(status));
        TestAPI api = endpoint("v1/own");
        api.codes = { 200, 401, 404 };
        Results results;

        manager().request(api, results.completion());

        ASSERT_TRUE(results.waitForCount(1));
        ASSERT_EQ(results.lastErrorKind(), Kind::customRequestError);
        EXPECT_EQ(results.last().error()->localizedText(), QStringLiteral("own %1").arg(status));
    }
}

TEST_F(NetworkManagerTest, ASuccessCarriesTheAnswersHeadersAndBody)
{
    // The header is checked below as a raw name-value pair in the success's header list.
    server.respond("GET", "/v1/test", ScriptedReply::json(R"({"ok":true})").header("X-Total", "7"));
    Results results;

    manager().request(endpoint(), results.completion());

    ASSERT_TRUE(results.waitForCount(1));
    const auto* success = results.last().successValue();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->data->data, R"({"ok":true})");
    ASSERT_TRUE(success->headers.has_value());
    EXPECT_TRUE(success->headers->contains(QPair<QByteArray, QByteArray>("X-Total", "7")));
}

TEST_F(NetworkManagerTest, BrokenExchangesGiveSomethingWasWrong)
{
    // silence never answers, so only the 300 ms timeout ends that call.
    server.respond("GET", "/v1/silent", ScriptedReply::silence());
    server.respond("GET", "/v1/closed", ScriptedReply::closedConnection());
    // impatient is built before baseUrl changes, so it keeps the server's address; refused gets
    // the closed port along with the same 300 ms timeout.
    auto config = configuration();
    config.requestTimeout = 300ms;
    NetworkManager impatient(tokens, status, storage, config);
    config.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));
    NetworkManager refused(tokens, status, storage, config);

    Results silent, closed, refusedResults;
    impatient.request(endpoint("v1/silent"), silent.completion());
    impatient.request(endpoint("v1/closed"), closed.completion());
    refused.request(endpoint(), refusedResults.completion());

    for (const Results* results : { &silent, &closed, &refusedResults }) {
        ASSERT_TRUE(results->waitForCount(1));
        EXPECT_EQ(results->received.size(), 1u);
        EXPECT_EQ(results->lastErrorKind(), Kind::somethingWasWrong);
    }
}

TEST_F(NetworkManagerTest, AfterStoppingARequestUnderWayGetsNoResultAndLaterOnesAreRefusedAsOffline)
{
    // after waits 400 ms, longer than the 300 ms of slow, so its answer comes only once slow's
    // would have.
    server.respond("GET", "/v1/slow", ScriptedReply::withStatus(200).after(300ms));
    server.respond("GET", "/v1/after", ScriptedReply::withStatus(200).after(400ms));
    NetworkRequestsStorage otherStorage;
    // A second manager with its own store keeps running after the first stops and leaves the store
    // count checked below alone.
    NetworkManager other(tokens, status, otherStorage, configuration());
    Results underWay, refused, later;

    manager().request(endpoint("v1/slow"), underWay.completion());
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    manager().stop();
    // stop ends the call under way at once, leaving the store empty.
    EXPECT_EQ(storage.count(), 0u) << "the call under way has ended";

    // A stopped manager refuses at once: no handle, and the notConnected result has arrived before
    // request returns, with no waiting.
    EXPECT_FALSE(manager().request(endpoint("v1/slow"), refused.completion()).has_value());
    ASSERT_EQ(refused.received.size(), 1u);
    EXPECT_EQ(refused.lastErrorKind(), Kind::notConnected);
    // By the time a later, slower request has its answer, the stopped one would have had its own.
    other.request(endpoint("v1/after"), later.completion());
    ASSERT_TRUE(later.waitForCount(1));
    EXPECT_TRUE(underWay.received.empty());
    // Two sends, the stopped slow call and after; the refused call never reached the server.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(NetworkManagerTest, ACancelledRequestGetsNoResultAndLeavesTheStore)
{
    server.respond("GET", "/v1/slow", ScriptedReply::withStatus(200).after(300ms));
    server.respond("GET", "/v1/after", ScriptedReply::withStatus(200).after(400ms));
    Results cancelled, later;

    auto handle = manager().request(endpoint("v1/slow"), cancelled.completion());
    ASSERT_TRUE(handle.has_value());
    // While under way the call is held in the store.
    EXPECT_EQ(storage.count(), 1u);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    handle->cancel();
    // By the time a later, slower request has its answer, the cancelled one would have had its own.
    manager().request(endpoint("v1/after"), later.completion());
    ASSERT_TRUE(later.waitForCount(1));

    EXPECT_TRUE(handle->isCancelled());
    EXPECT_TRUE(cancelled.received.empty());
    // A delivered result holds its call, so the list is cleared before the store can be empty.
    later.received.clear();
    EXPECT_EQ(storage.count(), 0u);
}

TEST_F(NetworkManagerTest, OfflineRefusesAtOnceAndSendsNothing)
{
    // Both a plain and a stubbed endpoint must be refused the same way while offline.
    network.setConnected(false);
    TestAPI stubbed = endpoint();
    stubbed.stub = true;

    for (const TestAPI& api : { endpoint(), stubbed }) {
        Results results;
        const auto handle = manager().request(api, results.completion());

        EXPECT_FALSE(handle.has_value());
        ASSERT_EQ(results.received.size(), 1u);
        EXPECT_EQ(results.lastErrorKind(), Kind::notConnected);
        // Checked while the result is still held: a stored call would stay stored until then.
        EXPECT_EQ(storage.count(), 0u);
        // Advancing past the stub delay shows no late second result follows the refusal.
        scheduler.advance(1s);
        EXPECT_EQ(results.received.size(), 1u);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetworkManagerTest, ACallThatNeedsALockedAwaySessionIsRefusedAtOnceAndOthersGo)
{
    server.respond("GET", "/v1/test", ScriptedReply::json("{}"));
    // The access token is present, but reading it fails with interactionNotAllowed, so a call that
    // needs the session cannot get its token.
    keychain->items.write("access", KeyChain::encodeValue("token-1"));
    keychain->fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::reads, { "access" });
    NetworkManager& locked = manager();

    Results refused;
    EXPECT_FALSE(locked.request(endpoint(), refused.completion()).has_value());
    ASSERT_EQ(refused.received.size(), 1u);
    // A locked keychain gives keychainLocked without storing or sending the call.
    EXPECT_EQ(refused.lastErrorKind(), Kind::keychainLocked);
    EXPECT_EQ(storage.count(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);

    // The session's own calls carry no session, so they go.
    TestAPI sessionCall = endpoint();
    // With session false the call needs no token, so the unreadable access item does not stop it
    // and it goes out with no authtoken header.
    sessionCall.session = false;
    Results sent;
    EXPECT_TRUE(locked.request(sessionCall, sent.completion()).has_value());
    ASSERT_TRUE(sent.waitForCount(1));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(server.requests("GET", "/v1/test").at(0).header("authtoken").isEmpty());
}

TEST_F(NetworkManagerTest, StubbedEndpointsAnswerFromSampleDataWithoutTheNetwork)
{
    TestAPI api = endpoint();
    api.stub = true;
    api.sample = "sample";
    Results results;

    manager().request(api, results.completion());
    // The stub answers on the fixture's scheduler after 400 ms: nothing at 399 ms, the result at
    // 400 ms.
    scheduler.advance(399ms);
    EXPECT_TRUE(results.received.empty());
    scheduler.advance(1ms);

    ASSERT_EQ(results.received.size(), 1u);
    const auto* success = results.last().successValue();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->data->data, "sample");
    // A stubbed success has no headers, since no HTTP exchange took place.
    EXPECT_FALSE(success->headers.has_value());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetworkManagerTest, EveryRequestCarriesTheCurrentTimeZoneAndTheCurrentToken)
{
    server.respond("GET", "/v1/test", ScriptedReply::withStatus(200));
    Results results;

    manager().request(endpoint(), results.completion());
    // Saved after the first request was made, yet that request carries no token, and the second
    // carries this one though a newer token is saved before the three are answered: the token is
    // read when request is called.
    tokens.save({ "first+token/=" }, Token::access);
    manager().request(endpoint(), results.completion());
    tokens.save({ "second" }, Token::access);
    // Only the last request takes the new zone; the first two keep Europe/Moscow, the fixture
    // clock's zone.
    clock.setTimeZone(QTimeZone("Asia/Tokyo"));
    manager().request(endpoint(), results.completion());
    ASSERT_TRUE(results.waitForCount(3));

    // The three requests travel on parallel connections, so they may arrive in any order.
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& request : server.requests()) {
        const std::string token = request.hasHeader("authtoken") ? request.header("authtoken").toStdString() : "(none)";
        seen.emplace_back(token, request.header("Timezone").toStdString());
    }
    // Sorting by token gives a fixed order, with "(none)" first because '(' sorts before letters.
    std::sort(seen.begin(), seen.end());
    using Seen = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(seen, (Seen { { "(none)", "Europe/Moscow" }, { "first+token/=", "Europe/Moscow" }, { "second", "Asia/Tokyo" } }));
}

TEST_F(NetworkManagerTest, TheTokenGoesOnlyToTheServicesOrigin)
{
    server.respond("GET", "/v1/test", ScriptedReply::withStatus(200));
    tokens.save({ "secret" }, Token::access);
    auto config = configuration();
    // With the service at its built-in address, the server here is a foreign origin for this
    // manager.
    config.baseUrl.reset(); // the service stays at its built-in address
    NetworkManager manager(tokens, status, storage, config);
    TestAPI foreign = endpoint();
    foreign.base = server.baseUrl();
    Results results;

    manager.request(foreign, results.completion());

    ASSERT_TRUE(results.waitForCount(1));
    ASSERT_EQ(server.requestCount(), 1u);
    // The token stays off a foreign origin, while the Timezone header still goes.
    EXPECT_FALSE(server.requests()[0].hasHeader("authtoken"));
    EXPECT_TRUE(server.requests()[0].hasHeader("Timezone"));
}

TEST_F(NetworkManagerTest, SessionCallsSendExactFormBodiesWithoutTheToken)
{
    tokens.save({ "secret" }, Token::access);
    for (const char* path : { "/v1/auth/register", "/v1/auth/restore", "/v1/auth/refresh" })
        server.respond("POST", path, ScriptedReply::withStatus(403));
    Results results;

    // The server answers each of the three auth calls with 403.
    manager().request(AuthAPI::register_({ "DEVICE-1", "ios" }), results.completion());
    manager().request(AuthAPI::restore({ "uid+1", "DEVICE-1" }), results.completion());
    manager().request(AuthAPI::refreshToken({ "r+f/t=" }), results.completion());
    ASSERT_TRUE(results.waitForCount(3));

    const auto registration = server.requests("POST", "/v1/auth/register");
    const auto restore = server.requests("POST", "/v1/auth/restore");
    const auto refresh = server.requests("POST", "/v1/auth/refresh");
    ASSERT_EQ(registration.size() + restore.size() + refresh.size(), 3u);
    // Form members are percent-encoded, '+' as %2B, '/' as %2F and '=' as %3D; the restore body
    // puts deviceId before uid although restore receives uid first.
    EXPECT_EQ(registration[0].body, "deviceId=DEVICE-1&platform=ios");
    EXPECT_EQ(restore[0].body, "deviceId=DEVICE-1&uid=uid%2B1");
    EXPECT_EQ(refresh[0].body, "refreshToken=r%2Bf%2Ft%3D");
    for (const auto& request : { registration[0], restore[0], refresh[0] }) {
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        EXPECT_FALSE(request.hasHeader("authtoken"));
        EXPECT_EQ(request.header("Timezone"), "Europe/Moscow");
    }

    // Only restore and refresh declare 403: theirs is the session's own error.
    int custom = 0;
    for (const NetworkResult& result : results.received) {
        ASSERT_NE(result.error(), nullptr);
        // register declares no 403, so its answer falls to the general table as somethingWasWrong.
        if (result.error()->kind() != Kind::customRequestError) {
            EXPECT_EQ(result.error()->kind(), Kind::somethingWasWrong);
            continue;
        }
        ++custom;
        const auto* own = dynamic_cast<const AuthAPI::Error*>(result.error()->customError().get());
        ASSERT_NE(own, nullptr);
        // The 403 of restore and refresh becomes an AuthAPI::Error with userNotFound, reached
        // through customError.
        EXPECT_EQ(own->value(), AuthAPI::Error::Case::userNotFound);
    }
    EXPECT_EQ(custom, 2);
}

TEST(AuthAPI, OnlyDeclares403ForRestoreAndRefresh)
{
    const AuthAPI restore = AuthAPI::restore({ "u", "d" });
    EXPECT_EQ(AuthAPI::register_({ "d", "ios" }).customStatusCodes(), QList<int>());
    EXPECT_EQ(restore.customStatusCodes(), QList<int>({ 403 }));
    EXPECT_EQ(AuthAPI::refreshToken({ "r" }).customStatusCodes(), QList<int>({ 403 }));
    // A declared 403 yields AuthAPI's own error type, an undeclared code a NetworkError of kind
    // somethingWasWrong.
    EXPECT_NE(dynamic_cast<const AuthAPI::Error*>(restore.localizedErrorForStatusCode(403).get()), nullptr);
    const auto other = std::dynamic_pointer_cast<const NetworkError>(restore.localizedErrorForStatusCode(500));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->kind(), Kind::somethingWasWrong);
}

TEST_F(NetworkManagerTest, ACallStaysInTheStoreUntilItEndsAndAResendKeepsOneEntry)
{
    // A standing 401 makes both the first send and the retry fail the same way.
    server.respond("GET", "/v1/test", ScriptedReply::withStatus(401));
    Results first, second;

    manager().request(endpoint(), first.completion());
    ASSERT_TRUE(first.waitForCount(1));
    // The result carries its call, which keeps it in the store after first.received is cleared.
    std::shared_ptr<RetriableRequest> call = first.last().call();
    first.received.clear();
    EXPECT_EQ(storage.count(), 1u);
    ASSERT_TRUE(call->canRetry());

    call->retry(second.completion());
    ASSERT_TRUE(second.waitForCount(1));
    EXPECT_EQ(second.last().call(), call);
    // A call can be retried once: after one retry canRetry is false and a further retry returns no
    // handle.
    EXPECT_FALSE(call->canRetry());
    EXPECT_FALSE(call->retry(second.completion()).has_value());
    // The retry reused the stored entry instead of adding a second.
    EXPECT_EQ(storage.count(), 1u);

    second.received.clear();
    call.reset();
    // With the results and the local pointer gone, nothing holds the call and it leaves the store.
    EXPECT_EQ(storage.count(), 0u);
    EXPECT_EQ(server.requestCount(), 2u);
}
