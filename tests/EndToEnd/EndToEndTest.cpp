#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "API/UsersAPIService.h"
#include "Common/AppConstants.h"
#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIService.h"
#include "Network/SessionRenewal.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "devservice/DevService.h"

#include "support/FakeScreen.h"
#include "support/NetworkTestSupport.h"
#include "support/TestCertificates.h"

#include <atomic>
#include <mutex>

using namespace vimble;
using namespace vimble::test;

namespace {

constexpr qint64 kTokenLifetimeSeconds = 60;
const QString kDeviceId = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

using Handler = std::shared_ptr<APIFailureHandable>;

/// The library as the entry object wires it, over an in-process service on a free port with a
/// clock the test moves: keychain and defaults in memory, the store in memory, one session.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestCertificates::trustTestAuthority();
        devservice::DevServiceOptions options;
        options.certificatePath = TestCertificates::serverCertificatePath();
        options.keyPath = TestCertificates::serverKeyPath();
        options.tokenLifetimeSeconds = kTokenLifetimeSeconds;
        options.seed = true;
        options.clock = [this] { return now_.load(); };
        options.log = [this](const QString& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        service_ = std::make_unique<devservice::DevService>(options);
        QString error;
        ASSERT_TRUE(service_->start(&error)) << error.toStdString();

        manager_ = std::make_unique<NetworkManager>(tokens, status, requests,
                                                    NetworkManager::Configuration { .baseUrl = service_->baseUrl() });
        auth = std::make_shared<AuthAPIService>(users, storage,
                                                AuthAPIService::Environment { .networkManager = manager_.get(),
                                                                              .tokens = &tokens,
                                                                              .identity = &identity,
                                                                              .accountHolder = &cache,
                                                                              .closeLibrary = [this] { ++closes; } });
        topics = std::make_unique<TopicsAPIService>(*manager_);
        messages = std::make_unique<MessagesAPIService>(*manager_);
        replies = std::make_unique<RepliesAPIService>(*manager_);
        profiles = std::make_unique<UsersAPIService>(
            users, storage,
            UsersAPIService::Environment { .networkManager = manager_.get(), .identity = &identity, .accountHolder = &cache });
        reports = std::make_unique<ReportsAPIService>(*manager_);
    }

    void TearDown() override
    {
        // Answers still under way must find no service.
        reports.reset();
        profiles.reset();
        replies.reset();
        messages.reset();
        topics.reset();
        auth.reset();
        manager_.reset();
        service_.reset();
    }

    void expireAccessToken() { now_ += kTokenLifetimeSeconds * 1000 + 1; }

    /// A failure handler of its own per call, as each screen passes one.
    Handler failureHandler()
    {
        auto action = std::make_shared<ViewAlertAction>(screen, [this](const NetworkError& error) {
            shown.push_back(error.kind());
        });
        return std::make_shared<APIFailureHandler>(screen, action, auth, tokens, identity, renewal);
    }

    /// Makes one call and waits for its answer; none when it failed or never came.
    template <class Record>
    std::optional<Record> await(const std::function<void(Handler, std::function<void(const Record&)>)>& send)
    {
        // Shared, so that an answer after a timeout writes nowhere harmful.
        auto answer = std::make_shared<std::optional<Record>>();
        const std::size_t failures = shown.size();
        const int closed = closes;
        send(failureHandler(), [answer](const Record& record) { *answer = record; });
        const bool settled
            = waitUntil([&] { return answer->has_value() || shown.size() > failures || closes > closed; });
        EXPECT_TRUE(settled) << "no answer in time";
        return *answer;
    }

    /// A call's answer described in a line, for tables of calls; none when it failed.
    template <class Record>
    std::optional<QString> ask(const std::function<void(Handler, std::function<void(const Record&)>)>& send,
                               const std::function<QString(const Record&)>& describe)
    {
        const auto answer = await<Record>(send);
        return answer ? std::optional<QString>(describe(*answer)) : std::nullopt;
    }

    /// Registers this device anonymously; the account holder.
    APIAccountHolder registerDevice()
    {
        // The entry object keeps the device id before it registers.
        identity.save(UserDeviceModel { kDeviceId }, UserDeviceData::deviceId);
        auto holder = std::make_shared<std::optional<APIAccountHolder>>();
        auth->register_(RegisterRequest { kDeviceId, AppConstants::operationSystem() }, failureHandler(),
                        [holder](const APIAccountHolder& value) { *holder = value; }, {});
        EXPECT_TRUE(waitUntil([&] { return holder->has_value(); })) << "registration failed";
        return holder->value_or(APIAccountHolder {});
    }

    /// The answered requests matching `prefix` ("POST /v1/auth/refresh"), with their status.
    QStringList logged(const QString& prefix)
    {
        std::lock_guard lock(logMutex_);
        QStringList lines;
        for (const QString& line : log_) {
            if (line.startsWith(prefix + QLatin1Char(' ')))
                lines.push_back(line.mid(prefix.size() + 1));
        }
        return lines;
    }

    /// The stored user, once every queued write is done.
    std::optional<User> storedUser(qint64 id)
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        return DataProvider<User>().get(storage, User::Predicate::id(id), {});
    }

    std::atomic<qint64> now_ = 1'700'000'000'000;
    std::mutex logMutex_;
    QStringList log_;
    std::unique_ptr<devservice::DevService> service_;

    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    FakeNetwork network;
    NetworkStatus status { network.factory() };
    NetworkRequestsStorage requests;
    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
    UserDefaults defaults;
    AppCache cache { defaults };
    SessionRenewal renewal;
    std::shared_ptr<UsersProvider> users = std::make_shared<UsersProvider>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::vector<NetworkError::Kind> shown;
    int closes = 0;

    std::unique_ptr<NetworkManager> manager_;
    std::shared_ptr<AuthAPIService> auth;
    std::unique_ptr<TopicsAPIService> topics;
    std::unique_ptr<MessagesAPIService> messages;
    std::unique_ptr<RepliesAPIService> replies;
    std::unique_ptr<UsersAPIService> profiles;
    std::unique_ptr<ReportsAPIService> reports;
};

QStringList titles(const APITopics& page)
{
    QStringList result;
    for (const APITopic& topic : page.chats.value_or(QList<APITopic> {}))
        result.push_back(topic.title);
    return result;
}

TEST_F(EndToEndTest, ASessionPostsLikesAndRepliesAcrossAnExpiredAccessToken)
{
    const APIAccountHolder holder = registerDevice();
    ASSERT_GT(holder.user.id, 0);
    EXPECT_EQ(cache.accountHolderId(), holder.user.id);
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { holder.user.uid });
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { holder.tokens.refreshToken });
    ASSERT_TRUE(storedUser(holder.user.id).has_value());
    EXPECT_EQ(storedUser(holder.user.id)->uid, holder.user.uid);

    const GetTopicsRequest firstPage { .limit = 20, .offset = 0 };
    const auto seeded = await<APITopics>([&](Handler h, auto done) { topics->getTopics(firstPage, h, done); });
    ASSERT_TRUE(seeded);
    EXPECT_EQ(titles(*seeded), (QStringList { "Book club", "Weekend hikes", "Welcome to Vimble" }));

    const auto topic = await<APITopic>([&](Handler h, auto done) {
        topics->createTopic({ .title = "Night trains", .description = "Sleepers across Europe" }, h, done);
    });
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->authorId, holder.user.id);
    EXPECT_TRUE(topic->joined);

    const auto message = await<APIMessage>([&](Handler h, auto done) {
        messages->createMessage(CreateMessageRequest(topic->id, MessageType::text, "Which line is the best?"), h,
                                done);
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(message->prevId.value_or(-1), 0);

    // The reply is the call that meets the expired token: refreshed, then sent again.
    expireAccessToken();
    const auto reply = await<APIReply>([&](Handler h, auto done) {
        replies->createReply(CreateReplyRequest(topic->id, message->id, MessageType::text, "The one to Vienna"), h,
                             done);
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->messageId, message->id);
    EXPECT_NE(tokens.load(Token::access), TokenModel { holder.tokens.accessToken });

    const auto liked = await<APIMessageActionResult>([&](Handler h, auto done) {
        messages->likeMessage({ .itemId = message->id }, h, done);
    });
    ASSERT_TRUE(liked);
    EXPECT_TRUE(liked->success);

    // Later reads show every write exactly once.
    const auto thread = await<APIMessages>([&](Handler h, auto done) {
        messages->getFirstMessages({ .id = topic->id, .limit = 20 }, h, done);
    });
    ASSERT_TRUE(thread);
    ASSERT_EQ(thread->messages.size(), 1);
    const APIMessage& stored = thread->messages.front();
    EXPECT_EQ(stored.id, message->id);
    EXPECT_EQ(stored.content, "Which line is the best?");
    EXPECT_TRUE(stored.liked);
    EXPECT_EQ(stored.likesCount, 1);
    EXPECT_EQ(stored.repliesCount, 1);

    const auto answers = await<APIReplies>([&](Handler h, auto done) {
        replies->getFirstReplies({ .chatId = topic->id, .messageId = message->id, .limit = 20 }, h, done);
    });
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->replies.size(), 1);
    EXPECT_EQ(answers->replies.front().id, reply->id);
    EXPECT_EQ(answers->replies.front().content, "The one to Vienna");
    EXPECT_EQ(answers->replies.front().prevId, 0);

    const auto likes = await<APIMessages>([&](Handler h, auto done) {
        messages->getFilteredMessages(GetFilteredMessagesRequest(topic->id, RequestMessageFilterType::likes, 20, 0), h,
                                      done);
    });
    ASSERT_TRUE(likes);
    ASSERT_EQ(likes->messages.size(), 1);
    EXPECT_EQ(likes->messages.front().id, message->id);

    const auto after = await<APITopics>([&](Handler h, auto done) { topics->getTopics(firstPage, h, done); });
    ASSERT_TRUE(after);
    EXPECT_EQ(titles(*after).value(0), "Night trains");
    EXPECT_EQ(after->chats->front().messagesCount, 1);

    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
    const QString replyPath = QStringLiteral("POST /v1/chats/%1/messages/%2/replies").arg(topic->id).arg(message->id);
    EXPECT_TRUE(waitUntil([&] { return logged(replyPath).size() == 2; }));
    EXPECT_EQ(logged(replyPath), (QStringList { "401", "200" }));
    EXPECT_EQ(logged("POST /v1/auth/refresh"), QStringList { "200" });
}

TEST_F(EndToEndTest, ARenamedAccountIsRestoredWhenItsTokensAreLost)
{
    const APIAccountHolder holder = registerDevice();
    ASSERT_GT(holder.user.id, 0);

    const auto renamed = await<APIUser>([&](Handler h, auto done) {
        profiles->updateProfile({ .uid = "night_owl", .displayName = "Night Owl" }, h, done, {});
    });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->id, holder.user.id);
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "night_owl" });

    // Without tokens the next call is refused; only the identity can bring the session back.
    for (Token token : { Token::access, Token::refresh })
        tokens.remove(*tokens.load(token), token);
    const auto profile
        = await<APIUser>([&](Handler h, auto done) { profiles->getCurrentUserProfile(h, done, {}); });

    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, holder.user.id);
    EXPECT_EQ(profile->uid, "night_owl");
    EXPECT_EQ(profile->displayName, "Night Owl");
    EXPECT_EQ(cache.accountHolderId(), holder.user.id);
    EXPECT_TRUE(tokens.load(Token::access).has_value());
    EXPECT_TRUE(tokens.load(Token::refresh).has_value());
    ASSERT_TRUE(storedUser(holder.user.id).has_value());
    EXPECT_EQ(storedUser(holder.user.id)->uid, "night_owl");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(waitUntil([&] { return logged("GET /v1/auth/user").size() == 2; }));
    EXPECT_EQ(logged("GET /v1/auth/user"), (QStringList { "401", "200" }));
    EXPECT_EQ(logged("POST /v1/auth/restore"), QStringList { "200" });
}

/// Names for the ids the test made, so that expected pages read as names.
struct Names {
    std::map<qint64, QString> byId;

    void add(qint64 id, const QString& name) { byId[id] = name; }
    qint64 id(const QString& name) const
    {
        for (const auto& [id, known] : byId) {
            if (known == name)
                return id;
        }
        return -1;
    }
    template <class Item>
    QString list(const QList<Item>& items) const
    {
        QStringList parts;
        for (const Item& item : items) {
            const auto found = byId.find(item.id);
            parts.push_back((found != byId.end() ? found->second : QStringLiteral("#%1").arg(item.id))
                            + (item.deleted ? QStringLiteral("(deleted)") : QString()));
        }
        return parts.join(u' ');
    }
};

template <class Answer>
QString successOf(const Answer& answer)
{
    return answer.success ? QStringLiteral("success") : QStringLiteral("refused");
}

QStringList uidsOf(const QList<APIUser>& users)
{
    QStringList result;
    for (const APIUser& user : users)
        result.push_back(user.uid);
    return result;
}

TEST_F(EndToEndTest, EveryCallOfTheServicesIsUnderstoodBothWays)
{
    const APIAccountHolder holder = registerDevice();
    ASSERT_GT(holder.user.id, 0);
    ASSERT_TRUE(await<APIUser>([&](Handler h, auto done) { profiles->updateProfile({ .uid = "rider" }, h, done, {}); }));

    const auto seeded = await<APITopics>([&](Handler h, auto done) { topics->getTopics(GetTopicsRequest { .limit = 20 }, h, done); });
    ASSERT_TRUE(seeded && seeded->chats && seeded->chats->size() == 3);
    const APITopic welcome = seeded->chats->back();
    ASSERT_EQ(welcome.title, "Welcome to Vimble");
    const auto welcomePage = await<APIMessages>([&](Handler h, auto done) {
        messages->getFirstMessages({ .id = welcome.id, .limit = 1, .authors = true }, h, done);
    });
    ASSERT_TRUE(welcomePage && welcomePage->messages.size() == 1);
    const APIMessage welcomeMessage = welcomePage->messages.front();

    // A topic of the holder's with three messages and two replies to the first.
    const auto topic = await<APITopic>([&](Handler h, auto done) { topics->createTopic({ .title = "Night trains" }, h, done); });
    ASSERT_TRUE(topic);
    const qint64 chatId = topic->id;
    Names names;
    qint64 previous = 0;
    for (const QString name : { "m1", "m2", "m3" }) {
        const auto made = await<APIMessage>([&](Handler h, auto done) {
            messages->createMessage(CreateMessageRequest(chatId, MessageType::text, name), h, done);
        });
        ASSERT_TRUE(made);
        EXPECT_EQ(made->prevId, previous) << name.toStdString();
        previous = made->id;
        names.add(made->id, name);
    }
    const qint64 m1 = names.id("m1");
    previous = 0;
    for (const QString name : { "r1", "r2" }) {
        const auto made = await<APIReply>([&](Handler h, auto done) {
            replies->createReply(CreateReplyRequest(chatId, m1, MessageType::text, name), h, done);
        });
        ASSERT_TRUE(made);
        EXPECT_EQ(made->prevId, previous) << name.toStdString();
        previous = made->id;
        names.add(made->id, name);
    }
    const qint64 m2 = names.id("m2"), m3 = names.id("m3"), r1 = names.id("r1"), r2 = names.id("r2");
    // Changes from here on are newer than everything made so far.
    const QDateTime changesFrom = QDateTime::fromMSecsSinceEpoch(now_ += 1000, QTimeZone::utc());

    const auto messagesPage = [&](const APIMessages& page) { return names.list(page.messages); };
    const auto repliesPage = [&](const APIReplies& page) { return names.list(page.replies); };
    const auto topicTitles = [](const APITopics& page) { return titles(page).join(", "); };
    const auto topicTitle = [](const APITopic& one) { return one.title; };
    const auto changedTitles = [](const APIUpdatedTopics& changes) {
        QStringList result;
        for (const APITopic& one : changes.updates)
            result.push_back(one.title);
        return result.join(", ");
    };

    struct Step {
        const char* name;
        std::function<std::optional<QString>()> run;
        QString expected;
    };
    const std::vector<Step> steps {
        { "first messages with authors",
          [&] {
              return ask<APIMessages>(
                  [&](Handler h, auto done) { messages->getFirstMessages({ .id = chatId, .limit = 2, .authors = true }, h, done); },
                  [&](const APIMessages& page) { return messagesPage(page) + " by " + uidsOf(page.authors.value_or(QList<APIUser> {})).join(' '); });
          },
          "m1 m2 by rider" },
        { "last messages",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getLastMessages({ .id = chatId, .limit = 2 }, h, done); }, messagesPage); },
          "m2 m3" },
        { "messages before a pivot",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getMessagesBeforeMessage({ .id = chatId, .messageId = m3, .limit = 5 }, h, done); }, messagesPage); },
          "m1 m2" },
        { "messages after a pivot",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getMessagesAfterMessage({ .id = chatId, .messageId = m1, .limit = 1 }, h, done); }, messagesPage); },
          "m2" },
        { "edit a message",
          [&] { return ask<APIMessageActionResult>([&](Handler h, auto done) { messages->updateMessage({ .chatId = chatId, .messageId = m2, .content = "m2 again" }, h, done); }, successOf<APIMessageActionResult>); },
          "success" },
        { "message changes between two ids",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getUpdatesMessages({ .id = chatId, .time = changesFrom, .startId = m1, .endId = m3 }, h, done); }, messagesPage); },
          "m2" },
        { "like a message",
          [&] { return ask<APIMessageActionResult>([&](Handler h, auto done) { messages->likeMessage({ .itemId = m3 }, h, done); }, successOf<APIMessageActionResult>); },
          "success" },
        { "most liked first, with changes",
          [&] {
              return ask<APIMessages>(
                  [&](Handler h, auto done) { messages->getFilteredMessages(GetFilteredMessagesRequest(chatId, RequestMessageFilterType::likes, 2, 0, changesFrom, true), h, done); },
                  [&](const APIMessages& page) { return messagesPage(page) + " / changed " + names.list(page.updates.value_or(QList<APIMessage> {})); });
          },
          "m3 m1 / changed m3 m2" },
        { "most replied first",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getFilteredMessages(GetFilteredMessagesRequest(chatId, RequestMessageFilterType::replies, 1, 0), h, done); }, messagesPage); },
          "m1" },
        { "own messages from an offset",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getFilteredMessages(GetFilteredMessagesRequest(chatId, RequestMessageFilterType::own, 5, 1), h, done); }, messagesPage); },
          "m2 m3" },
        { "unlike a message",
          [&] { return ask<APIMessageActionResult>([&](Handler h, auto done) { messages->unlikeMessage({ .itemId = m3 }, h, done); }, successOf<APIMessageActionResult>); },
          "success" },
        { "delete a message",
          [&] { return ask<APIMessageActionResult>([&](Handler h, auto done) { messages->deleteMessage({ .chatId = chatId, .messageId = m3 }, h, done); }, successOf<APIMessageActionResult>); },
          "success" },
        { "a deleted message stays in its place",
          [&] { return ask<APIMessages>([&](Handler h, auto done) { messages->getLastMessages({ .id = chatId, .limit = 1 }, h, done); }, messagesPage); },
          "m3(deleted)" },
        { "first replies with authors",
          [&] {
              return ask<APIReplies>(
                  [&](Handler h, auto done) { replies->getFirstReplies({ .chatId = chatId, .messageId = m1, .limit = 5, .authors = true }, h, done); },
                  [&](const APIReplies& page) { return repliesPage(page) + " by " + uidsOf(page.authors.value_or(QList<APIUser> {})).join(' '); });
          },
          "r1 r2 by rider" },
        { "last replies",
          [&] { return ask<APIReplies>([&](Handler h, auto done) { replies->getLastReplies({ .chatId = chatId, .messageId = m1, .limit = 1 }, h, done); }, repliesPage); },
          "r2" },
        { "replies before a pivot",
          [&] { return ask<APIReplies>([&](Handler h, auto done) { replies->getRepliesBeforeReply({ .chatId = chatId, .messageId = m1, .replyId = r2, .limit = 5 }, h, done); }, repliesPage); },
          "r1" },
        { "replies after a pivot",
          [&] { return ask<APIReplies>([&](Handler h, auto done) { replies->getRepliesAfterReply({ .chatId = chatId, .messageId = m1, .replyId = r1, .limit = 5 }, h, done); }, repliesPage); },
          "r2" },
        { "edit a reply",
          [&] { return ask<APIReplyActionResult>([&](Handler h, auto done) { replies->updateReply(UpdateReplyRequest(chatId, m1, r1, MessageType::text, "r1 again"), h, done); }, successOf<APIReplyActionResult>); },
          "success" },
        { "delete a reply",
          [&] { return ask<APIReplyActionResult>([&](Handler h, auto done) { replies->deleteReply({ .chatId = chatId, .messageId = m1, .replyId = r2 }, h, done); }, successOf<APIReplyActionResult>); },
          "success" },
        { "reply changes between two ids",
          [&] { return ask<APIReplies>([&](Handler h, auto done) { replies->getUpdatesReplies({ .chatId = chatId, .messageId = m1, .time = changesFrom, .startId = r1, .endId = r2 }, h, done); }, repliesPage); },
          "r1 r2(deleted)" },
        { "rename the topic",
          [&] { return ask<APITopic>([&](Handler h, auto done) { topics->updateTopic({ .id = chatId, .title = "Sleeper trains" }, h, done); }, topicTitle); },
          "Sleeper trains" },
        { "join another topic",
          [&] { return ask<APIJoinedToTopic>([&](Handler h, auto done) { topics->joinTopic({ .id = welcome.id }, h, done); }, successOf<APIJoinedToTopic>); },
          "success" },
        { "mute it",
          [&] { return ask<APIMuteUnmuteTopic>([&](Handler h, auto done) { topics->muteTopic({ .id = welcome.id }, h, done); }, successOf<APIMuteUnmuteTopic>); },
          "success" },
        { "unmute it",
          [&] { return ask<APIMuteUnmuteTopic>([&](Handler h, auto done) { topics->unmuteTopic({ .id = welcome.id }, h, done); }, successOf<APIMuteUnmuteTopic>); },
          "success" },
        { "subscribed topics, newest content first",
          [&] { return ask<APITopics>([&](Handler h, auto done) { topics->getTopics(GetTopicsRequest { .limit = 5, .offset = 0, .joined = true }, h, done); }, topicTitles); },
          "Sleeper trains, Welcome to Vimble" },
        { "topic changes since a time",
          [&] { return ask<APIUpdatedTopics>([&](Handler h, auto done) { topics->getUpdateTopics(GetUpdateTopicsRequest { .time = changesFrom, .joined = true, .authors = true }, h, done); }, changedTitles); },
          "Sleeper trains, Welcome to Vimble" },
        { "leave it",
          [&] { return ask<APIJoinedToTopic>([&](Handler h, auto done) { topics->leaveTopic({ .id = welcome.id }, h, done); }, successOf<APIJoinedToTopic>); },
          "success" },
        { "a page further into all topics, with changes",
          [&] {
              return ask<APITopics>(
                  [&](Handler h, auto done) { topics->getTopics(GetTopicsRequest { .limit = 2, .offset = 1, .time = changesFrom, .authors = true }, h, done); },
                  [](const APITopics& page) { return titles(page).join(", ") + " / " + QString::number(page.updates.value_or(QList<APITopic> {}).size()) + " changed"; });
          },
          "Book club, Weekend hikes / 2 changed" },
        { "one topic",
          [&] { return ask<APITopic>([&](Handler h, auto done) { topics->getTopic({ .id = chatId }, h, done); }, topicTitle); },
          "Sleeper trains" },
        { "report a topic",
          [&] { return ask<APIReports>([&](Handler h, auto done) { reports->reportTopic({ .chatId = welcome.id }, h, done, {}); }, successOf<APIReports>); },
          "success" },
        { "report a message",
          [&] { return ask<APIReports>([&](Handler h, auto done) { reports->reportMessage({ .chatId = welcome.id, .messageId = welcomeMessage.id }, h, done, {}); }, successOf<APIReports>); },
          "success" },
        { "another user's profile",
          [&] { return ask<APIUser>([&](Handler h, auto done) { profiles->getProfileById({ .userId = welcomeMessage.authorId }, h, done, {}); }, [](const APIUser& user) { return user.uid; }); },
          "vimble_team" },
        { "users by nickname",
          [&] { return ask<APIUsers>([&](Handler h, auto done) { profiles->getUsers({ .uid = "anna" }, h, done, {}); }, [](const APIUsers& found) { return uidsOf(found.users).join(' '); }); },
          "anna" },
        { "own profile",
          [&] { return ask<APIUser>([&](Handler h, auto done) { profiles->getCurrentUserProfile(h, done, {}); }, [](const APIUser& user) { return user.uid; }); },
          "rider" },
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run().value_or("<failed>").toStdString(), step.expected.toStdString());
    }
    EXPECT_TRUE(shown.empty());
}

} // namespace
