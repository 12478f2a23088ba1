/*
 * Tests how topic records and their wrappers decode and how TopicsProvider upserts topics. The
 * decoding tests cover APITopic, the pages APITopics and APIUpdatedTopics, and the join and mute
 * results, checking required members, the difference between null and absent, and error paths into
 * arrays. The store test runs a table of steps over topic 10. Each step starts from a fresh
 * topic(10), applies its change, updates with a holder id and checks the stored row. Every step
 * also checks that the table still holds a single topic, so that an update never inserts a
 * duplicate.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/APIJoinedToTopic.h"
#include "Persistance/Models/APIMuteUnmuteTopic.h"
#include "Persistance/Models/APITopics.h"
#include "Persistance/Models/APIUpdatedTopics.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"

using namespace vimble;
using namespace vimble::test;

namespace {

// A full topic. The "unknown" member holds an object, and decoding still succeeds, which shows
// that unknown members are ignored.
QJsonObject topicJson()
{
    return QJsonDocument::fromJson(R"({
        "id": 10, "updatedAt": 2000, "createdAt": 1000, "authorId": 5, "title": "Cats", "description": "All cats",
        "avatarUrl": "https://x/c.png", "contentUpdatedAt": 3000, "deleted": false, "joined": true, "muted": false,
        "reported": false, "messagesCount": 4, "authorName": "ann", "unknown": {"a": 1}
    })").object();
}

// Default topic for the store test. The holder is not taken from authorId; it is passed separately
// as the second value of the update pair.
APITopic topic(qint64 id, const QString& title = QStringLiteral("t"))
{
    APITopic value;
    value.id = id;
    value.updatedAt = ms(2000);
    value.createdAt = ms(1000);
    value.authorId = 5;
    value.title = title;
    value.description = QStringLiteral("d");
    value.avatarUrl = QStringLiteral("https://x/a.png");
    value.contentUpdatedAt = ms(3000);
    value.messagesCount = 3;
    value.authorName = QStringLiteral("ann");
    return value;
}

// User stored as the topic's holder. Only id, uid and displayName are set, and displayName is what
// the first step reads back through the link.
APIUser author(qint64 id)
{
    APIUser user;
    user.id = id;
    user.uid = QStringLiteral("u");
    user.displayName = QStringLiteral("Ann");
    return user;
}

} // namespace

TEST(TopicRecords, DecodeStrictly)
{
    const APITopic decoded = decodedOrFail<APITopic>(QJsonDocument(topicJson()).toJson());
    EXPECT_EQ(decoded.title, QStringLiteral("Cats"));
    EXPECT_EQ(decoded.contentUpdatedAt, ms(3000));
    expectRequiredMembers<APITopic>(topicJson(),
                                    { "id", "updatedAt", "createdAt", "authorId", "title", "deleted", "joined", "muted", "reported",
                                      "messagesCount" });
    // description and contentUpdatedAt are set to null and avatarUrl is removed, so this shows
    // both forms decode to none for these optional members.
    const APITopic sparse = decodedOrFail<APITopic>(
        mutated(topicJson(), { { "description", QJsonValue::Null }, { "avatarUrl", std::nullopt }, { "contentUpdatedAt", QJsonValue::Null } }));
    EXPECT_EQ(sparse.description, std::nullopt);
    EXPECT_EQ(sparse.avatarUrl, std::nullopt);
    EXPECT_EQ(sparse.contentUpdatedAt, std::nullopt);
    // A number in the required bool member "joined" fails at that member's path, so no conversion
    // from number to bool takes place.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APITopic>(mutated(topicJson(), { "joined", QJsonValue(1) }))).path, QStringLiteral("joined"));
}

TEST(TopicRecords, PagesAndResults)
{
    const QByteArray oneTopic = QJsonDocument(topicJson()).toJson(QJsonDocument::Compact);
    struct Case {
        QByteArray json;
        // Expected size of the chats list; none means chats was absent or null.
        std::optional<qsizetype> chats;
    };
    for (const auto& testCase : std::vector<Case> {
             { R"({"fetchTime": 5})", std::nullopt },
             { R"({"fetchTime": 5, "chats": null})", std::nullopt },
             { R"({"fetchTime": 5, "chats": []})", 0 },
             { "{\"fetchTime\": 5, \"chats\": [" + oneTopic + "], \"authors\": [], \"updates\": null}", 1 },
         }) {
        const APITopics page = decodedOrFail<APITopics>(testCase.json);
        EXPECT_EQ(page.chats ? std::optional(page.chats->size()) : std::nullopt, testCase.chats) << testCase.json.toStdString();
        // With the millisecondsSince1970 strategy, a fetchTime of 5 becomes 5 ms after the epoch.
        EXPECT_EQ(page.fetchTime, ms(5));
    }
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APITopics>(R"({"fetchTime": "5"})")).path, QStringLiteral("fetchTime"));
    // The error path carries the array index and the first required member found missing. The
    // topic has id but not updatedAt, so decoding fails at chats[0].updatedAt.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APITopics>(R"({"fetchTime": 5, "chats": [{"id": 1}]})")).path,
              QStringLiteral("chats[0].updatedAt"));

    // Unlike chats in APITopics, updates is required in APIUpdatedTopics and fails as missing.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIUpdatedTopics>(R"({"fetchTime": 5})")).path, QStringLiteral("updates"));
    EXPECT_EQ(decodedOrFail<APIUpdatedTopics>(R"({"fetchTime": 5, "updates": []})").authors, std::nullopt);

    // membersCount is optional and success is required; the expected value shows the member order
    // as membersCount, then success.
    EXPECT_EQ(decodedOrFail<APIJoinedToTopic>(R"({"success": true})"), (APIJoinedToTopic { std::nullopt, true }));
    EXPECT_EQ(decodedOrFail<APIJoinedToTopic>(R"({"membersCount": 3, "success": false})").membersCount, 3);
    EXPECT_EQ(decodedOrFail<APIMuteUnmuteTopic>(R"({"success": true})").success, true);
    EXPECT_TRUE(std::holds_alternative<DecodingError>(decodeJson<APIMuteUnmuteTopic>(R"({"success": "yes"})")));
}

using TopicsProviderTest = ModelStoreTest;

TEST_F(TopicsProviderTest, UpsertRules)
{
    TopicsProvider topics;
    UsersProvider users;
    // Author 5 is stored first so that holder id 5 resolves to a user whose displayName the first
    // step can read.
    users.update(author(5), storage);

    // One pass of the table: a change applied to a fresh topic(10), the holder id to pass, and the
    // checks on the stored row.
    struct Step {
        const char* name;
        std::function<void(APITopic&)> change;
        qint64 holderId;
        std::function<void(const Topic&)> check;
    };
    const std::vector<Step> steps {
        { "created with every field and its holder", [](APITopic&) { }, 5,
          [](const Topic& stored) {
              EXPECT_EQ(stored.title, QStringLiteral("t"));
              EXPECT_EQ(stored.descriptionTopic, QStringLiteral("d"));
              EXPECT_EQ(stored.messageCount, 3);
              ASSERT_TRUE(stored.topicHolder.has_value());
              EXPECT_EQ(stored.topicHolder->displayName, QStringLiteral("Ann"));
          } },
        { "updated in place, absent optionals cleared",
          [](APITopic& t) {
              t.title = QStringLiteral("renamed");
              t.description.reset();
              t.avatarUrl.reset();
              t.contentUpdatedAt.reset();
              t.authorName.reset();
              t.deleted = true;
              t.joined = true;
              t.muted = true;
              t.reported = true;
          },
          5,
          [](const Topic& stored) {
              EXPECT_EQ(stored.title, QStringLiteral("renamed"));
              EXPECT_EQ(stored.descriptionTopic, std::nullopt);
              EXPECT_EQ(stored.avatarUrl, std::nullopt);
              EXPECT_EQ(stored.contentUpdatedAt, std::nullopt);
              EXPECT_EQ(stored.authorName, std::nullopt);
              EXPECT_TRUE(stored.isDeletedTopic && stored.joined && stored.muted && stored.reported);
          } },
        { "a holder that is not stored clears the link", [](APITopic&) { }, 99,
          [](const Topic& stored) { EXPECT_EQ(stored.topicHolder, std::nullopt); } },
    };
    // Because each step rebuilds the record from topic(10), changes never carry over. The third
    // step therefore sends the original fields again and differs only in its holder id 99.
    for (const auto& step : steps) {
        APITopic record = topic(10);
        step.change(record);
        topics.update({ record, step.holderId }, storage);
        auto stored = this->stored<Topic>(10);
        ASSERT_TRUE(stored.has_value()) << step.name;
        step.check(*stored);
        EXPECT_EQ(count<Topic>(), 1) << step.name;
    }
    // Id 2^33 (8589934592) is stored as a row of its own next to topic 10, so the count becomes 2.
    topics.update({ topic(qint64(1) << 33), 5 }, storage);
    EXPECT_EQ(count<Topic>(), 2);
}
