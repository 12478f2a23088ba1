/*
 * Checks how a topic's messages are paged by the in-memory service. The fixture writes seven
 * messages into two topics and moves the clock a second before each one. Each test then calls the
 * first, last, before, after, updates or window route and compares the returned ids in order.
 * Every page goes through `page`, which also requires status 200 and a `fetchTime` equal to the
 * fixture clock at the time of the request. Boris is a second user: Anna sees or does not see his
 * replies, likes and reports.
 */
#include "ServiceFixture.h"

namespace vimble::test {
namespace {

/// Two topics whose messages interleave, so a topic's ids are not consecutive:
/// A1 B1 A2 A3 B2 A4 A5, all written by Anna.
class ThreadPagingTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        // The base setup starts the service, and the clients below need its base URL, so it must
        // run first.
        ServiceFixture::SetUp();
        anna = signedInClient("anna-device");
        boris = signedInClient("boris-device");
        topicA = createTopic("A");
        topicB = createTopic("B");
        // The service hands out ids in send order, so topic B's messages fall between topic A's:
        // b1 lies between a1 and a2, so a topic's ids are not consecutive.
        a1 = send(topicA, "a1");
        b1 = send(topicB, "b1");
        a2 = send(topicA, "a2");
        a3 = send(topicA, "a3");
        b2 = send(topicB, "b2");
        a4 = send(topicA, "a4");
        a5 = send(topicA, "a5");
    }

    void TearDown() override
    {
        // Clients first, so the service finds no idle connection to wait for.
        anna.reset();
        boris.reset();
        ServiceFixture::TearDown();
    }

    // The clock does not move here, so both topics share one creation time and only the messages
    // are spaced apart.
    qint64 createTopic(const QString& title)
    {
        return anna->postJson("/v1/chats", {{"title", title}}).json().value("id").toInteger();
    }

    static QString messages(qint64 topic, const char* suffix = "")
    {
        return QStringLiteral("/v1/chats/%1/messages%2").arg(topic).arg(QLatin1String(suffix));
    }

    // Moves the clock a second first so that every message has its own time. With no `author` the
    // message is Anna's. A refused post is recorded as a test failure, but the test goes on.
    qint64 send(qint64 topic, const QString& text, ServiceClient* author = nullptr)
    {
        advance(1000);
        const auto answer =
            (author ? author : anna.get())->postJson(messages(topic, "/"), {{"type", "text"}, {"content", text}});
        EXPECT_EQ(answer.status, 200);
        return answer.json().value("id").toInteger();
    }

    // Turns numeric pairs into query items in the given order, so {{"id", a4}, {"limit", 2}} gives
    // id=<a4>&limit=2.
    static QUrlQuery query(std::initializer_list<std::pair<QString, qint64>> values)
    {
        QUrlQuery result;
        for (const auto& [key, value] : values)
            result.addQueryItem(key, QString::number(value));
        return result;
    }

    // Reads the array under `key`, which is messages for thread pages and replies for reply pages,
    // after checking status and fetch time.
    QJsonArray page(ServiceClient& client, const QString& path, const QUrlQuery& query, const char* key = "messages")
    {
        const auto answer = client.get(path, query);
        EXPECT_EQ(answer.status, 200) << path.toStdString();
        EXPECT_EQ(answer.json().value("fetchTime").toInteger(), now());
        return answer.json().value(QLatin1String(key)).toArray();
    }

    std::unique_ptr<ServiceClient> anna;
    std::unique_ptr<ServiceClient> boris;
    qint64 topicA = 0, topicB = 0;
    qint64 a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, b1 = 0, b2 = 0;
};

TEST_F(ThreadPagingTest, PagesLieNextToThePivotAndComeOldestFirst)
{
    struct Case {
        const char* suffix;
        QUrlQuery query;
        std::vector<qint64> expected;
    };
    // Traced over topic A's a1 to a5: before a4 with limit 2 takes the two nearest older messages,
    // a2 and a3, and still lists them oldest first. After a5 and before a1 run into the topic's
    // ends and give empty pages. A limit of 30, larger than the topic, returns all five.
    const Case cases[] = {
        {"/first", query({{"limit", 2}}), {a1, a2}},
        {"/last", query({{"limit", 2}}), {a4, a5}},
        {"/before", query({{"id", a4}, {"limit", 2}}), {a2, a3}},
        {"/after", query({{"id", a2}, {"limit", 2}}), {a3, a4}},
        {"/after", query({{"id", a5}, {"limit", 2}}), {}},
        {"/before", query({{"id", a1}, {"limit", 2}}), {}},
        {"/first", query({{"limit", 30}}), {a1, a2, a3, a4, a5}},
    };
    for (const auto& each : cases) {
        // All cases share one test, so this names the failing case's route and query in the
        // output.
        SCOPED_TRACE(std::string(each.suffix) + "?" + each.query.toString().toStdString());
        EXPECT_EQ(ids(page(*anna, messages(topicA, each.suffix), each.query)), each.expected);
    }
}

TEST_F(ThreadPagingTest, EveryMessageNamesItsPredecessorInItsTopicAlsoAfterADeletion)
{
    // The deleted a3 still appears in the listing, flagged and with blank content, so the chain of
    // predecessors has no gap.
    ASSERT_EQ(anna->deleteResource(messages(topicA, "/") + QString::number(a3)).status, 200);

    const QJsonArray all = page(*anna, messages(topicA, "/first"), query({{"limit", 30}}));
    EXPECT_EQ(ids(all), (std::vector<qint64>{a1, a2, a3, a4, a5}));
    // The oldest message has no predecessor and reads 0. a4's predecessor is a3, even though a3 is
    // deleted.
    EXPECT_EQ(ids(all, "prevId"), (std::vector<qint64>{0, a1, a2, a3, a4}));
    EXPECT_TRUE(all.at(2).toObject().value("deleted").toBool());
    EXPECT_EQ(all.at(2).toObject().value("content").toString(), "");

    const QJsonArray other = page(*anna, messages(topicB, "/first"), query({{"limit", 30}}));
    // b2's predecessor is b1, although a2 and a3 lie between them by id.
    EXPECT_EQ(ids(other, "prevId"), (std::vector<qint64>{0, b1}));
}

TEST_F(ThreadPagingTest, RepliesPageAndChainUnderTheirOwnMessage)
{
    // Boris replies a second apart from each reply, and each answer names its parent message in
    // `messageId`.
    const auto reply = [&](qint64 message, const QString& text) {
        advance(1000);
        const QString path = messages(topicA, "/") + QString::number(message) + "/replies";
        const auto answer = boris->postJson(path, {{"type", "text"}, {"content", text}});
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.json().value("messageId").toInteger(), message);
        return answer.json().value("id").toInteger();
    };
    const qint64 r1 = reply(a1, "r1");
    // This reply to a2 comes between a1's replies and must stay out of a1's pages and chain.
    reply(a2, "s1");
    const qint64 r2 = reply(a1, "r2");
    const qint64 r3 = reply(a1, "r3");
    const QString replies = messages(topicA, "/") + QString::number(a1) + "/replies";

    const QJsonArray all = page(*anna, replies + "/first", query({{"limit", 30}}), "replies");
    EXPECT_EQ(ids(all), (std::vector<qint64>{r1, r2, r3}));
    // prevId links a1's replies only to each other: r2 follows r1 even though s1 was written
    // between them.
    EXPECT_EQ(ids(all, "prevId"), (std::vector<qint64>{0, r1, r2}));
    EXPECT_EQ(ids(page(*anna, replies + "/last", query({{"limit", 1}}), "replies")), (std::vector<qint64>{r3}));
    EXPECT_EQ(ids(page(*anna, replies + "/before", query({{"id", r3}, {"limit", 1}}), "replies")),
              (std::vector<qint64>{r2}));
    EXPECT_EQ(ids(page(*anna, replies + "/after", query({{"id", r1}, {"limit", 5}}), "replies")),
              (std::vector<qint64>{r2, r3}));
    EXPECT_EQ(ids(page(*anna, messages(topicA, "/") + QString::number(a2) + "/replies/first",
                       query({{"limit", 30}}), "replies"),
                  "prevId"),
              (std::vector<qint64>{0}));

    const QJsonArray parents = page(*anna, messages(topicA, "/first"), query({{"limit", 2}}));
    // Each parent counts only its own replies: three under a1 and one under a2.
    EXPECT_EQ(ids(parents, "repliesCount"), (std::vector<qint64>{3, 1}));
}

TEST_F(ThreadPagingTest, UpdatesReportWhatChangedSinceATimeWithinTheIdRange)
{
    // `since` lies a second after the last setup message and a second before the first change.
    // Setup writes therefore fall before it, and each change below falls after it.
    advance(1000);
    const qint64 since = now();
    advance(1000);
    ASSERT_EQ(anna->putJson(messages(topicA, "/") + QString::number(a3), {{"content", "a3 edited"}}).status, 200);
    ASSERT_EQ(boris->postJson("/v1/likes/likeMessage", {{"itemId", a2}}).status, 200);
    ASSERT_EQ(boris->postJson("/v1/reports/messages", {{"chatId", topicA}, {"messageId", a4}, {"content", "bad"}})
                  .status,
              200);
    ASSERT_EQ(anna->deleteResource(messages(topicA, "/") + QString::number(a5)).status, 200);
    // A new message after a5 has an id past endId, so the range query must leave it out.
    send(topicA, "newer than the range");

    const QUrlQuery range = query({{"time", since}, {"startId", a2}, {"endId", a4}});
    const QJsonArray forAnna = page(*anna, messages(topicA, "/updates"), range);
    // Only ids from a2 to a4 that changed after `since` are returned: a2 through the like and a3
    // through the edit. Anna does not see Boris's report on a4, and the deleted a5 lies beyond
    // endId.
    EXPECT_EQ(ids(forAnna), (std::vector<qint64>{a2, a3}));
    // Anna sees the like count from Boris's like, but `liked` is false because the like is not
    // hers.
    EXPECT_EQ(forAnna.at(0).toObject().value("likesCount").toInteger(), 1);
    EXPECT_FALSE(forAnna.at(0).toObject().value("liked").toBool());
    EXPECT_EQ(forAnna.at(1).toObject().value("content").toString(), "a3 edited");
    EXPECT_EQ(forAnna.at(1).toObject().value("vesrion").toString(), "2");

    // Boris's own like and report are his to see.
    const QJsonArray forBoris = page(*boris, messages(topicA, "/updates"), range);
    // For Boris, a4 is included because the report on it is his.
    EXPECT_EQ(ids(forBoris), (std::vector<qint64>{a2, a3, a4}));
    EXPECT_TRUE(forBoris.at(0).toObject().value("liked").toBool());
    EXPECT_TRUE(forBoris.at(2).toObject().value("reported").toBool());

    ASSERT_EQ(boris->postJson("/v1/likes/unlikeMessage", {{"itemId", a2}}).status, 200);
    // The unlike also happens after `since`, so a2 still appears, now with a count of 0.
    const QJsonArray afterUnlike = page(*anna, messages(topicA, "/updates"), range);
    EXPECT_EQ(afterUnlike.at(0).toObject().value("likesCount").toInteger(), 0);
}

TEST_F(ThreadPagingTest, TheWindowFiltersOwnMessagesAndOrdersByLikes)
{
    // Boris's two messages are written after a5, so their ids are later than all of Anna's.
    const qint64 x1 = send(topicA, "x1", boris.get());
    const qint64 x2 = send(topicA, "x2", boris.get());
    for (ServiceClient* liker : {anna.get(), boris.get()})
        ASSERT_EQ(liker->postJson("/v1/likes/likeMessage", {{"itemId", a3}}).status, 200);
    ASSERT_EQ(anna->postJson("/v1/likes/likeMessage", {{"itemId", x2}}).status, 200);

    const auto window = [&](ServiceClient& client, const char* filter, qint64 limit, qint64 offset) {
        QUrlQuery q = query({{"limit", limit}, {"offset", offset}});
        q.addQueryItem("filter", filter);
        return ids(page(client, messages(topicA, "/window"), q));
    };
    // The own filter keeps only the asker's messages, in id order, and offset 1 skips x1.
    EXPECT_EQ(window(*boris, "own", 30, 0), (std::vector<qint64>{x1, x2}));
    EXPECT_EQ(window(*boris, "own", 30, 1), (std::vector<qint64>{x2}));
    // Ordered by likes, most first: a3 has two and x2 has one. Messages with no likes follow in id
    // order, so the second window of three is a2, a4, a5, and x1 would be seventh.
    EXPECT_EQ(window(*anna, "likes", 3, 0), (std::vector<qint64>{a3, x2, a1}));
    EXPECT_EQ(window(*anna, "likes", 3, 3), (std::vector<qint64>{a2, a4, a5}));
}

} // namespace
} // namespace vimble::test
