/*
 * Tests how message records are decoded from JSON: the version member is read under its wire
 * spelling, required members are checked, and nulls map to absent values. It also maps filter and
 * type texts in both directions. Against a stored user and topic, it checks MessagesProvider's
 * upsert rules: which absent fields clear or keep, how links to rows that are not stored are
 * handled, and that each write is on disk when update returns.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/APIMessageActionResult.h"
#include "Persistance/Models/APIMessages.h"
#include "Persistance/Models/MessageType.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RequestMessageFilterType.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"

using namespace vimble;
using namespace vimble::test;

namespace {

QJsonObject messageJson()
{
    // The version key is spelled "vesrion" here, as the decoder reads it, and updatedAt carries a
    // fraction.
    return QJsonDocument::fromJson(R"({
        "id": 1, "authorId": 5, "type": "text", "vesrion": "2", "content": "hi", "chatId": 10, "deleted": false,
        "liked": true, "reported": false, "repliesCount": 2, "likesCount": 3, "updatedAt": 2000.5,
        "createdAt": 1000, "mimetype": "text/plain", "prevId": 0, "authorName": "ann", "isSuperuser": false
    })").object();
}

APIMessage message(qint64 id)
{
    APIMessage value;
    value.id = id;
    value.authorId = 5;
    value.type = QStringLiteral("text");
    value.vesrion = QStringLiteral("1");
    value.content = QStringLiteral("hello");
    value.chatId = 10;
    value.repliesCount = 1;
    value.likesCount = 2;
    value.updatedAt = ms(2000);
    value.createdAt = ms(1000);
    value.mimetype = QStringLiteral("text/plain");
    value.prevId = 7;
    return value;
}

} // namespace

TEST(MessageRecords, DecodeStrictlyKeepingTheWireSpellingOfVersion)
{
    const APIMessage decoded = decodedOrFail<APIMessage>(QJsonDocument(messageJson()).toJson());
    EXPECT_EQ(decoded.vesrion, QStringLiteral("2"));
    // The fractional 2000.5 must decode equal to ms(2001).
    EXPECT_EQ(decoded.updatedAt, ms(2001));
    EXPECT_EQ(decoded.prevId, 0);
    // The listed members are the ones the record is checked to require.
    expectRequiredMembers<APIMessage>(messageJson(), { "id", "authorId", "type", "content", "chatId", "deleted", "liked", "reported",
                                                       "repliesCount", "likesCount", "updatedAt", "createdAt" });
    // Only the "vesrion" key is read: with it removed and "version" given instead, the field stays
    // empty.
    const APIMessage respelt = decodedOrFail<APIMessage>(mutated(messageJson(), { { "vesrion", std::nullopt }, { "version", QJsonValue("3") } }));
    EXPECT_EQ(respelt.vesrion, std::nullopt);
    // A null prevId decodes to nullopt, while the 0 above stays 0.
    EXPECT_EQ(decodedOrFail<APIMessage>(mutated(messageJson(), { "prevId", QJsonValue::Null })).prevId, std::nullopt);

    // A page without "messages" fails, and the error path names that member; a null "authors" is
    // accepted as absent.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIMessages>(R"({"fetchTime": 1})")).path, QStringLiteral("messages"));
    const APIMessages page = decodedOrFail<APIMessages>(R"({"fetchTime": 1, "messages": [], "authors": null})");
    EXPECT_EQ(page.authors, std::nullopt);
    EXPECT_EQ(page.updates, std::nullopt);
    EXPECT_TRUE(decodedOrFail<APIMessageActionResult>(R"({"success": true})").success);
}

TEST(MessageRecords, FilterAndTypeTexts)
{
    // Matching is exact: capitalised or empty text gives nullopt.
    const std::vector<std::pair<QString, std::optional<RequestMessageFilterType>>> cases {
        { "likes", RequestMessageFilterType::likes }, { "replies", RequestMessageFilterType::replies },
        { "own", RequestMessageFilterType::own },     { "Likes", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(requestMessageFilterTypeFromRawValue(text), expected) << text.toStdString();
    EXPECT_EQ(rawValue(RequestMessageFilterType::own), QStringLiteral("own"));
    EXPECT_EQ(requestString(MessageType::text), QStringLiteral("text"));
}

using MessagesProviderTest = ModelStoreTest;

TEST_F(MessagesProviderTest, UpsertRulesAndTheWriteIsDoneWhenUpdateReturns)
{
    UsersProvider().update(APIUser { 5, ms(1), ms(1), QStringLiteral("u") }, storage);
    APITopic topic;
    topic.id = 10;
    TopicsProvider().update({ topic, 5 }, storage);
    drain();

    MessagesProvider messages;
    // Read from the file at once: a write still queued in the store is not there yet.
    const DiskReader disk(path());
    // Reads the row straight from the file, so it only sees writes that are already committed.
    auto onDisk = [&](qint64 id) { return disk.row(QStringLiteral("Message"), id); };

    messages.update({ message(1), 10 }, storage);
    // Checked right after update, with no drain, so the write must already be on disk.
    const auto created = onDisk(1);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->value("topic").toLongLong(), 10);
    EXPECT_EQ(created->value("user").toLongLong(), 5);
    EXPECT_EQ(created->value("prevId").toLongLong(), 7);

    // Absent version and mime type clear, an absent prevId keeps, and links to rows that are
    // not stored leave the existing links alone.
    APIMessage second = message(1);
    second.vesrion.reset();
    second.mimetype.reset();
    second.prevId.reset();
    second.authorId = 404;
    second.chatId = 11;
    second.liked = true;
    second.deleted = true;
    // Author 404 and topic 404 are not stored, so the existing links to 5 and 10 must stay.
    messages.update({ second, 404 }, storage);
    EXPECT_EQ(onDisk(1)->value("chatId").toLongLong(), 11);
    const auto updated = messages.get(storage, Message::Predicate::id(1), {});
    EXPECT_EQ(updated->version, std::nullopt);
    EXPECT_EQ(updated->mimeType, std::nullopt);
    EXPECT_EQ(updated->prevId, 7);
    EXPECT_EQ(updated->chatId, 11);
    EXPECT_EQ(updated->authorId, 404);
    // Plain columns take the new chatId and authorId, while the links keep topic 10 and user 5.
    EXPECT_EQ(updated->topicLinkId, 10);
    EXPECT_EQ(updated->user->id, 5);
    EXPECT_TRUE(updated->isLiked && updated->isDeletedMessage);

    // A new message whose topic is not stored has no link and is not found through it; the
    // topic link follows the pair, not the record's chat id.
    APIMessage orphan = message(2);
    orphan.prevId.reset();
    messages.update({ orphan, 404 }, storage);
    ASSERT_TRUE(onDisk(2).has_value());
    EXPECT_TRUE(onDisk(2)->isNull("topic"));
    // An insert without prevId stores 0, unlike an update, which keeps the stored value.
    EXPECT_EQ(onDisk(2)->value("prevId").toLongLong(), 0);
    APIMessage elsewhere = message(3);
    elsewhere.chatId = 99;
    // The pair names topic 10 while the record's chatId is 99; the link follows the pair.
    messages.update({ elsewhere, 10 }, storage);
    QList<qint64> inTopic;
    for (const auto& found : messages.allObjects(storage, Message::Predicate::topicId(10), { { Message::SortKey::createdAt, true } }))
        inTopic.append(found.id);
    // Message 2 has no topic link, so only 1 and 3 are found under topic 10.
    EXPECT_EQ(inTopic, (QList<qint64> { 1, 3 }));
    EXPECT_EQ(messages.count(storage), 3);
}
