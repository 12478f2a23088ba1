/*
 * Runs whole session flows through SessionFixture: registering, renewing after a 401 by refresh
 * and then restore, and what each refusal does to the stored tokens, identity, account holder and
 * user store. It also covers a keychain that refuses reads or writes, and answers that arrive
 * after the device changed member. Further tests cover overlapping failures sharing one renewal
 * and services released while their answer is held. Calls go through load or items.load against
 * the scripted server, and shown, loaded, closes and handlerCompletions record what reaches the
 * screen.
 */
#include "SessionTestSupport.h"

#include "Persistance/Models/UsersProvider.h"

#include <QUrlQuery>

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

class SessionFlowTest : public SessionFixture {
protected:
    /// An earlier run changed the nickname, the keychain refused it and the run ended: the
    /// keychain holds the id from before, the store the holder as the service last named them.
    void renamedWhileTheKeychainRefused()
    {
        identity.save({ "uid-before" }, UserDeviceData::uid);
        identity.save({ "DEVICE" }, UserDeviceData::deviceId);
        // Ties the account holder to the stored user below, whose uid differs from the keychain's.
        accountHolder.id = 42;
        APIUser holder;
        holder.id = 42;
        holder.updatedAt = QDateTime::fromMSecsSinceEpoch(1600000000000);
        holder.createdAt = QDateTime::fromMSecsSinceEpoch(1500000000000);
        holder.uid = "uid-now";
        UsersProvider().update(holder, storageService);
    }
};

TEST_F(SessionFlowTest, RegisterStoresTheWholeSession)
{
    server.respond("POST", "/v1/auth/register", ScriptedReply::json(accountHolderJson("access+1", "refresh/1")));
    auto service = authService();
    std::optional<APIAccountHolder> holder;

    // The uid-1 and id 42 checked below come from accountHolderJson's defaults.
    service->register_(RegisterRequest { "DEVICE", "ios" }, [&](const APIAccountHolder& h) { holder = h; });

    ASSERT_TRUE(waitUntil([&] { return holder.has_value(); }));
    // The '+' and '/' in the tokens are stored as sent.
    EXPECT_EQ(tokens.load(Token::access), TokenModel { "access+1" });
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "refresh/1" });
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-1" });
    EXPECT_EQ(accountHolder.id, 42);
    ASSERT_EQ(users->users.size(), 1u);
    // The user store holds exactly the holder's user.
    EXPECT_EQ(users->users[0], holder->user);
}

TEST_F(SessionFlowTest, ARegisterThatDoesNotDecodeReachesTheHandlerWithoutARetry)
{
    server.respond("POST", "/v1/auth/register", ScriptedReply::json(R"({"user":{}})"));
    auto handler = failureHandler();
    auto service = authService();
    int handlerCompletionsSeen = 0;

    service->register_(RegisterRequest { "DEVICE", "ios" }, handler, [](const APIAccountHolder&) { FAIL(); },
                       [&](std::shared_ptr<APIFailureHandable> passed) {
                           // The handler completion receives the very handler passed in.
                           EXPECT_EQ(passed, handler);
                           ++handlerCompletionsSeen;
                       });

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Kind> { Kind::badResponseFormat });
    EXPECT_EQ(handlerCompletionsSeen, 1);
    // A register that fails to decode stores no token.
    EXPECT_FALSE(tokens.load(Token::access).isPresent());
}

TEST_F(SessionFlowTest, RefreshRefusedWith401FallsBackToRestoreAndResendsWithTheNewToken)
{
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    identity.save({ "uid-1" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    // The first items reply is 401; the resend gets the page.
    server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"page one"})"));
    // Refresh answers 401, so the handler falls back to restore with the stored identity.
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::withStatus(401));
    server.respond("POST", "/v1/auth/restore", ScriptedReply::json(accountHolderJson("new-access", "new-refresh")));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(loaded, std::vector<QString> { "page one" });
    const auto requests = itemRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("authtoken"), "old-access");
    EXPECT_EQ(requests[1].header("authtoken"), "new-access");
    EXPECT_EQ(requests[1].target, requests[0].target);
    // The restore body is built from the stored identity.
    EXPECT_EQ(server.requests("POST", "/v1/auth/restore")[0].body, "deviceId=DEVICE&uid=uid-1");
    // The renewed refresh token replaces the old one.
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "new-refresh" });
    EXPECT_EQ(handlerCompletions, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
}

TEST_F(SessionFlowTest, RestoreRefusedWith403ForgetsTheUserAndCloses)
{
    identity.save({ "uid-1" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    // Restore answers 403, with no refresh token stored.
    server.respond("POST", "/v1/auth/restore", ScriptedReply::withStatus(403));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return closes > 0; }));
    EXPECT_EQ(closes, 1);
    // Forgetting the user drops only the uid; the device id stays, and the call is not sent again.
    EXPECT_FALSE(identity.load(UserDeviceData::uid).isPresent());
    EXPECT_EQ(identity.load(UserDeviceData::deviceId), UserDeviceModel { "DEVICE" });
    EXPECT_EQ(itemRequests().size(), 1u);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(SessionFlowTest, ARestoreRefusedForAnOutdatedIdRestoresWithTheHoldersStoredIdAndKeepsIt)
{
    renamedWhileTheKeychainRefused();
    server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"page one"})"));
    // The first restore is refused for the keychain's outdated id; the second, with the store's
    // id, succeeds.
    server.enqueue("POST", "/v1/auth/restore", ScriptedReply::withStatus(403));
    server.enqueue("POST", "/v1/auth/restore", ScriptedReply::json(accountHolderJson("new-access", "new-refresh", "uid-now")));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !loaded.empty(); }));
    const auto restores = server.requests("POST", "/v1/auth/restore");
    ASSERT_EQ(restores.size(), 2u);
    EXPECT_EQ(restores[0].body, "deviceId=DEVICE&uid=uid-before");
    EXPECT_EQ(restores[1].body, "deviceId=DEVICE&uid=uid-now");
    // The store's uid-now replaces the keychain's id.
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-now" });
    EXPECT_EQ(tokens.load(Token::access), TokenModel { "new-access" });
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SessionFlowTest, ARestoreRefusedForTheHoldersStoredIdTooForgetsTheUserAndCloses)
{
    renamedWhileTheKeychainRefused();
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.respond("POST", "/v1/auth/restore", ScriptedReply::withStatus(403));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return closes > 0; }));
    // Each id is tried once, two restores, and then the library closes.
    EXPECT_EQ(server.requests("POST", "/v1/auth/restore").size(), 2u) << "each id once, and no more";
    EXPECT_EQ(closes, 1);
    // With both ids refused the uid is forgotten.
    EXPECT_FALSE(identity.load(UserDeviceData::uid).isPresent());
}

TEST_F(SessionFlowTest, RefreshRefusedWith403ClearsTheTokensKeepsTheUserAndCloses)
{
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    identity.save({ "uid-1" }, UserDeviceData::uid);
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    // Refresh 403 forgets both tokens but keeps the uid, and the call is not sent again.
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::withStatus(403));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return closes > 0; }));
    EXPECT_FALSE(tokens.load(Token::access).isPresent());
    EXPECT_FALSE(tokens.load(Token::refresh).isPresent());
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-1" });
    EXPECT_EQ(itemRequests().size(), 1u);
}

TEST_F(SessionFlowTest, RefreshRefusedWith401WithoutAWholeIdentityClosesAndKeepsEverything)
{
    // Only a refresh token and a uid, no device id, so no restore can be built.
    tokens.save({ "old-refresh" }, Token::refresh);
    identity.save({ "uid-1" }, UserDeviceData::uid);
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::withStatus(401));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return closes > 0; }));
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "old-refresh" });
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-1" });
    // Without a whole identity no restore is tried and nothing is forgotten.
    EXPECT_TRUE(server.requests("POST", "/v1/auth/restore").empty());
}

TEST_F(SessionFlowTest, RefreshRefusedWith401WhileTheIdentityCannotBeReadSaysTheKeyringIsLockedAndKeepsTheLibraryOpen)
{
    // A locked keyring is no missing identity: nothing is closed, forgotten or restored over it.
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    keychain->items.write("uid", KeyChain::encodeValue("uid-1"));
    keychain->items.write("deviceId", KeyChain::encodeValue("DEVICE"));
    // Reads of uid and deviceId fail with notAvailable though both are stored, so the refused
    // refresh cannot fall back to restore.
    keychain->fail(KeychainStatus::notAvailable, ScriptedKeychainBackend::reads, { "uid", "deviceId" });
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::withStatus(401));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    // The stored uid and refresh items stay as written.
    EXPECT_EQ(shown, std::vector<Kind> { Kind::keychainLocked }) << "a locked session has not ended";
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(server.requests("POST", "/v1/auth/restore").empty());
    EXPECT_EQ(keychain->stored("uid"), KeyChain::encodeValue("uid-1"));
    EXPECT_EQ(keychain->stored("refresh"), KeyChain::encodeValue("old-refresh"));
}

TEST_F(SessionFlowTest, ANewMemberTheKeychainDoesNotTakeIsAFailureNotASuccess)
{
    server.respond("POST", "/v1/auth/register", ScriptedReply::json(accountHolderJson("access+1", "refresh/1")));
    // Every write refused, or only the user id's: a member the keychain did not keep whole would
    // be lost at the next start.
    const std::vector<std::pair<qint32, QStringList>> refusals { { KeychainStatus::notAvailable, {} },
                                                                 { KeychainStatus::authFailed, {} },
                                                                 { KeychainStatus::ioError, {} },
                                                                 { KeychainStatus::interactionNotAllowed, { "uid" } } };
    // Each refusal is set before its register; the last refuses only the uid write, with
    // interactionNotAllowed.
    for (const auto& [status, accounts] : refusals) {
        SCOPED_TRACE(std::to_string(status) + " " + accounts.join(',').toStdString());
        keychain->fail(status, ScriptedKeychainBackend::writes, accounts);
        shown.clear();
        auto service = authService();
        service->register_(RegisterRequest { "DEVICE", "ios" }, failureHandler(),
                                 [](const APIAccountHolder&) { FAIL() << "reported as registered"; }, {});
        ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
        // A member not kept whole counts as a failure: somethingWasWrong is shown, with no account
        // holder, no user and no uid left.
        EXPECT_EQ(shown, std::vector<Kind> { Kind::somethingWasWrong });
        EXPECT_FALSE(accountHolder.id.has_value());
        EXPECT_TRUE(users->users.empty());
        EXPECT_FALSE(identity.load(UserDeviceData::uid).isPresent());
        EXPECT_EQ(closes, 0);
    }
}

TEST_F(SessionFlowTest, ARenewedSessionTheKeychainRefusesGoesOnInMemoryAndIsStoredOnceTheKeyringOpens)
{
    struct Renewal {
        const char* name;
        bool viaRestore;
    };
    // Two renewal routes times two refusal statuses give four runs, each starting from a healed
    // keychain.
    for (const Renewal renewal : { Renewal { "refresh", false }, Renewal { "restore", true } }) {
        for (const qint32 status : { KeychainStatus::interactionNotAllowed, KeychainStatus::ioError }) {
            SCOPED_TRACE(std::string(renewal.name) + " " + std::to_string(status));
            keychain->heal();
            tokens.save({ "old-access" }, Token::access);
            identity.save({ "uid-1" }, UserDeviceData::uid);
            identity.save({ "DEVICE" }, UserDeviceData::deviceId);
            if (renewal.viaRestore) {
                // For the restore route any refresh token left by an earlier run is removed, so
                // only restore can renew.
                if (const auto refresh = tokens.load(Token::refresh))
                    tokens.remove(*refresh, Token::refresh);
            } else {
                tokens.save({ "old-refresh" }, Token::refresh);
            }
            // Three items replies: the 401, the resend of load 1, then load 2.
            server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
            server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"page"})"));
            server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"next"})"));
            server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("new-access", "new-refresh")));
            server.respond("POST", "/v1/auth/restore", ScriptedReply::json(accountHolderJson("new-access", "new-refresh")));
            // The keyring locks after the session was read.
            keychain->fail(status, ScriptedKeychainBackend::everything);
            loaded.clear();
            shown.clear();

            load("1");

            // Nothing went wrong for the person: the call goes again with the renewed token.
            ASSERT_TRUE(waitUntil([&] { return !loaded.empty() || !shown.empty(); }));
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(loaded, std::vector<QString> { "page" });
            EXPECT_EQ(itemRequests().back().header("authtoken"), "new-access");
            EXPECT_EQ(closes, 0);
            // The renewed session is kept in memory while the keychain still holds old-access.
            EXPECT_TRUE(keyChain.holdsKept());
            EXPECT_EQ(keychain->stored("access"), KeyChain::encodeValue("old-access"));
            // Later calls of this run carry it too, and a renewal would use the new refresh token.
            load("2");
            ASSERT_TRUE(waitUntil([&] { return loaded.size() == 2; }));
            EXPECT_EQ(itemRequests().back().header("authtoken"), "new-access");
            // The refresh token load returns is the one kept in memory.
            EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "new-refresh" });

            // The keychain takes them once the keyring answers an unlock as open.
            keychain->heal();
            bool opened = false;
            // unlock reports whether the keyring reads; once it does, the kept values are written
            // and the memory hold ends.
            keyChain.unlock([&](bool readable) { opened = readable; });
            ASSERT_TRUE(waitUntil([&] { return opened; }));
            EXPECT_FALSE(keyChain.holdsKept());
            EXPECT_EQ(keychain->stored("access"), KeyChain::encodeValue("new-access"));
            EXPECT_EQ(keychain->stored("refresh"), KeyChain::encodeValue("new-refresh"));
            EXPECT_EQ(keychain->stored("uid"), KeyChain::encodeValue("uid-1"));
            EXPECT_EQ(keychain->stored("deviceId"), KeyChain::encodeValue("DEVICE"));
        }
    }
}

TEST_F(SessionFlowTest, ASessionAnswerForAMemberTheDeviceHasLeftIsDropped)
{
    tokens.save({ "x-access" }, Token::access);
    tokens.save({ "x-refresh" }, Token::refresh);
    identity.save({ "uid-x" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    // Both renewal answers wait at the server until release.
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("x-access-2", "x-refresh-2")).heldBack());
    server.respond("POST", "/v1/auth/restore",
                   ScriptedReply::json(accountHolderJson("x-access-3", "x-refresh-3", "uid-x")).heldBack());
    auto service = authService();
    int answers = 0;
    // Each call lets go of its failure handler once its answer has been dealt with.
    auto refreshHandler = failureHandler();
    auto restoreHandler = failureHandler();
    // Weak pointers show when each call lets go of its handler without keeping it alive.
    const std::vector<std::weak_ptr<APIFailureHandler>> handlers { refreshHandler, restoreHandler };
    service->refreshToken(RefreshTokenRequest { "x-refresh" }, std::move(refreshHandler),
                          [&](const APITokens&) { ++answers; });
    service->restore(RestoreRequest { "uid-x", "DEVICE" }, std::move(restoreHandler),
                     [&](const APIAccountHolder&) { ++answers; }, {});
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 2; }));

    // Meanwhile the device becomes a new member with a session of its own.
    UserDefaults defaults;
    AppCache cache(defaults);
    // forgetMember clears the old member before the new one's session is saved.
    storageService.forgetMember(cache);
    tokens.save({ "y-access" }, Token::access);
    tokens.save({ "y-refresh" }, Token::refresh);
    identity.save({ "uid-y" }, UserDeviceData::uid);
    server.release();
    // Both handlers expire only after their answers were dealt with.
    ASSERT_TRUE(waitUntil([&] { return handlers[0].expired() && handlers[1].expired(); }));

    // Neither answer reaches its completion or the screen, and the new member's session is not
    // overwritten.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tokens.load(Token::access), TokenModel { "y-access" });
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "y-refresh" });
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-y" });
}

TEST_F(SessionFlowTest, OverlappingFailuresShareOneRefreshAndEachGetsItsOwnAnswerOnce)
{
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    // The refresh answer is held, so the second call fails while the renewal is still pending.
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("new-access", "new-refresh")).heldBack());
    server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"first answer"})"));
    server.enqueue("GET", "/v1/items", ScriptedReply::json(R"({"name":"second answer"})"));
    std::vector<QString> secondLoaded;
    int secondHandlerCompletions = 0;

    load("1");
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // The second call goes through the same service, with a handler and a session service of its
    // own as a screen builds them, and fails while the refresh is held back.
    items.load("2", failureHandler(), [&](auto) { ++secondHandlerCompletions; },
               [&](Item item) { secondLoaded.push_back(item.name); });
    // The second handler's completion has run before the refresh is released.
    ASSERT_TRUE(waitUntil([&] { return secondHandlerCompletions == 1; }));
    server.release();

    ASSERT_TRUE(waitUntil([&] { return !loaded.empty() && !secondLoaded.empty(); }));
    ASSERT_TRUE(waitUntil([&] { return storage.count() == 0; }));
    // Both failures share the one refresh request.
    EXPECT_EQ(server.requests("POST", "/v1/auth/refresh").size(), 1u);
    const auto requests = itemRequests();
    ASSERT_EQ(requests.size(), 4u);
    // Each call was sent again as itself, with the renewed token, and got the answer to its own request.
    for (std::size_t i = 2; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].header("authtoken"), "new-access");
    // The first query member carries the item id, showing which call each resend belongs to.
    const QString firstResent = requests[2].query.value(0).second;
    const QString secondResent = requests[3].query.value(0).second;
    // The resends may go out in either order; whichever arrived first got "first answer" from the
    // queue.
    EXPECT_EQ(QStringList({ firstResent, secondResent }), firstResent == "1" ? QStringList({ "1", "2" }) : QStringList({ "2", "1" }));
    EXPECT_EQ(loaded, std::vector<QString> { firstResent == "1" ? "first answer" : "second answer" });
    EXPECT_EQ(secondLoaded, std::vector<QString> { firstResent == "2" ? "first answer" : "second answer" });
    // The first call's completion ran once; the second's is counted apart.
    EXPECT_EQ(handlerCompletions, 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SessionFlowTest, ACallStill401AfterTheRenewalIsShownAsUnauthorized)
{
    tokens.save({ "old-refresh" }, Token::refresh);
    // Only a refresh token is saved; refresh succeeds but items still answers 401.
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("new-access", "new-refresh")));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Kind> { Kind::unauthorized });
    // One refresh and one resend; the second 401 ends the call instead of renewing again.
    EXPECT_EQ(itemRequests().size(), 2u);
    EXPECT_EQ(server.requests("POST", "/v1/auth/refresh").size(), 1u);
    // The store is empty, so the call has ended.
    EXPECT_EQ(storage.count(), 0u);
}

TEST_F(SessionFlowTest, ARestoreRefusedWith401IsShownNotRepeated)
{
    identity.save({ "uid-1" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(401));
    // Restore answers 401, which is shown and not tried again.
    server.respond("POST", "/v1/auth/restore", ScriptedReply::withStatus(401));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Kind> { Kind::unauthorized });
    EXPECT_EQ(server.requests("POST", "/v1/auth/restore").size(), 1u);
    EXPECT_EQ(itemRequests().size(), 1u);
}

TEST_F(SessionFlowTest, AServiceGetsNoResultsOnceItIsGone)
{
    auto service = std::make_unique<ItemsService>(manager());
    // Before anything is loaded, execute gives no handle and never calls back.
    EXPECT_FALSE(service->execute([](NetworkResult) { FAIL(); }).has_value());

    server.respond("GET", "/v1/items", ScriptedReply::json(R"({"name":"late"})").heldBack());
    service->load("1", failureHandler(), {}, [](Item) { FAIL(); });
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // Reset while the answer is held, so the answer arrives for a service that is gone.
    service.reset();
    server.release();

    // The call leaves the store once its answer has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return storage.count() == 0; }));
    // The answer for the gone service is neither delivered nor shown.
    EXPECT_TRUE(shown.empty());
}

TEST_F(SessionFlowTest, AnAnswerThatDoesNotDecodeIsShownAndNotSentAgain)
{
    server.respond("GET", "/v1/items", ScriptedReply::json(R"({"title":"no name"})"));

    load("1");

    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<Kind> { Kind::badResponseFormat });
    // A decoding failure ends the call without a resend and runs the completion once.
    EXPECT_EQ(itemRequests().size(), 1u);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(handlerCompletions, 1);
}
