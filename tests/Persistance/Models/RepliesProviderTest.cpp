/*
 * Tests how reply records decode and how RepliesProvider stores them. The decoding test takes one
 * full reply, then removes or corrupts single members and checks which fail and which fall back to
 * none. It also checks how the reply page and the action result decode. The store test first
 * stores user 5 and message 2, so that the links can resolve. It then upserts reply 1 twice and
 * reply 2 once, reading each back through stored<Reply>, which waits for queued writes before it
 * reads.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/APIReplies.h"
#include "Persistance/Models/APIReplyActionResult.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/UsersProvider.h"

using namespace vimble;
using namespace vimble::test;

namespace {

// A complete reply with every required member present, so that expectRequiredMembers can remove or
// corrupt exactly one member per attempt against a record that otherwise decodes.
QJsonObject replyJson()
{
    return QJsonDocument::fromJson(R"({
        "id": 1, "messageId": 2, "authorId": 5, "type": "text", "vesrion": "1", "content": "re", "chatId": 10,
        "deleted": false, "reported": true, "updatedAt": 2000, "createdAt": 1000, "mimetype": "text/plain",
        "prevId": 0, "authorName": "ann", "avatarUrl": "https://x/a.png", "isSuperuser": true
    })").object();
}

// Fixed reply for the store test. prevId 3 and authorName "not stored" let the checks tell which
// incoming values reach the stored row.
APIReply reply(qint64 id)
{
    APIReply value;
    value.id = id;
    value.messageId = 2;
    value.authorId = 5;
    value.type = QStringLiteral("text");
    value.vesrion = QStringLiteral("1");
    value.content = QStringLiteral("re");
    value.chatId = 10;
    value.reported = true;
    value.updatedAt = ms(2000);
    value.createdAt = ms(1000);
    value.mimetype = QStringLiteral("text/plain");
    value.prevId = 3;
    value.authorName = QStringLiteral("not stored");
    return value;
}

} // namespace

TEST(ReplyRecords, DecodeStrictly)
{
    const APIReply decoded = decodedOrFail<APIReply>(QJsonDocument(replyJson()).toJson());
    EXPECT_EQ(decoded.reported, true);
    EXPECT_EQ(decoded.isSuperuser, true);
    // Exactly these ten members are required. The sparse decode below shows that reported and
    // vesrion may be absent.
    expectRequiredMembers<APIReply>(replyJson(), { "id", "messageId", "authorId", "type", "content", "chatId", "deleted", "updatedAt",
                                                   "createdAt", "prevId" });
    // The "vesrion" member is removed and a "version" member added; the member is read only under
    // its own key "vesrion", so the other key leaves it empty.
    const APIReply sparse = decodedOrFail<APIReply>(
        mutated(replyJson(), { { "reported", std::nullopt }, { "vesrion", std::nullopt }, { "version", QJsonValue("9") } }));
    EXPECT_EQ(sparse.reported, std::nullopt);
    EXPECT_EQ(sparse.vesrion, std::nullopt);

    // An absent authors member and a null one both decode as none, while an empty array decodes as
    // an empty list, so the page keeps "not sent" apart from "sent empty".
    for (const auto& [json, authors] : std::vector<std::pair<QByteArray, std::optional<qsizetype>>> {
             { R"({"fetchTime": 1, "replies": []})", std::nullopt },
             { R"({"fetchTime": 1, "replies": [], "authors": null})", std::nullopt },
             { R"({"fetchTime": 1, "replies": [], "authors": []})", 0 } }) {
        const APIReplies page = decodedOrFail<APIReplies>(json);
        EXPECT_EQ(page.authors ? std::optional(page.authors->size()) : std::nullopt, authors);
    }
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIReplies>(R"({"fetchTime": "1", "replies": []})")).path, QStringLiteral("fetchTime"));
    EXPECT_FALSE(decodedOrFail<APIReplyActionResult>(R"({"success": false})").success);
}

using RepliesProviderTest = ModelStoreTest;

TEST_F(RepliesProviderTest, UpsertRules)
{
    // drain waits until user 5 is written before the message and the reply that refer to it are
    // queued.
    UsersProvider().update(APIUser { 5, ms(1), ms(1), QStringLiteral("u") }, storage);
    drain();
    APIMessage parent;
    parent.id = 2;
    MessagesProvider().update({ parent, 10 }, storage);

    RepliesProvider replies;
    // The pair's second value names the message to link. Here it is 2, which is stored above, so
    // messageLinkId becomes 2.
    replies.update({ reply(1), 2 }, storage);
    const Reply created = *stored<Reply>(1);
    EXPECT_EQ(created.messageLinkId, 2);
    EXPECT_EQ(created.user->id, 5);
    EXPECT_TRUE(created.isReported);
    EXPECT_EQ(created.authorName, std::nullopt); // names come from the linked user
    EXPECT_EQ(created.prevId, 3);

    // Same id 1 again. The optionals are cleared, messageId and authorId move to 77 and 404, which
    // have no stored rows, and the pair names message 404, which is also not stored.
    APIReply second = reply(1);
    second.reported.reset();
    second.vesrion.reset();
    second.mimetype.reset();
    second.messageId = 77;
    second.authorId = 404;
    second.deleted = true;
    replies.update({ second, 404 }, storage);
    const Reply updated = *stored<Reply>(1);
    EXPECT_FALSE(updated.isReported); // absent reads as false, also over a stored true
    EXPECT_EQ(updated.version, std::nullopt);
    EXPECT_EQ(updated.mimeType, std::nullopt);
    EXPECT_EQ(updated.messageId, 77); // the record's own id is stored...
    EXPECT_EQ(updated.messageLinkId, 2); // ...while the link stays when the pair's message is not stored
    // The author id 404 matches no stored user, so the existing link to user 5 is kept.
    EXPECT_EQ(updated.user->id, 5);
    EXPECT_TRUE(updated.isDeletedReply);
    EXPECT_EQ(count<Reply>(), 1);

    // Reply 2 is new and its pair names an unstored message, so it gets no link. The messageId(2)
    // query still finds exactly this one row: reply 1 now holds messageId 77, so the predicate
    // matches the record's own messageId field, not the link.
    replies.update({ reply(2), 404 }, storage);
    EXPECT_EQ(stored<Reply>(2)->messageLinkId, std::nullopt);
    EXPECT_EQ(replies.allObjects(storage, Reply::Predicate::messageId(2), {}).size(), 1);
}
