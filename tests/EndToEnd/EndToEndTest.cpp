/*
 * End-to-end tests that drive the topic, message, reply, profile, file and report services against
 * the local service of LocalServiceFixture. Each call goes through the fixture's await helper, and
 * the tests check the results alongside the stored state (cache, identity, tokens, stored users)
 * and the per-route status log returned by logged(). Three scenarios cover the session: one access
 * token that has expired, tokens that were lost after a rename, and several calls that meet one
 * expired token at the same time. The last test walks an ordered table of steps. Each step is
 * turned into one line of text by Describe, reached through the Described completion, and compared
 * with the line its step expects.
 */
#include "EndToEnd/LocalServiceFixture.h"

#include <QBuffer>
#include <QImage>

#include <map>

using namespace vimble;
using namespace vimble::test;

namespace {

// Adds nothing of its own: registerDevice, await, waitUntil, logged, shown, closes and the service
// members all come from LocalServiceFixture.
class EndToEndTest : public LocalServiceFixture { };

// Collects topic titles in the order the page lists them; a page whose chats list is absent yields
// an empty list rather than failing.
QStringList titles(const APITopics& page)
{
    QStringList result;
    for (const APITopic& topic : page.chats.value_or(QList<APITopic> {}))
        result.push_back(topic.title);
    return result;
}

TEST_F(EndToEndTest, ASessionPostsLikesAndRepliesAcrossAnExpiredAccessToken)
{
    // Registering must leave the holder in every store at once: cache, identity, the refresh token
    // and the stored user are each checked below.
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
    // The local service starts with these three topics, in this order, before the test writes
    // anything.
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
    // The first message in a topic has prevId 0; value_or(-1) makes a missing prevId fail instead
    // of passing as 0.
    EXPECT_EQ(message->prevId.value_or(-1), 0);

    // The reply is the call that meets the expired token: refreshed, then sent again.
    expireAccessToken();
    const auto reply = await<APIReply>([&](Handler h, auto done) {
        replies->createReply(CreateReplyRequest(topic->id, message->id, MessageType::text, "The one to Vienna"), h,
                             done);
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->messageId, message->id);
    // The access token changed, so the resent reply went out with a renewed token rather than the
    // expired one.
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
    // Exactly one message, although the reply was sent twice: the resend must not duplicate the
    // thread's write.
    ASSERT_EQ(thread->messages.size(), 1);
    const APIMessage& stored = thread->messages.front();
    EXPECT_EQ(stored.id, message->id);
    EXPECT_EQ(stored.content, "Which line is the best?");
    EXPECT_TRUE(stored.liked);
    EXPECT_EQ(stored.likesCount, 1);
    // The single like and single reply show up in the message's counters.
    EXPECT_EQ(stored.repliesCount, 1);

    const auto answers = await<APIReplies>([&](Handler h, auto done) {
        replies->getFirstReplies({ .chatId = topic->id, .messageId = message->id, .limit = 20 }, h, done);
    });
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->replies.size(), 1);
    EXPECT_EQ(answers->replies.front().id, reply->id);
    EXPECT_EQ(answers->replies.front().content, "The one to Vienna");
    // The only reply in the message's thread chains to nothing, so prevId is 0.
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
    // The new topic now leads the first page; value(0) gives an empty string on an empty list, so
    // a missing topic fails the check instead of crashing.
    EXPECT_EQ(titles(*after).value(0), "Night trains");
    EXPECT_EQ(after->chats->front().messagesCount, 1);

    // The shown and closes values are untouched, so the expired token was handled inside the
    // library.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
    const QString replyPath = QStringLiteral("POST /v1/chats/%1/messages/%2/replies").arg(topic->id).arg(message->id);
    // The log may still be catching up when the answer arrives, so the test waits for both
    // attempts before comparing them.
    EXPECT_TRUE(waitUntil([&] { return logged(replyPath).size() == 2; }));
    // The reply route logs the refused first attempt and then the successful resend, in that
    // order.
    EXPECT_EQ(logged(replyPath), (QStringList { "401", "200" }));
    // One refresh served the whole expiry.
    EXPECT_EQ(logged("POST /v1/auth/refresh"), QStringList { "200" });
}

TEST_F(EndToEndTest, ARenamedAccountIsRestoredWhenItsTokensAreLost)
{
    const APIAccountHolder holder = registerDevice();
    ASSERT_GT(holder.user.id, 0);

    const auto renamed = await<APIUser>([&](Handler h, auto done) {
        // Renaming changes the uid kept in the identity store as well as on the service, as the
        // next check shows.
        profiles->updateProfile({ .uid = "night_owl", .displayName = "Night Owl" }, h, done, {});
    });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->id, holder.user.id);
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "night_owl" });

    // Without tokens the next call is refused; only the identity can bring the session back.
    for (Token token : { Token::access, Token::refresh })
        tokens.remove(*tokens.load(token), token);
    // Both tokens were removed just above, so this call is first refused and then resent after a
    // restore; the loop dereferences load(), so both tokens must exist at that point.
    const auto profile
        = await<APIUser>([&](Handler h, auto done) { profiles->getCurrentUserProfile(h, done, {}); });

    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, holder.user.id);
    EXPECT_EQ(profile->uid, "night_owl");
    EXPECT_EQ(profile->displayName, "Night Owl");
    // The restore rebuilt the whole session: cache holder, both tokens and the stored user with
    // its new uid.
    EXPECT_EQ(cache.accountHolderId(), holder.user.id);
    EXPECT_TRUE(tokens.load(Token::access).isPresent());
    EXPECT_TRUE(tokens.load(Token::refresh).isPresent());
    ASSERT_TRUE(storedUser(holder.user.id).has_value());
    EXPECT_EQ(storedUser(holder.user.id)->uid, "night_owl");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closes, 0);
    // Wait for both entries on the user route before comparing: the 401 and then the 200 after the
    // restore.
    EXPECT_TRUE(waitUntil([&] { return logged("GET /v1/auth/user").size() == 2; }));
    EXPECT_EQ(logged("GET /v1/auth/user"), (QStringList { "401", "200" }));
    EXPECT_EQ(logged("POST /v1/auth/restore"), QStringList { "200" });
}

TEST_F(EndToEndTest, CallsThatMeetAnExpiredTokenTogetherAreAllSentAgain)
{
    registerDevice();
    const auto topic
        = await<APITopic>([&](Handler h, auto done) { topics->createTopic({ .title = "Night trains" }, h, done); });
    ASSERT_TRUE(topic);
    const auto first = await<APIMessage>([&](Handler h, auto done) {
        messages->createMessage(CreateMessageRequest(topic->id, MessageType::text, "first"), h, done);
    });
    ASSERT_TRUE(first);

    // From here on, all four calls below are sent while the access token is expired.
    expireAccessToken();
    int answered = 0;
    // Counts every successful answer, whatever its type, so one completion serves all four calls.
    const auto count = [&answered](const auto&) { ++answered; };
    messages->likeMessage({ .itemId = first->id }, failureHandler(), count);
    messages->createMessage(CreateMessageRequest(topic->id, MessageType::text, "second"), failureHandler(), count);
    replies->createReply(CreateReplyRequest(topic->id, first->id, MessageType::text, "reply"), failureHandler(), count);
    topics->getTopics(GetTopicsRequest { .limit = 20 }, failureHandler(), count);
    // A shown failure or a close also ends the wait, so a failing run stops early instead of
    // waiting out the full time limit.
    ASSERT_TRUE(waitUntil([&] { return answered == 4 || !shown.empty() || closes > 0; }));
    EXPECT_EQ(answered, 4);
    EXPECT_TRUE(shown.empty());

    const auto thread = await<APIMessages>([&](Handler h, auto done) {
        messages->getFirstMessages({ .id = topic->id, .limit = 20 }, h, done);
    });
    ASSERT_TRUE(thread);
    // Both messages exist exactly once: the first, and "second" after its resend.
    ASSERT_EQ(thread->messages.size(), 2);
    EXPECT_EQ(thread->messages[0].likesCount, 1);
    EXPECT_EQ(thread->messages[0].repliesCount, 1);
    EXPECT_EQ(thread->messages[1].content, "second");
    // The resent "second" still chains to the first message.
    EXPECT_EQ(thread->messages[1].prevId, first->id);

    // Each failed call went out once more, never twice; the renewals all succeeded.
    for (const QString& call : { QStringLiteral("POST /v1/likes/likeMessage"),
                                 QStringLiteral("POST /v1/chats/%1/messages/%2/replies").arg(topic->id).arg(first->id),
                                 QStringLiteral("GET /v1/chats/window") }) {
        EXPECT_TRUE(waitUntil([&] { return logged(call).size() == 2; })) << call.toStdString();
        EXPECT_EQ(logged(call), (QStringList { "401", "200" })) << call.toStdString();
    }
    // The path prefix matches every message created in the topic: the first message's single 200,
    // then the 401 and 200 of "second". Sorting makes the check hold whatever order the log
    // recorded them in.
    QStringList created = logged(QStringLiteral("POST /v1/chats/%1/messages/").arg(topic->id));
    created.sort();
    EXPECT_EQ(created, (QStringList { "200", "200", "401" }));
    // At least one refresh ran and none was refused; the number of refreshes is left open.
    EXPECT_FALSE(logged("POST /v1/auth/refresh").isEmpty());
    EXPECT_FALSE(logged("POST /v1/auth/refresh").contains("403"));
}

/// Describes answers in a line, with the names the test gave to the messages and replies it made.
class Describe {
public:
    // The service URL is kept only to tell whether a topic's photo is served by the service
    // itself.
    explicit Describe(QUrl service)
        : service_(std::move(service))
    {
    }

    // Naming an id again replaces its earlier name.
    void name(qint64 id, const QString& name) { names_[id] = name; }
    // Linear search by name; returns -1 for an unknown name, and if two ids share a name the
    // smaller id wins because the map is ordered.
    qint64 id(const QString& name) const
    {
        for (const auto& [id, known] : names_) {
            if (known == name)
                return id;
        }
        return -1;
    }

    QString operator()(const APIMessages& page) const
    {
        // Messages come out as their names, then " by" and the author uids when authors were sent,
        // then the changed items, for example "m3 m1 / changed m3 m2".
        return list(page.messages) + authors(page.authors) + (page.updates ? " / changed " + list(*page.updates) : "");
    }
    QString operator()(const APIReplies& page) const { return list(page.replies) + authors(page.authors); }
    QString operator()(const APITopics& page) const
    {
        // Changed topics are counted rather than listed, for example "Book club, Weekend hikes / 2
        // changed".
        const QString changes = page.updates ? QStringLiteral(" / %1 changed").arg(page.updates->size()) : QString();
        return titles(page.chats.value_or(QList<APITopic> {})) + changes;
    }
    QString operator()(const APIUpdatedTopics& changes) const { return titles(changes.updates); }
    QString operator()(const APITopic& topic) const
    {
        if (!topic.avatarUrl)
            return topic.title;
        const QUrl photo(*topic.avatarUrl);
        // Only scheme, host and port are compared, so any path on the service counts as ours; a
        // foreign URL is printed as it is.
        const bool ours = photo.scheme() == service_.scheme() && photo.host() == service_.host()
            && photo.port() == service_.port();
        return topic.title + " with a photo from " + (ours ? QStringLiteral("the service") : *topic.avatarUrl);
    }
    QString operator()(const APIFile& file) const
    {
        // A positive id means the service stored the file.
        return file.id > 0 ? QStringLiteral("stored") : QStringLiteral("lost");
    }
    QString operator()(const APIUser& user) const { return user.uid; }
    QString operator()(const APIUsers& found) const { return uids(found.users); }
    // Chosen for any answer type that has a success member, which covers every call that reports
    // only whether it worked.
    template <class Answer>
        requires requires(const Answer& answer) { answer.success; }
    QString operator()(const Answer& answer) const
    {
        return answer.success ? QStringLiteral("success") : QStringLiteral("refused");
    }

private:
    // Each item shows its registered name, or "#id" when it has none, plus "(deleted)" when the
    // service marks it deleted; for example "m3(deleted)".
    template <class Item>
    QString list(const QList<Item>& items) const
    {
        QStringList parts;
        for (const Item& item : items) {
            const auto found = names_.find(item.id);
            parts.push_back((found != names_.end() ? found->second : QStringLiteral("#%1").arg(item.id))
                            + (item.deleted ? QStringLiteral("(deleted)") : QString()));
        }
        return parts.join(u' ');
    }
    // Unlike the free titles above, this one joins the titles with ", " into one string.
    static QString titles(const QList<APITopic>& topics)
    {
        QStringList result;
        for (const APITopic& topic : topics)
            result.push_back(topic.title);
        return result.join(QStringLiteral(", "));
    }
    static QString uids(const QList<APIUser>& users)
    {
        QStringList result;
        for (const APIUser& user : users)
            result.push_back(user.uid);
        return result.join(u' ');
    }
    static QString authors(const std::optional<QList<APIUser>>& users)
    {
        // Authors appear only when the page carries them, which happens when the request asked for
        // authors.
        return users ? " by " + uids(*users) : QString();
    }

    QUrl service_;
    std::map<qint64, QString> names_;
};

/// The completion of any call: keeps the answer's description.
struct Described {
    // Shared, so every copy of the completion held by a pending call writes into the same optional
    // that the step loop polls.
    std::shared_ptr<std::optional<QString>> line;
    // Not owned: the Describe must outlive the call, and the test keeps it alive for the whole
    // step loop.
    const Describe* describe;

    // A template, so one completion type fits every service call whatever its answer type.
    template <class Record>
    void operator()(const Record& record) const
    {
        *line = (*describe)(record);
    }
};

TEST_F(EndToEndTest, EveryCallOfTheServicesIsUnderstoodBothWays)
{
    registerDevice();
    // Renaming the holder to "rider" makes author lists read "by rider" in the steps below.
    ASSERT_TRUE(
        await<APIUser>([&](Handler h, auto done) { profiles->updateProfile({ .uid = "rider" }, h, done, {}); }));

    const auto seeded
        = await<APITopics>([&](Handler h, auto done) { topics->getTopics(GetTopicsRequest { .limit = 20 }, h, done); });
    ASSERT_TRUE(seeded && seeded->chats && seeded->chats->size() == 3);
    // The seeded topics list the welcome topic last; its first message gives the report and
    // other-profile steps an item the holder did not create.
    const APITopic welcome = seeded->chats->back();
    ASSERT_EQ(welcome.title, "Welcome to Vimble");
    const auto welcomePage = await<APIMessages>([&](Handler h, auto done) {
        messages->getFirstMessages({ .id = welcome.id, .limit = 1 }, h, done);
    });
    ASSERT_TRUE(welcomePage && welcomePage->messages.size() == 1);
    const APIMessage welcomeMessage = welcomePage->messages.front();

    // A topic of the holder's with three messages and two replies to the first, each after the one before.
    const auto topic
        = await<APITopic>([&](Handler h, auto done) { topics->createTopic({ .title = "Night trains" }, h, done); });
    ASSERT_TRUE(topic);
    const qint64 chat = topic->id;
    Describe describe(service_->baseUrl());
    // Tracks the id made just before, so each message and reply can be checked to chain to its
    // predecessor, with 0 for the first.
    qint64 previous = 0;
    for (const QString name : { "m1", "m2", "m3" }) {
        const auto made = await<APIMessage>([&](Handler h, auto done) {
            messages->createMessage(CreateMessageRequest(chat, MessageType::text, name), h, done);
        });
        ASSERT_TRUE(made);
        EXPECT_EQ(made->prevId, previous) << name.toStdString();
        previous = made->id;
        describe.name(made->id, name);
    }
    const qint64 m1 = describe.id("m1"), m2 = describe.id("m2"), m3 = describe.id("m3");
    previous = 0;
    for (const QString name : { "r1", "r2" }) {
        const auto made = await<APIReply>([&](Handler h, auto done) {
            replies->createReply(CreateReplyRequest(chat, m1, MessageType::text, name), h, done);
        });
        ASSERT_TRUE(made);
        EXPECT_EQ(made->prevId, previous) << name.toStdString();
        previous = made->id;
        describe.name(made->id, name);
    }
    const qint64 r1 = describe.id("r1"), r2 = describe.id("r2");
    // Every change from here on is newer than what was made so far.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(now_ += 1000, QTimeZone::utc());
    using Filter = RequestMessageFilterType;
    // The seeded welcome topic plays the other topic that the holder joins, mutes, leaves and
    // reports.
    const qint64 other = welcome.id;
    // A 2×2 image encoded as PNG in memory, which is the payload for the upload step.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(2, 2, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    // Set by the upload step's completion and read by the next step through its reference capture,
    // so the two steps must stay in this order.
    qint64 photo = 0;

    // One row of the table: a name for the trace, the expected description line, and the call to
    // send with the loop's handler and completion.
    struct Step {
        const char* name;
        QString expected;
        std::function<void(Handler, Described)> send;
    };
    // In order: later steps read what earlier ones changed.
    const std::vector<Step> steps {
        { "first messages with authors", "m1 m2 by rider",
          [&](Handler h, Described d) { messages->getFirstMessages({ chat, 2, true }, h, d); } },
        { "last messages", "m2 m3", [&](Handler h, Described d) { messages->getLastMessages({ chat, 2 }, h, d); } },
        { "messages before m3", "m1 m2",
          [&](Handler h, Described d) { messages->getMessagesBeforeMessage({ chat, m3, 5 }, h, d); } },
        { "messages after m1", "m2",
          [&](Handler h, Described d) { messages->getMessagesAfterMessage({ chat, m1, 1 }, h, d); } },
        { "edit m2", "success", [&](Handler h, Described d) { messages->updateMessage({ chat, m2, "m2!" }, h, d); } },
        { "message changes from m1 to m3", "m2",
          [&](Handler h, Described d) { messages->getUpdatesMessages({ chat, since, m1, m3 }, h, d); } },
        { "like m3", "success", [&](Handler h, Described d) { messages->likeMessage({ m3 }, h, d); } },
        { "most liked first, with changes", "m3 m1 / changed m3 m2",
          [&](Handler h, Described d) { messages->getFilteredMessages({ chat, Filter::likes, 2, 0, since }, h, d); } },
        { "most replied first", "m1",
          [&](Handler h, Described d) { messages->getFilteredMessages({ chat, Filter::replies, 1, 0 }, h, d); } },
        { "own messages from an offset", "m2 m3",
          [&](Handler h, Described d) { messages->getFilteredMessages({ chat, Filter::own, 5, 1 }, h, d); } },
        { "unlike m3", "success", [&](Handler h, Described d) { messages->unlikeMessage({ m3 }, h, d); } },
        { "delete m3", "success", [&](Handler h, Described d) { messages->deleteMessage({ chat, m3 }, h, d); } },
        { "a deleted message keeps its place", "m3(deleted)",
          [&](Handler h, Described d) { messages->getLastMessages({ chat, 1 }, h, d); } },
        { "first replies with authors", "r1 r2 by rider",
          [&](Handler h, Described d) { replies->getFirstReplies({ chat, m1, 5, true }, h, d); } },
        { "last replies", "r2", [&](Handler h, Described d) { replies->getLastReplies({ chat, m1, 1 }, h, d); } },
        { "replies before r2", "r1",
          [&](Handler h, Described d) { replies->getRepliesBeforeReply({ chat, m1, r2, 5 }, h, d); } },
        { "replies after r1", "r2",
          [&](Handler h, Described d) { replies->getRepliesAfterReply({ chat, m1, r1, 5 }, h, d); } },
        { "edit r1", "success",
          [&](Handler h, Described d) { replies->updateReply({ chat, m1, r1, MessageType::text, "r1!" }, h, d); } },
        { "delete r2", "success", [&](Handler h, Described d) { replies->deleteReply({ chat, m1, r2 }, h, d); } },
        { "reply changes from r1 to r2", "r1 r2(deleted)",
          [&](Handler h, Described d) { replies->getUpdatesReplies({ chat, m1, since, r1, r2 }, h, d); } },
        { "rename the topic", "Sleeper trains",
          [&](Handler h, Described d) { topics->updateTopic({ .id = chat, .title = "Sleeper trains" }, h, d); } },
        { "join another topic", "success", [&](Handler h, Described d) { topics->joinTopic({ other }, h, d); } },
        { "mute it", "success", [&](Handler h, Described d) { topics->muteTopic({ other }, h, d); } },
        { "unmute it", "success", [&](Handler h, Described d) { topics->unmuteTopic({ other }, h, d); } },
        { "joined topics, newest content first", "Sleeper trains, Welcome to Vimble",
          [&](Handler h, Described d) { topics->getTopics(GetTopicsRequest { .limit = 5, .joined = true }, h, d); } },
        { "joined topics changed since", "Sleeper trains, Welcome to Vimble",
          [&](Handler h, Described d) {
              // Since "since", the holder's topic was renamed and the welcome topic was joined, so
              // both joined topics are listed.
              topics->getUpdateTopics(GetUpdateTopicsRequest { .time = since, .joined = true, .authors = true }, h, d);
          } },
        { "leave it", "success", [&](Handler h, Described d) { topics->leaveTopic({ other }, h, d); } },
        { "all topics further in, with changes", "Book club, Weekend hikes / 2 changed",
          [&](Handler h, Described d) {
              // An offset of 1 skips the newest topic; with a limit of 2 the next two follow, and
              // the changes since "since" are only counted.
              topics->getTopics(GetTopicsRequest { .limit = 2, .offset = 1, .time = since, .authors = true }, h, d);
          } },
        { "upload a photo", "stored",
          [&](Handler h, Described d) {
              // Wraps the completion so the stored file's id is recorded before the answer is
              // described.
              files->uploadFile({ png, "image/png" }, h, [&photo, d](const APIFile& file) {
                  photo = file.id;
                  d(file);
              });
          } },
        { "give the topic the photo", "Sleeper trains with a photo from the service",
          [&](Handler h, Described d) { topics->updateTopic({ .id = chat, .avatarId = photo }, h, d); } },
        { "one topic", "Sleeper trains with a photo from the service",
          [&](Handler h, Described d) { topics->getTopic({ chat }, h, d); } },
        { "report a topic", "success", [&](Handler h, Described d) { reports->reportTopic({ other }, h, d); } },
        { "report a message", "success",
          [&](Handler h, Described d) { reports->reportMessage({ other, welcomeMessage.id }, h, d); } },
        { "another user's profile", "vimble_team",
          [&](Handler h, Described d) { profiles->getProfileById({ welcomeMessage.authorId }, h, d, {}); } },
        { "users by nickname", "anna", [&](Handler h, Described d) { profiles->getUsers({ "anna" }, h, d, {}); } },
        { "own profile", "rider", [&](Handler h, Described d) { profiles->getCurrentUserProfile(h, d, {}); } },
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh line for each step, so an earlier answer can never satisfy this step's wait.
        auto line = std::make_shared<std::optional<QString>>();
        // The failure count before the send; only a failure added by this step ends the wait
        // early.
        const std::size_t failures = shown.size();
        step.send(failureHandler(), Described { line, &describe });
        EXPECT_TRUE(waitUntil([&] { return line->has_value() || shown.size() > failures; }));
        // With no answer the line reads "<failed>", so the mismatch shows the step as failed next
        // to what it expected.
        EXPECT_EQ(line->value_or("<failed>").toStdString(), step.expected.toStdString());
    }
    // No step anywhere in the table surfaced a failure.
    EXPECT_TRUE(shown.empty());
}

} // namespace
