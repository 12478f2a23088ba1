/*
 * Tests that only an item's author can change it, that changes to missing items get 404, and that
 * every write is refused without a valid access token. `kChanges` is the shared table: each row
 * pairs a method, a path builder, a body and a reader that fetches the item as its author sees it.
 * The tests compare the compact JSON text of that read before and after each request. Each case
 * builds a fresh thread through `thread()`, so one case's edit or delete cannot affect the next.
 * The 404 test depends on the order of `kChanges` matching its own array of thread copies.
 */
#include "ServiceFixture.h"

#include <QJsonDocument>

namespace vimble::test {
namespace {

/// A topic with one message and one reply, all made by one user.
struct Thread {
    qint64 topic = 0;
    qint64 message = 0;
    qint64 reply = 0;
};

// An id put in place of one real id in a thread copy, so the path names an item the test never
// made; every change on such a path is expected to be 404.
const qint64 kMissing = 999'999;

/// A change to one item of a thread, and how that item reads before and after.
struct Change {
    const char* name;
    QByteArray method;
    /// The path for the item with these ids; `kMissing` in place of the item's own id names none.
    std::function<QString(const Thread&)> path;
    QByteArray body;
    /// The item as its author reads it, or an empty object once it is gone from its list.
    std::function<QJsonObject(ServiceClient&, const Thread&)> read;
};

// Compact text lets two reads be compared as strings and printed on failure; QJsonObject keeps its
// keys sorted, so equal objects give equal text.
std::string text(const QJsonObject& item)
{
    return QJsonDocument(item).toJson(QJsonDocument::Compact).toStdString();
}

// A linear scan of one page; it returns an empty object when no item has the id, which is how a
// deleted message or reply reads as gone.
QJsonObject findById(const QJsonArray& items, qint64 id)
{
    for (const auto& item : items) {
        if (item.toObject().value("id").toInteger() == id)
            return item.toObject();
    }
    return {};
}

QJsonObject readMessage(ServiceClient& client, const Thread& thread)
{
    // Reads only the first page of at most 10 messages, which is enough because `thread()` posts
    // exactly one.
    const auto page = client.get(QStringLiteral("/v1/chats/%1/messages/first").arg(thread.topic), QUrlQuery("limit=10"));
    return findById(page.json().value("messages").toArray(), thread.message);
}

QJsonObject readReply(ServiceClient& client, const Thread& thread)
{
    const auto page = client.get(
        QStringLiteral("/v1/chats/%1/messages/%2/replies/first").arg(thread.topic).arg(thread.message),
        QUrlQuery("limit=10"));
    return findById(page.json().value("replies").toArray(), thread.reply);
}

QJsonObject readTopic(ServiceClient& client, const Thread& thread)
{
    return client.get(QStringLiteral("/v1/chats/%1").arg(thread.topic)).json();
}

QString messagePath(const Thread& thread)
{
    return QStringLiteral("/v1/chats/%1/messages/%2").arg(thread.topic).arg(thread.message);
}

QString replyPath(const Thread& thread)
{
    return QStringLiteral("/v1/chats/%1/messages/%2/replies/%3").arg(thread.topic).arg(thread.message).arg(thread.reply);
}

// Keep this order in step with `missing` in AChangeToAnItemThatIsNotThereIs404, which pairs entry
// i here with entry i there. The deletes send an empty body, and the topic edit builds its path
// inline.
const Change kChanges[] = {
    {"edit a message", "PUT", messagePath, R"({"content":"edited"})", readMessage},
    {"delete a message", "DELETE", messagePath, {}, readMessage},
    {"edit a reply", "PUT", replyPath, R"({"type":"text","content":"edited"})", readReply},
    {"delete a reply", "DELETE", replyPath, {}, readReply},
    {"edit a topic", "PUT", [](const Thread& thread) { return QStringLiteral("/v1/chats/%1").arg(thread.topic); },
     R"({"title":"edited"})", readTopic},
};

class AccessTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        // Distinct device ids register two separate users, so `boris` is never the author of
        // anything `anna` makes.
        anna = signedInClient("anna-device");
        boris = signedInClient("boris-device");
    }

    void TearDown() override
    {
        // Open connections would hold the service's stop until they idle out.
        anna.reset();
        boris.reset();
        ServiceFixture::TearDown();
    }

    // Posts the topic, then a message in it, then a reply to that message, because each path needs
    // the id made by the step before. A post that fails leaves its id at 0, since `toInteger`
    // reads a missing value as 0.
    Thread thread(ServiceClient& author)
    {
        Thread made;
        made.topic = author.postJson("/v1/chats", {{"title", "hikes"}}).json().value("id").toInteger();
        made.message = author
                           .postJson(QStringLiteral("/v1/chats/%1/messages/").arg(made.topic),
                                     {{"type", "text"}, {"content", "hello"}})
                           .json()
                           .value("id")
                           .toInteger();
        made.reply = author
                         .postJson(QStringLiteral("/v1/chats/%1/messages/%2/replies").arg(made.topic).arg(made.message),
                                   {{"type", "text"}, {"content", "re"}})
                         .json()
                         .value("id")
                         .toInteger();
        return made;
    }

    std::unique_ptr<ServiceClient> anna;
    std::unique_ptr<ServiceClient> boris;
};

TEST_F(AccessTest, OnlyTheAuthorOrHolderChangesAnItem)
{
    struct Case {
        const char* actor;
        bool author;
        int status;
    };
    // The author must get 200 and see the item change; any other user must get 403 and leave it as
    // it was.
    const Case cases[] = {{"its author", true, 200}, {"another user", false, 403}};
    // Five changes times two actors gives ten cases, each on a fresh thread.
    for (const Change& change : kChanges) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(change.name) + " as " + each.actor);
            const Thread made = thread(*anna);
            // Both reads are made as `anna`, so a refused change is checked from the author's own
            // view.
            const QJsonObject before = change.read(*anna, made);
            // Without an item to start from, a delete would compare empty with empty and prove
            // nothing.
            ASSERT_FALSE(before.isEmpty());
            ServiceClient& actor = each.author ? *anna : *boris;

            const auto answer = actor.send(change.method, change.path(made), change.body, "application/json");

            EXPECT_EQ(answer.status, each.status) << answer.body.constData();
            const QJsonObject after = change.read(*anna, made);
            // After a delete by the author the read is an empty object, so "{}" differs from the
            // item's text before.
            if (each.status == 200)
                EXPECT_NE(text(after), text(before));
            else
                EXPECT_EQ(text(after), text(before));
        }
    }
}

TEST_F(AccessTest, AChangeToAnItemThatIsNotThereIs404)
{
    const Thread made = thread(*anna);
    const Thread missingMessage{made.topic, kMissing, made.reply};
    const Thread missingReply{made.topic, made.message, kMissing};
    const Thread missingTopic{kMissing, made.message, made.reply};
    // Entry i goes with `kChanges[i]`: two message changes, two reply changes, then the topic
    // edit. For example, i = 2 ("edit a reply") builds /v1/chats/T/messages/M/replies/999999,
    // where T and M are real.
    const Thread* missing[] = {&missingMessage, &missingMessage, &missingReply, &missingReply, &missingTopic};
    for (std::size_t i = 0; i < std::size(kChanges); ++i) {
        const Change& change = kChanges[i];
        SCOPED_TRACE(change.name);
        EXPECT_EQ(anna->send(change.method, change.path(*missing[i]), change.body, "application/json").status, 404);
    }
}

TEST_F(AccessTest, EveryWriteNeedsAValidAccessToken)
{
    const Thread made = thread(*anna);
    const QString topic = QStringLiteral("/v1/chats/%1").arg(made.topic);
    const QString message = messagePath(made);
    const QString reply = replyPath(made);
    // Covers profile, registration, chat, membership, message, like, reply and report writes; the
    // upload is checked separately below because it goes out as multipart.
    const std::tuple<QByteArray, QString, QByteArray> writes[] = {
        {"PUT", "/v1/auth/user", R"({"uid":"intruder"})"},
        {"POST", "/v1/auth/users", R"({"uid":"anna"})"},
        {"POST", "/v1/chats", R"({"title":"intruder"})"},
        {"PUT", topic, R"({"title":"intruder"})"},
        {"POST", topic + "/join", {}},
        {"POST", topic + "/leave", {}},
        {"POST", topic + "/mute", {}},
        {"POST", topic + "/unmute", {}},
        {"POST", topic + "/messages/", R"({"type":"text","content":"intruder"})"},
        {"PUT", message, R"({"content":"intruder"})"},
        {"DELETE", message, {}},
        {"POST", "/v1/likes/likeMessage", QStringLiteral(R"({"itemId":%1})").arg(made.message).toUtf8()},
        {"POST", "/v1/likes/unlikeMessage", QStringLiteral(R"({"itemId":%1})").arg(made.message).toUtf8()},
        {"POST", message + "/replies", R"({"type":"text","content":"intruder"})"},
        {"PUT", reply, R"({"type":"text","content":"intruder"})"},
        {"DELETE", reply, {}},
        {"POST", "/v1/reports/chats", QStringLiteral(R"({"chatId":%1,"content":"c"})").arg(made.topic).toUtf8()},
        {"POST", "/v1/reports/messages",
         QStringLiteral(R"({"chatId":%1,"messageId":%2,"content":"c"})").arg(made.topic).arg(made.message).toUtf8()},
    };
    // With no token set, `request()` adds no authtoken header, so this client is anonymous;
    // `forged` sends a token the service never issued.
    ServiceClient anonymous(baseUrl());
    ServiceClient forged(baseUrl());
    forged.setToken(QStringLiteral("forged-token"));
    // Snapshots taken as the author, so the checks at the end show that none of the refused writes
    // changed anything.
    const QJsonObject topicBefore = readTopic(*anna, made);
    const QJsonObject messageBefore = readMessage(*anna, made);
    const QJsonObject replyBefore = readReply(*anna, made);

    for (const auto& [method, path, body] : writes) {
        SCOPED_TRACE((method + " " + path).toStdString());
        EXPECT_EQ(anonymous.send(method, path, body, "application/json").status, 401);
        EXPECT_EQ(forged.send(method, path, body, "application/json").status, 401);
    }
    EXPECT_EQ(anonymous.upload("/v1/files/upload", "bytes", "image/jpeg").status, 401);
    EXPECT_EQ(forged.upload("/v1/files/upload", "bytes", "image/jpeg").status, 401);

    EXPECT_EQ(text(readTopic(*anna, made)), text(topicBefore));
    EXPECT_EQ(text(readMessage(*anna, made)), text(messageBefore));
    EXPECT_EQ(text(readReply(*anna, made)), text(replyBefore));
}

} // namespace
} // namespace vimble::test
