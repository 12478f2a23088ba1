/*
 * Checks topic lists from the in-memory service. The helpers create topics and post messages a
 * second apart so every write has its own time, and `list` asks a list route and returns its JSON
 * after requiring status 200. The tests read order, paging, counts and per-user flags such as
 * joined, muted and reported from later answers. They also compare the updates route, which
 * reports changes since a time, with a list page asked for with that time.
 */
#include "ServiceFixture.h"

namespace vimble::test {
namespace {

class TopicsTest : public ServiceFixture {
protected:
    qint64 createTopic(ServiceClient& client, const QString& title)
    {
        // Moves the clock a second per topic so creation times differ and the newest-first order
        // is fixed.
        advance(1000);
        const auto answer = client.postJson("/v1/chats", {{"title", title}});
        EXPECT_EQ(answer.status, 200);
        return answer.json().value("id").toInteger();
    }

    void post(ServiceClient& client, qint64 topic)
    {
        advance(1000);
        const auto answer = client.postJson(QStringLiteral("/v1/chats/%1/messages/").arg(topic),
                                            {{"type", "text"}, {"content", "hello"}});
        EXPECT_EQ(answer.status, 200);
    }

    // Query values are sent as the given strings, so flags are written as "true".
    QJsonObject list(ServiceClient& client, std::initializer_list<std::pair<QString, QString>> items,
                     const char* path = "/v1/chats/window")
    {
        QUrlQuery query;
        for (const auto& [key, value] : items)
            query.addQueryItem(key, value);
        const auto answer = client.get(path, query);
        EXPECT_EQ(answer.status, 200);
        return answer.json();
    }
};

TEST_F(TopicsTest, ListsShowNewestContentFirstAndPageByOffset)
{
    auto anna = signedInClient("anna-device");
    const qint64 first = createTopic(*anna, "first");
    const qint64 second = createTopic(*anna, "second");
    const qint64 third = createTopic(*anna, "third");
    post(*anna, first);

    const QJsonObject page = list(*anna, {{"limit", "2"}, {"offset", "0"}, {"authors", "true"}});
    // Newest content comes first: the post into `first` was the latest change, so it leads, then
    // third; offset 2 then gives second.
    EXPECT_EQ(ids(page.value("chats").toArray()), (std::vector<qint64>{first, third}));
    EXPECT_EQ(page.value("fetchTime").toInteger(), now());
    EXPECT_EQ(ids(page.value("authors").toArray()), (std::vector<qint64>{anna->get("/v1/auth/user").json().value("id").toInteger()}));
    // Without a time parameter the answer has no updates entry.
    EXPECT_FALSE(page.contains("updates"));
    EXPECT_EQ(ids(list(*anna, {{"limit", "2"}, {"offset", "2"}}).value("chats").toArray()),
              (std::vector<qint64>{second}));

    const QJsonObject topic = page.value("chats").toArray().at(0).toObject();
    EXPECT_EQ(topic.value("messagesCount").toInteger(), 1);
    // The post was the last clock move, so the topic's content time equals now().
    EXPECT_EQ(topic.value("contentUpdatedAt").toInteger(), now());
    EXPECT_TRUE(topic.value("joined").toBool()) << "the holder follows a topic they made";
}

TEST_F(TopicsTest, JoinsMutesAndReportsShowInLaterAnswersAndInUpdates)
{
    auto anna = signedInClient("anna-device");
    auto boris = signedInClient("boris-device");
    const qint64 hikes = createTopic(*anna, "hikes");
    const qint64 books = createTopic(*anna, "books");

    const auto join = boris->postJson(QStringLiteral("/v1/chats/%1/join").arg(hikes), {});
    ASSERT_EQ(join.status, 200);
    // Two members: Anna, who created the topic, and Boris.
    EXPECT_EQ(join.json().value("membersCount").toInteger(), 2);
    ASSERT_EQ(boris->send("POST", QStringLiteral("/v1/chats/%1/join").arg(books), {}, "application/json").status,
              200);
    ASSERT_EQ(boris->send("POST", QStringLiteral("/v1/chats/%1/mute").arg(hikes), {}, "application/json").status,
              200);
    ASSERT_EQ(boris->postJson("/v1/reports/chats", {{"chatId", hikes}, {"content", "bad name"}}).status, 200);

    const QJsonObject subscribed = list(*boris, {{"joined", "true"}});
    // Newest first again: books was created a second after hikes.
    EXPECT_EQ(ids(subscribed.value("chats").toArray()), (std::vector<qint64>{books, hikes}));
    const QJsonObject seen = boris->get(QStringLiteral("/v1/chats/%1").arg(hikes)).json();
    EXPECT_TRUE(seen.value("muted").toBool());
    EXPECT_TRUE(seen.value("reported").toBool());
    // Only the user who made a report sees it as reported.
    EXPECT_FALSE(anna->get(QStringLiteral("/v1/chats/%1").arg(hikes)).json().value("reported").toBool());

    // Leaving drops the topic from the joined list but reports it in the joined updates.
    advance(1000);
    const qint64 since = now();
    advance(1000);
    ASSERT_EQ(boris->send("POST", QStringLiteral("/v1/chats/%1/leave").arg(books), {}, "application/json").status,
              200);
    EXPECT_EQ(ids(list(*boris, {{"joined", "true"}}).value("chats").toArray()), (std::vector<qint64>{hikes}));
    const QJsonArray updates =
        list(*boris, {{"joined", "true"}, {"time", QString::number(since)}}, "/v1/chats/updates")
            .value("updates")
            .toArray();
    // Only books changed after `since`, and it now reads as not joined.
    ASSERT_EQ(ids(updates), (std::vector<qint64>{books}));
    EXPECT_FALSE(updates.at(0).toObject().value("joined").toBool());
    // A page asked with its fetch time carries the same changes.
    EXPECT_EQ(ids(list(*boris, {{"time", QString::number(since)}}).value("updates").toArray()),
              (std::vector<qint64>{books}));
}

} // namespace
} // namespace vimble::test
