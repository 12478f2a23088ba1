#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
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
    }

    void TearDown() override
    {
        // Answers still under way must find no service.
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

} // namespace
