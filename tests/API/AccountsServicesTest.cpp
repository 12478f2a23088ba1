/*
 * Checks how the users service handles profile updates, user lists and nickname changes against a
 * loopback server, and how those changes reach the stored users, the saved identity, the keychain
 * and session restore. The fixture builds a failure handler the way screens build one. That
 * handler uses an auth service wired to the fixture's tokens, identity, account holder and network
 * manager, and an alert action that records the kind of each error it shows. Each test scripts
 * server replies, calls `services.users`, waits for a completion, an alert or a count, and then
 * checks what was written, saved and kept.
 */
#include "ServiceCalls.h"

#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIService.h"
#include "Network/SessionRenewal.h"
#include "Network/ViewAlertAction.h"

#include "support/FakeScreen.h"

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

namespace {

// Builds a restore answer: the user from `userJson` plus a token pair whose access token is
// "restored". The restore test then expects the retried profile read to carry that token.
QByteArray restoredHolderJson(qint64 id, const QString& uid)
{
    return "{\"user\":" + userJson(id, uid) + R"(,"tokens":{"accessToken":"restored","refreshToken":"r"}})";
}

class AccountsServiceTest : public ServicesFixture {
protected:
    /// A failure handler as screens build it, renewing the session through the loopback server.
    std::shared_ptr<APIFailureHandler> screenFailureHandler()
    {
        // The auth service shares the fixture's tokens, identity and account holder, so a session
        // it restores is seen by the requests that follow. `closeLibrary` only counts calls, so a
        // test can assert that a restore did not close anything.
        auto auth = std::make_shared<AuthAPIService>(
            std::make_shared<RecordingUsers>(), storageService,
            AuthAPIService::Environment { .networkManager = &manager(),
                                          .tokens = &tokens,
                                          .identity = &identity,
                                          .accountHolder = &accountHolder,
                                          .closeLibrary = [this] { ++closes; } });
        // Records the kind of each error the action is asked to show. Tests compare the whole
        // vector, so a repeated or extra alert makes the check fail.
        auto action = std::make_shared<ViewAlertAction>(screen,
                                                        [this](const NetworkError& e) { shown.push_back(e.kind()); });
        // Each call builds a new handler, but every handler shares the fixture's screen, tokens,
        // identity and the single `renewal`.
        return std::make_shared<APIFailureHandler>(screen, action, auth, tokens, identity, renewal);
    }

    // A single renewal object shared by every handler that `screenFailureHandler` builds within
    // one test.
    SessionRenewal renewal;
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::vector<Kind> shown;
    // Counts `closeLibrary` calls. A session that is restored successfully must leave this at
    // zero.
    int closes = 0;
};

} // namespace

// A 409 on the profile write must reach the handler as a custom request error with its own
// message. The completion must not run, no user may be stored, and the saved nickname must stay as
// it was.
TEST_F(AccountsServiceTest, ATakenNicknameReachesTheHandlerWithItsOwnTextAndNothingIsStored)
{
    identity.save({ "old-nick" }, UserDeviceData::uid);
    accountHolder.id = 42;
    server.respond("PUT", "/v1/auth/user", ScriptedReply::withStatus(409));
    int completions = 0;

    services.users.updateProfile({ .uid = "taken" }, screenFailureHandler(), [&](const APIUser&) { ++completions; });

    // The wait is on an alert, not on a completion, because on this path the completion must never
    // run.
    ASSERT_TRUE(waitUntil([&] { return !screen->alerts.empty(); }));
    EXPECT_EQ(shown, std::vector { Kind::customRequestError });
    EXPECT_EQ(screen->alerts[0].message, "This nickname is already taken");
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(written->users.empty());
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "old-nick" });
}

// The completion takes a snapshot of the stored users when it runs. An equal snapshot therefore
// proves the users were stored before the completion, in the order the server sent them: 3 then 1,
// not sorted.
TEST_F(AccountsServiceTest, UsersAreStoredInOrderBeforeTheCompletion)
{
    struct Case {
        const char* name;
        QByteArray answer;
        std::vector<qint64> stored;
    };
    const std::vector<Case> cases {
        { "two users", "{\"users\":[" + userJson(3, "b") + "," + userJson(1, "a") + "]}", { 3, 1 } },
        { "no users", R"({"users":[]})", {} },
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a snapshot holds only the users from this case's answer.
        written->users.clear();
        server.enqueue("POST", "/v1/auth/users", ScriptedReply::json(c.answer));
        std::optional<std::vector<qint64>> storedAtCompletion;
        // Starts at -1 so that a completion given zero users ("no users") can be told apart from
        // one that never set the count.
        qsizetype delivered = -1;

        services.users.getUsers({ .uid = "x" }, [&](const APIUsers& list) {
            delivered = list.users.size();
            storedAtCompletion.emplace();
            for (const APIUser& user : written->users)
                storedAtCompletion->push_back(user.id);
        });

        ASSERT_TRUE(waitUntil([&] { return storedAtCompletion.has_value(); })) << c.name;
        EXPECT_EQ(*storedAtCompletion, c.stored) << c.name;
        EXPECT_EQ(delivered, qsizetype(c.stored.size())) << c.name;
    }
}

// The saved nickname follows a profile update only when the recorded account holder id matches the
// returned user's id of 42. Another holder (7) or no holder leaves "old-nick" in place.
TEST_F(AccountsServiceTest, AProfileUpdateKeepsTheRestoreIdentityOfTheAccountHolderOnly)
{
    struct Case {
        const char* name;
        std::optional<qint64> accountHolder;
        QString uidAfterwards;
    };
    const std::vector<Case> cases {
        { "the account holder", 42, "new-nick" },
        { "another user", 7, "old-nick" },
        { "no account holder recorded", std::nullopt, "old-nick" },
    };
    for (const Case& c : cases) {
        identity.save({ "old-nick" }, UserDeviceData::uid);
        accountHolder.id = c.accountHolder;
        server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
        std::optional<UserDeviceModel> uidAtCompletion;

        services.users.updateProfile({ .uid = "new-nick" }, [&](const APIUser& user) {
            // Run inside the completion, these checks require the user to be stored and the
            // identity updated before the completion fires.
            EXPECT_EQ(written->users.back(), user);
            if (const auto uid = identity.load(UserDeviceData::uid))
                uidAtCompletion = *uid;
        });

        ASSERT_TRUE(waitUntil([&] { return uidAtCompletion.has_value(); })) << c.name;
        EXPECT_EQ(uidAtCompletion->value, c.uidAfterwards) << c.name;
    }
}

// After the nickname changes to "new-nick", a 401 with no refresh token makes the handler restore
// the session. The restore must send the new nickname, and the retried read must use the restored
// token.
TEST_F(AccountsServiceTest, AfterANicknameChangeALostSessionIsRestoredWithTheNewNickname)
{
    identity.save({ "old-nick" }, UserDeviceData::uid);
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    accountHolder.id = 42;
    server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
    // The first profile read fails with 401. The second, sent after the restore, succeeds.
    server.enqueue("GET", "/v1/auth/user", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
    server.respond("POST", "/v1/auth/restore", ScriptedReply::json(restoredHolderJson(42, "new-nick")));
    int updates = 0;
    int profiles = 0;

    services.users.updateProfile({ .uid = "new-nick" }, [&](const APIUser&) { ++updates; });
    ASSERT_TRUE(waitUntil([&] { return updates == 1; }));
    // No refresh token: the next 401 restores the session from the stored identity.
    services.users.getCurrentUserProfile(screenFailureHandler(), [&](const APIUser&) { ++profiles; });

    ASSERT_TRUE(waitUntil([&] { return profiles == 1; }));
    const auto restores = server.requests("POST", "/v1/auth/restore");
    ASSERT_EQ(restores.size(), 1u);
    // The restore form carries the saved device id and the nickname written by the earlier update.
    EXPECT_EQ(restores[0].formFields(),
              (QList<QPair<QString, QString>> { { "deviceId", "DEVICE" }, { "uid", "new-nick" } }));
    // The second recorded read is the retry, and its header shows the access token from
    // `restoredHolderJson`.
    EXPECT_EQ(server.requests("GET", "/v1/auth/user")[1].header("authtoken"), "restored");
    EXPECT_EQ(closes, 0);
}

// For each case, the keychain refuses the "uid" item with a given status. The update still stores
// the user and updates the in-memory identity, but the person sees the matching error kind and the
// completion does not run. The keychain takes the new value only after a later unlock succeeds.
TEST_F(AccountsServiceTest, ANicknameChangeTheKeychainRefusesIsReportedAndThisRunGoesOnWithTheNewIdUntilTheKeychainTakesIt)
{
    struct Case {
        const char* name;
        /// What the keychain does with the user id.
        int failing;
        qint32 status;
        Kind shownAs;
    };
    const std::vector<Case> cases {
        { "a write refused", ScriptedKeychainBackend::writes, KeychainStatus::ioError, Kind::somethingWasWrong },
        { "a locked keyring", ScriptedKeychainBackend::everything, KeychainStatus::interactionNotAllowed,
          Kind::keychainLocked },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears failures left by the previous case before the starting state is seeded.
        keychain->heal();
        identity.save({ "old-nick" }, UserDeviceData::uid);
        // Seeds the keychain with the old value so that later checks can show the new one never
        // landed there.
        keychain->items.write("uid", KeyChain::encodeValue("old-nick"));
        accountHolder.id = 42;
        shown.clear();
        // Makes only operations on the "uid" item fail with this case's status. A write-only
        // failure and a total failure map to different shown kinds.
        keychain->fail(c.status, c.failing, { "uid" });
        server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
        int completions = 0;

        services.users.updateProfile({ .uid = "new-nick" }, screenFailureHandler(), [&](const APIUser&) { ++completions; });

        // The service changed it: the user is stored, and the person hears the id was not kept.
        ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }));
        EXPECT_EQ(shown, std::vector { c.shownAs });
        EXPECT_EQ(completions, 0);
        ASSERT_FALSE(written->users.empty());
        EXPECT_EQ(written->users.back().uid, "new-nick");
        // The refused write left the keychain unchanged.
        EXPECT_EQ(keychain->stored("uid"), KeyChain::encodeValue("old-nick"));

        // This run goes on with the id the service knows, whatever an answer sent before the
        // change still carries.
        EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "new-nick" });
        // The answer still carries "old-nick", yet the saved identity must stay "new-nick" for
        // this run.
        server.enqueue("GET", "/v1/auth/user", ScriptedReply::json(userJson(42, "old-nick")));
        int profiles = 0;
        services.users.getCurrentUserProfile(screenFailureHandler(), [&](const APIUser&) { ++profiles; });
        ASSERT_TRUE(waitUntil([&] { return profiles == 1; }));
        EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "new-nick" });
        EXPECT_EQ(keychain->stored("uid"), KeyChain::encodeValue("old-nick"));

        // The keychain takes it once the keyring answers an unlock as open.
        keychain->heal();
        bool answered = false;
        // Once healed, an unlock that reports the keyring as readable writes the value that was
        // held. `holdsKept` false then means nothing is left waiting to be written.
        keyChain.unlock([&](bool readable) { answered = readable; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_EQ(keychain->stored("uid"), KeyChain::encodeValue("new-nick"));
        EXPECT_FALSE(keyChain.holdsKept());
    }
}

// A profile read sent before a nickname change but answered after it must not bring the old
// nickname back into the saved identity.
TEST_F(AccountsServiceTest, AnAnswerOnItsWaySinceBeforeANicknameChangeLeavesTheNewIdStored)
{
    identity.save({ "old-nick" }, UserDeviceData::uid);
    accountHolder.id = 42;
    // The profile read goes first and is answered last, with the nickname it had when it went.
    server.enqueue("GET", "/v1/auth/user", ScriptedReply::json(userJson(42, "old-nick")).heldBack());
    server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
    int answers = 0;
    services.users.getCurrentUserProfile(screenFailureHandler(), [&](const APIUser&) { ++answers; });
    // The update is sent only after the server is holding the read's reply, so the read is known
    // to be in flight first.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    services.users.updateProfile({ .uid = "new-nick" }, screenFailureHandler(), [&](const APIUser&) { ++answers; });
    // The first answer counted is the update's, because the read is still held.
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "new-nick" });

    // Releasing delivers the stale "old-nick" answer. The identity must keep "new-nick".
    server.release();
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "new-nick" });
}
