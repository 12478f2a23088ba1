/*
 * Drives the users, reports and files services through their success and failure paths against the
 * loopback server. A parameterized suite runs one set of expectations over every operation:
 * success, an undecodable answer, a failure with no handler, a service released mid-call, offline,
 * and a 401 renewed by refresh. Fixed tests cover overlapping renewals, 409 handling, report
 * answers with success false, the order users are stored in, and how a profile update changes the
 * stored identity used for session restore. For the renewal cases, each call gets a real failure
 * handler over the fixture's shared token store, identity and session renewal.
 */
#include "AccountsFixture.h"

#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIService.h"
#include "Network/SessionRenewal.h"
#include "Network/ViewAlertAction.h"

#include "support/FakeScreen.h"

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

namespace {

using Handler = std::shared_ptr<APIFailureHandable>;

/// One operation of the three services, with the route it goes to and an answer it decodes.
struct Operation {
    // Serves as the instance suffix and as the key that operation() looks up.
    const char* name;
    QByteArray method;
    QString path;
    // An answer that decodes into the record the operation's completion takes.
    QByteArray answer;
    // Starts the operation with the given failure handler, a counting completion and a handler
    // completion that records what reaches it.
    std::function<void(Services&, Handler, Outcome&)> start;
};

void PrintTo(const Operation& op, std::ostream* os)
{
    *os << op.name;
}

std::vector<Operation> operations()
{
    return {
        { "updateProfile", "PUT", "/v1/auth/user", userJson(42, "neo"),
          [](Services& s, Handler h, Outcome& o) {
              s.users->updateProfile({ .uid = "neo" }, h, o.completion<APIUser>(), o.handlerCompletion());
          } },
        { "getCurrentUserProfile", "GET", "/v1/auth/user", userJson(42, "neo"),
          [](Services& s, Handler h, Outcome& o) {
              s.users->getCurrentUserProfile(h, o.completion<APIUser>(), o.handlerCompletion());
          } },
        { "getProfileById", "GET", "/v1/auth/user/7", userJson(7, "trinity"),
          [](Services& s, Handler h, Outcome& o) {
              s.users->getProfileById({ .userId = 7 }, h, o.completion<APIUser>(), o.handlerCompletion());
          } },
        { "getUsers", "POST", "/v1/auth/users", "{\"users\":[" + userJson(7, "trinity") + "]}",
          [](Services& s, Handler h, Outcome& o) {
              s.users->getUsers({ .uid = "tri" }, h, o.completion<APIUsers>(), o.handlerCompletion());
          } },
        { "reportTopic", "POST", "/v1/reports/chats", R"({"success":true})",
          [](Services& s, Handler h, Outcome& o) {
              s.reports->reportTopic({ .chatId = 1 }, h, o.completion<APIReports>(), o.handlerCompletion());
          } },
        { "reportMessage", "POST", "/v1/reports/messages", R"({"success":true})",
          [](Services& s, Handler h, Outcome& o) {
              s.reports->reportMessage({ .chatId = 1, .messageId = 2 }, h, o.completion<APIReports>(),
                                       o.handlerCompletion());
          } },
        { "uploadFile", "POST", "/v1/files/upload", R"({"id":5})",
          [](Services& s, Handler h, Outcome& o) {
              s.files->uploadFile({ .file = "photo" }, h, o.completion<APIFile>(), o.handlerCompletion());
          } },
    };
}

const Operation& operation(const char* name)
{
    // Built once on first use, so returned references stay valid for the rest of the run; the name
    // passed must be one in the list.
    static const std::vector<Operation> all = operations();
    return *std::find_if(all.begin(), all.end(), [&](const Operation& op) { return qstrcmp(op.name, name) == 0; });
}

QByteArray tokensJson(const QString& access, const QString& refresh)
{
    // The refresh endpoint's answer, carrying the renewed token pair.
    return QStringLiteral(R"({"accessToken":"%1","refreshToken":"%2"})").arg(access, refresh).toUtf8();
}

QByteArray accountHolderJson(qint64 id, const QString& uid)
{
    // The restore endpoint's answer: the user plus a token pair whose access token is restored,
    // which is the value the resent call is later expected to carry.
    return "{\"user\":" + userJson(id, uid) + R"(,"tokens":{"accessToken":"restored","refreshToken":"r"}})";
}

class AccountsServiceTest : public AccountsFixture {
protected:
    /// A failure handler as screens build it, renewing the session through the loopback server.
    std::shared_ptr<APIFailureHandler> screenFailureHandler()
    {
        // A real auth service over the same manager, token store, identity and account holder, so
        // a renewal it performs changes what later requests send; closing the library only counts
        // into closes.
        auto auth = std::make_shared<AuthAPIService>(
            std::make_shared<RecordingUsers>(), storageService,
            AuthAPIService::Environment { .networkManager = &manager(),
                                          .tokens = &tokens,
                                          .identity = &identity,
                                          .accountHolder = &accountHolder,
                                          .closeLibrary = [this] { ++closes; } });
        // Records the kind of each error the screen action is asked to show, so a test can assert
        // that nothing reached the user.
        auto action = std::make_shared<ViewAlertAction>(screen,
                                                        [this](const NetworkError& e) { shown.push_back(e.kind()); });
        // Every handler built here is given the fixture's one renewal, so handlers made for
        // separate calls share the same session-renewal state.
        return std::make_shared<APIFailureHandler>(screen, action, auth, tokens, identity, renewal);
    }

    /// Waits until every call has ended and nothing holds one any more.
    bool settled() { return waitUntil([&] { return storage.count() == 0; }); }

    SessionRenewal renewal;
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::vector<Kind> shown;
    int closes = 0;
};

class ServicePatternTest : public AccountsServiceTest, public ::testing::WithParamInterface<Operation> {
protected:
    const Operation& op() const { return GetParam(); }
    void start(Handler handler, Outcome& outcome) { op().start(services, std::move(handler), outcome); }
};

} // namespace

TEST_P(ServicePatternTest, SuccessCallsOnlyTheCompletion)
{
    server.respond(op().method, op().path, ScriptedReply::json(op().answer));
    auto handler = std::make_shared<RecordingFailureHandler>();
    Outcome outcome;

    start(handler, outcome);

    // Also waiting for settled means a late second completion or handler call would still be
    // counted before the checks.
    ASSERT_TRUE(waitUntil([&] { return outcome.completions > 0; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.handlerCompletions.empty());
    EXPECT_TRUE(handler->errors.empty());
}

TEST_P(ServicePatternTest, AnUndecodableAnswerReachesTheHandlerWithARetryThatSendsNothing)
{
    // An empty object lacks the fields the answer types need, so decoding fails.
    server.respond(op().method, op().path, ScriptedReply::json("{}"));
    auto handler = std::make_shared<RecordingFailureHandler>();
    Outcome outcome;

    start(handler, outcome);

    ASSERT_TRUE(waitUntil([&] { return !handler->errors.empty(); }));
    // The decoding failure arrives as badResponseFormat with no retry handler attached.
    EXPECT_EQ(handler->errors, std::vector { NetworkError::badResponseFormat() });
    EXPECT_FALSE(handler->withRetry[0]);
    // The handler completion passes back the very handler the call was given.
    EXPECT_EQ(outcome.handlerCompletions, std::vector<Handler> { handler });
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_TRUE(written->users.empty());
}

TEST_P(ServicePatternTest, AFailureWithoutAHandlerCallsNothing)
{
    // A server error and an undecodable answer are each tried with a null handler; each is
    // enqueued, so it answers one request.
    for (const ScriptedReply& answer : { ScriptedReply::withStatus(500), ScriptedReply::json("{}") }) {
        server.enqueue(op().method, op().path, answer);
        Outcome outcome;

        start(nullptr, outcome);

        // Checking only after every call has ended makes sure a late callback would be counted.
        ASSERT_TRUE(settled());
        EXPECT_EQ(outcome.completions, 0);
        EXPECT_TRUE(outcome.handlerCompletions.empty());
    }
    // Two requests show that both calls were actually sent and then failed without any callback.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_P(ServicePatternTest, AReleasedServiceCallsNothing)
{
    // The 100 ms delay leaves time to release the services while the answer is still pending.
    server.respond(op().method, op().path, ScriptedReply::json(op().answer).after(std::chrono::milliseconds(100)));
    auto handler = std::make_shared<RecordingFailureHandler>();
    Outcome outcome;

    start(handler, outcome);
    // Waits until the request reached the server, so the release happens mid-call rather than
    // before sending.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    // Destroys the services before the answer arrives; the answer must then reach no completion,
    // handler or store.
    services = {};

    ASSERT_TRUE(settled());
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_TRUE(handler->errors.empty());
    EXPECT_TRUE(written->users.empty());
}

TEST_P(ServicePatternTest, OfflineReachesTheHandlerBeforeTheCallReturns)
{
    network.setConnected(false);
    auto handler = std::make_shared<RecordingFailureHandler>();
    Outcome outcome;

    start(handler, outcome);

    // Checked right after start, with no waiting: the notConnected failure and the handler
    // completion arrive before start returns, and no call is left in storage.
    EXPECT_EQ(handler->errors, std::vector { NetworkError::notConnected() });
    EXPECT_EQ(outcome.handlerCompletions, std::vector<Handler> { handler });
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(storage.count(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_P(ServicePatternTest, After401AndARefreshTheFailedCallItselfIsSentAgain)
{
    // Both tokens are replaced, so a refresh token exists and the first send carries old-access.
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    // The route answers 401 first and the real answer second, so only the resend gets through.
    server.enqueue(op().method, op().path, ScriptedReply::withStatus(401));
    server.enqueue(op().method, op().path, ScriptedReply::json(op().answer));
    server.respond("POST", "/v1/auth/refresh", ScriptedReply::json(tokensJson("new-access", "new-refresh")));
    Outcome outcome;

    start(screenFailureHandler(), outcome);

    ASSERT_TRUE(waitUntil([&] { return outcome.completions > 0; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(outcome.completions, 1);
    const auto sent = server.requests(op().method, op().path);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("authtoken"), "old-access");
    EXPECT_EQ(sent[1].header("authtoken"), "new-access");
    // The resend repeats the target, the body and every part's bytes; only the token differs,
    // new-access instead of old-access.
    EXPECT_EQ(sent[1].target, sent[0].target);
    EXPECT_EQ(sent[1].body, sent[0].body);
    ASSERT_EQ(sent[1].parts.size(), sent[0].parts.size());
    for (qsizetype i = 0; i < sent[0].parts.size(); ++i)
        EXPECT_EQ(sent[1].parts[i].content, sent[0].parts[i].content);
    // A successful renewal shows nothing and does not close the library.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Accounts, ServicePatternTest, ::testing::ValuesIn(operations()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both reports are refused with 401 while the one refresh is delayed; each must be resent with its
// own body and the new token, and each completion must get its own answer.
TEST_F(AccountsServiceTest, TwoOverlappingReportsRefusedWith401AreEachSentAgainAsThemselves)
{
    tokens.save({ "old-access" }, Token::access);
    tokens.save({ "old-refresh" }, Token::refresh);
    // The refresh takes long enough for the second 401 to arrive while it runs.
    server.respond("POST", "/v1/auth/refresh",
                   ScriptedReply::json(tokensJson("new-access", "new-refresh")).after(std::chrono::milliseconds(200)));
    server.enqueue("POST", "/v1/reports/chats", ScriptedReply::withStatus(401));
    server.enqueue("POST", "/v1/reports/chats", ScriptedReply::json(R"({"success":true})"));
    server.enqueue("POST", "/v1/reports/messages", ScriptedReply::withStatus(401));
    // The message route answers success false on the resend, so answers swapped between the two
    // calls would show in topicAnswers and messageAnswers.
    server.enqueue("POST", "/v1/reports/messages", ScriptedReply::json(R"({"success":false})"));
    std::vector<bool> topicAnswers;
    std::vector<bool> messageAnswers;

    // Each call gets its own handler, but both handlers share the fixture's renewal.
    services.reports->reportTopic({ .chatId = 1 }, screenFailureHandler(),
                                  [&](const APIReports& r) { topicAnswers.push_back(r.success); });
    services.reports->reportMessage({ .chatId = 1, .messageId = 2 }, screenFailureHandler(),
                                    [&](const APIReports& r) { messageAnswers.push_back(r.success); });

    ASSERT_TRUE(waitUntil([&] { return !topicAnswers.empty() && !messageAnswers.empty(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(topicAnswers, std::vector { true });
    EXPECT_EQ(messageAnswers, std::vector { false });
    const auto topics = server.requests("POST", "/v1/reports/chats");
    const auto messages = server.requests("POST", "/v1/reports/messages");
    ASSERT_EQ(topics.size(), 2u);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(topics[1].body, topics[0].body);
    EXPECT_EQ(messages[1].body, messages[0].body);
    EXPECT_EQ(topics[1].header("authtoken"), "new-access");
    EXPECT_EQ(messages[1].header("authtoken"), "new-access");
    EXPECT_TRUE(shown.empty());
}

TEST_F(AccountsServiceTest, ATakenNicknameReachesTheHandlerWithItsOwnTextAndNothingIsStored)
{
    // With a stored uid and a matching account holder id, an accepted update would change the
    // identity, so an unchanged identity afterwards shows the 409 stored nothing.
    identity.save({ "old-nick" }, UserDeviceData::uid);
    accountHolder.id = 42;
    // A 409 on the profile update is expected as customRequestError, with the taken-nickname text
    // shown in an alert.
    server.respond("PUT", "/v1/auth/user", ScriptedReply::withStatus(409));
    Outcome outcome;

    services.users->updateProfile({ .uid = "taken" }, screenFailureHandler(), outcome.completion<APIUser>());

    // Waits on the alert, since the call never completes.
    ASSERT_TRUE(waitUntil([&] { return !screen->alerts.empty(); }));
    EXPECT_EQ(shown, std::vector { Kind::customRequestError });
    EXPECT_EQ(screen->alerts[0].message, "This nickname is already taken");
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_TRUE(written->users.empty());
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "old-nick" });
}

// A 409 on any other user call is expected as the generic somethingWasWrong, not the nickname
// error.
TEST_F(AccountsServiceTest, A409ToTheOtherUserCallsIsAGeneralFailure)
{
    for (const char* name : { "getCurrentUserProfile", "getProfileById", "getUsers" }) {
        const Operation& op = operation(name);
        // The three routes differ, so respond sets one answer per route across the iterations.
        server.respond(op.method, op.path, ScriptedReply::withStatus(409));
        auto handler = std::make_shared<RecordingFailureHandler>();
        Outcome outcome;

        op.start(services, handler, outcome);

        ASSERT_TRUE(waitUntil([&] { return !handler->errors.empty(); })) << name;
        EXPECT_EQ(handler->errors[0], NetworkError::somethingWasWrong()) << name;
    }
}

// success false is a decoded answer, not a failure: both completions run and the handler sees
// nothing.
TEST_F(AccountsServiceTest, AReportRefusedBySuccessFalseStillReachesTheCompletion)
{
    server.respond("POST", "/v1/reports/chats", ScriptedReply::json(R"({"success":false})"));
    server.respond("POST", "/v1/reports/messages", ScriptedReply::json(R"({"success":false})"));
    auto handler = std::make_shared<RecordingFailureHandler>();
    std::vector<bool> answers;

    services.reports->reportTopic({ .chatId = 1 }, handler, [&](const APIReports& r) { answers.push_back(r.success); });
    services.reports->reportMessage({ .chatId = 1, .messageId = 2 }, handler,
                                    [&](const APIReports& r) { answers.push_back(r.success); });

    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector { false, false }));
    EXPECT_TRUE(handler->errors.empty());
}

TEST_F(AccountsServiceTest, UsersAreStoredInOrderBeforeTheCompletion)
{
    struct Case {
        const char* name;
        QByteArray answer;
        std::vector<qint64> stored;
    };
    // Ids 3 then 1 must be stored as 3 then 1, in answer order; an empty list stores nothing yet
    // still completes.
    const std::vector<Case> cases {
        { "two users", "{\"users\":[" + userJson(3, "b") + "," + userJson(1, "a") + "]}", { 3, 1 } },
        { "no users", R"({"users":[]})", {} },
    };
    for (const Case& c : cases) {
        // The recorder is shared across cases, so it is cleared before each one.
        written->users.clear();
        server.enqueue("POST", "/v1/auth/users", ScriptedReply::json(c.answer));
        std::optional<std::vector<qint64>> storedAtCompletion;
        // -1 marks a completion that never ran, distinct from a delivered empty list.
        qsizetype delivered = -1;

        // Snapshots what was stored at the moment the completion runs, which shows storing happens
        // first.
        services.users->getUsers({ .uid = "x" }, [&](const APIUsers& list) {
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

TEST_F(AccountsServiceTest, AProfileUpdateKeepsTheRestoreIdentityOfTheAccountHolderOnly)
{
    struct Case {
        const char* name;
        std::optional<qint64> accountHolder;
        QString uidAfterwards;
    };
    // Only when the account holder id equals the returned user's id 42 does new-nick replace the
    // stored uid; a holder id of 7, or none recorded, leaves old-nick.
    const std::vector<Case> cases {
        { "the account holder", 42, "new-nick" },
        { "another user", 7, "old-nick" },
        { "no account holder recorded", std::nullopt, "old-nick" },
    };
    for (const Case& c : cases) {
        // The identity is reset in each case, so an earlier case's update does not carry over.
        identity.save({ "old-nick" }, UserDeviceData::uid);
        accountHolder.id = c.accountHolder;
        server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
        std::optional<UserDeviceModel> uidAtCompletion;

        services.users->updateProfile({ .uid = "new-nick" }, [&](const APIUser& user) {
            // The user stored last is the one delivered, so storing precedes the completion.
            EXPECT_EQ(written->users.back(), user);
            uidAtCompletion = identity.load(UserDeviceData::uid);
        });

        ASSERT_TRUE(waitUntil([&] { return uidAtCompletion.has_value(); })) << c.name;
        EXPECT_EQ(uidAtCompletion->value, c.uidAfterwards) << c.name;
    }
}

TEST_F(AccountsServiceTest, AfterANicknameChangeALostSessionIsRestoredWithTheNewNickname)
{
    identity.save({ "old-nick" }, UserDeviceData::uid);
    // The device id the restore request must carry alongside the uid.
    identity.save({ "DEVICE" }, UserDeviceData::deviceId);
    accountHolder.id = 42;
    server.enqueue("PUT", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
    // The profile call gets 401 first, then succeeds once the session is restored.
    server.enqueue("GET", "/v1/auth/user", ScriptedReply::withStatus(401));
    server.enqueue("GET", "/v1/auth/user", ScriptedReply::json(userJson(42, "new-nick")));
    server.respond("POST", "/v1/auth/restore", ScriptedReply::json(accountHolderJson(42, "new-nick")));
    Outcome update;
    Outcome profile;

    services.users->updateProfile({ .uid = "new-nick" }, update.completion<APIUser>());
    // The update must finish, saving the new uid, before the call that triggers the restore
    // starts.
    ASSERT_TRUE(waitUntil([&] { return update.completions == 1; }));
    // No refresh token: the next 401 restores the session from the stored identity.
    services.users->getCurrentUserProfile(screenFailureHandler(), profile.completion<APIUser>());

    ASSERT_TRUE(waitUntil([&] { return profile.completions == 1; }));
    const auto restores = server.requests("POST", "/v1/auth/restore");
    ASSERT_EQ(restores.size(), 1u);
    // The restore form carries deviceId then uid, and the uid is the updated new-nick.
    EXPECT_EQ(restores[0].formFields(),
              (QList<QPair<QString, QString>> { { "deviceId", "DEVICE" }, { "uid", "new-nick" } }));
    // The resent profile call carries the access token from the restore answer.
    EXPECT_EQ(server.requests("GET", "/v1/auth/user")[1].header("authtoken"), "restored");
    // Restoring the session does not close the library.
    EXPECT_EQ(closes, 0);
}
