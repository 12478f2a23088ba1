/*
 * Defines one table entry for every service request. Each entry gives the call to make, the
 * expected HTTP method, path, query, JSON body or uploaded part, the JSON the server answers with,
 * and the text the completion must produce. The helpers build answer JSON and turn each decoded
 * record into a short text, such as "topics 5" or "joined true, members -1", so a single string
 * comparison covers decoding. Entries named "operation_Variant" cover edge cases. `everyOperation`
 * keeps only the bare names, and `serviceCalls(names)` picks entries by name.
 */
#include "ServiceCalls.h"

#include <QJsonArray>

#include <QStringList>

namespace vimble::test {

namespace {

using Query = QList<QPair<QString, QString>>;

// A fixed UTC instant. Every expected "time" query is this same millisecond count, so requests
// must send milliseconds since the epoch and keep the trailing 123 ms.
QDateTime since()
{
    return QDateTime::fromMSecsSinceEpoch(1700000000123, QTimeZone::utc());
}

// A complete topic answer with only the id varying. The other fields just have to decode;
// `describe` reduces the result to "topic <id>".
QByteArray topicJson(qint64 id)
{
    return QStringLiteral(R"({"id":%1,"updatedAt":1600000000000,"createdAt":1500000000000,"authorId":3,"title":"T",)"
                          R"("deleted":false,"joined":true,"muted":false,"reported":false,"messagesCount":2})")
        .arg(id)
        .toUtf8();
}

// A complete message answer for the given id, reduced by `describe` to "message <id>".
QByteArray messageJson(qint64 id)
{
    return QStringLiteral(R"({"id":%1,"authorId":3,"type":"text","content":"hi","chatId":7,"deleted":false,)"
                          R"("liked":false,"reported":false,"repliesCount":0,"likesCount":0,)"
                          R"("updatedAt":1600000000000,"createdAt":1500000000000})")
        .arg(id)
        .toUtf8();
}

// A complete reply answer for the given id, reduced by `describe` to "reply <id>".
QByteArray replyJson(qint64 id)
{
    return QStringLiteral(R"({"id":%1,"messageId":12,"authorId":3,"type":"text","content":"re","chatId":3,)"
                          R"("deleted":false,"updatedAt":1600000000000,"createdAt":1500000000000,"prevId":0})")
        .arg(id)
        .toUtf8();
}

// Wraps a single item in a one-element array under `member`, next to a fetch time. For example,
// page("chats", topicJson(5)) decodes to a list whose description is "topics 5".
QByteArray page(const char* member, const QByteArray& item)
{
    return R"({"fetchTime":1700000000000,")" + QByteArray(member) + R"(":[)" + item + "]}";
}

// Joins the ids with commas and no spaces. Users 3 and 1 give "3,1", and an empty list gives an
// empty string.
template <class Item>
QString ids(const QList<Item>& items)
{
    QStringList result;
    for (const Item& item : items)
        result.append(QString::number(item.id));
    return result.join(QLatin1Char(','));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString describe(const APITopics& value)
{
    // A missing `chats` list counts as empty, so such an answer would be described as "topics "
    // with nothing after it.
    return QStringLiteral("topics ") + ids(value.chats.value_or(QList<APITopic>()));
}
QString describe(const APIUpdatedTopics& value)
{
    return QStringLiteral("updated topics ") + ids(value.updates);
}
QString describe(const APITopic& value)
{
    return QStringLiteral("topic %1").arg(value.id);
}
QString describe(const APIJoinedToTopic& value)
{
    // A missing member count is shown as -1. That is why a join or leave answer holding only
    // `success` reads "members -1".
    return QStringLiteral("joined %1, members %2").arg(yesNo(value.success)).arg(value.membersCount.value_or(-1));
}
QString describe(const APIMuteUnmuteTopic& value)
{
    return QStringLiteral("muted ") + yesNo(value.success);
}
QString describe(const APIMessage& value)
{
    return QStringLiteral("message %1").arg(value.id);
}
QString describe(const APIMessages& value)
{
    return QStringLiteral("messages ") + ids(value.messages);
}
QString describe(const APIMessageActionResult& value)
{
    return QStringLiteral("message action ") + yesNo(value.success);
}
QString describe(const APIReply& value)
{
    return QStringLiteral("reply %1").arg(value.id);
}
QString describe(const APIReplies& value)
{
    return QStringLiteral("replies ") + ids(value.replies);
}
QString describe(const APIReplyActionResult& value)
{
    return QStringLiteral("reply action ") + yesNo(value.success);
}

QString describe(const APIUser& value)
{
    return QStringLiteral("user %1 %2").arg(value.id).arg(value.uid);
}
QString describe(const APIUsers& value)
{
    return QStringLiteral("users ") + ids(value.users);
}
QString describe(const APIReports& value)
{
    return QStringLiteral("reported ") + yesNo(value.success);
}
QString describe(const APIFile& value)
{
    return QStringLiteral("file %1").arg(value.id);
}

// Bytes that look like a boundary and hold a NUL must arrive unchanged.
const char jpegBytes[] = "\xff\xd8\xff\r\n--boundary\r\n\0tail";
// The explicit length is one less than the array size. This drops the literal's terminating NUL
// but keeps the NUL inside it, which a plain C-string constructor would stop at.
const QByteArray jpegLike(jpegBytes, sizeof(jpegBytes) - 1);

// Sets every member of the profile request, so the body check shows that each one is serialized
// under its own key.
UpdateProfileRequest everyProfileMember()
{
    return UpdateProfileRequest { .uid = "neo",
                                  .firstName = "Thomas",
                                  .lastName = "Anderson",
                                  .displayName = "Neo",
                                  .email = "neo@example.org",
                                  .phone = "+1 555",
                                  .secondPhone = "+1 556",
                                  .age = 37,
                                  .gender = 1,
                                  .avatarId = 0 };
}

// The JSON that `everyProfileMember` must serialize to. `avatarId` is 0 here and must still be
// present, so a zero value is not dropped as if it were unset.
const QJsonObject everyProfileMemberJson { { "uid", "neo" },
                                           { "firstName", "Thomas" },
                                           { "lastName", "Anderson" },
                                           { "displayName", "Neo" },
                                           { "email", "neo@example.org" },
                                           { "phone", "+1 555" },
                                           { "secondPhone", "+1 556" },
                                           { "age", 37 },
                                           { "gender", 1 },
                                           { "avatarId", 0 } };

// Sets the type explicitly after the file, so that `std::nullopt` means "no type given" rather
// than the member's default.
UploadFileRequest upload(std::optional<QString> mimeType)
{
    UploadFileRequest request { .file = jpegLike };
    request.mimeType = std::move(mimeType);
    return request;
}

/// A completion that describes the record it receives to the caller.
template <class Record>
std::function<void(const Record&)> to(const Caller& caller)
{
    // The lambda holds its own `received`, so it does not refer back to the `Caller` object. It
    // reports each record through `describe`.
    return [received = caller.received](const Record& record) { received(describe(record)); };
}

/// Runs a service operation that returns nothing.
template <class Send>
Returned none(Send send)
{
    // Calls the operation only for its side effect and returns `std::monostate`. This gives every
    // entry the same `Returned` type and tells the endpoint test there is no handle to check.
    send();
    return std::monostate();
}

} // namespace

// Used outside this file too, by the accounts tests. The `uid` is inserted into a JSON string
// without escaping, so it must not contain quotes.
QByteArray userJson(qint64 id, const QString& uid)
{
    return QStringLiteral(R"({"id":%1,"updatedAt":1600000000000,"createdAt":1500000000000,"uid":"%2","role":0})")
        .arg(id)
        .arg(uid)
        .toUtf8();
}

std::vector<ServiceCall> serviceCalls()
{
    using S = Services;
    using C = const Caller&;
    // Answers shared by several entries. `refused` and `done` differ only in `success`, so the
    // descriptions show whether that flag passes through unchanged.
    const QByteArray topic5 = topicJson(5);
    const QByteArray topicsPage = page("chats", topic5);
    const QByteArray messagesPage = page("messages", messageJson(21));
    const QByteArray repliesPage = page("replies", replyJson(41));
    const QByteArray refused = R"({"success":false})";
    const QByteArray done = R"({"success":true})";
    const QByteArray user42 = userJson(42, "neo");
    const QByteArray file5 = R"({"id":5})";

    return {
        // Topics. Reads go in the query, writes as JSON; ids only in the path.
        { "getTopics_WithoutRequest",
          [](S& s, C c) {
              // With no request at all, the expected query is empty, and the endpoint test also
              // requires no '?' in the target.
              return none([&] { s.topics.getTopics(std::nullopt, c.handler, to<APITopics>(c), c.handlerCompletion); });
          },
          "GET",
          "/v1/chats/window",
          {},
          std::nullopt,
          topicsPage,
          "topics 5" },
        { "getTopics_WithNothingSet",
          [](S& s, C c) {
              // A default-built request also sends no query, so unset fields are left out rather
              // than sent with default values.
              return none(
                  [&] { s.topics.getTopics(GetTopicsRequest(), c.handler, to<APITopics>(c), c.handlerCompletion); });
          },
          "GET",
          "/v1/chats/window",
          {},
          std::nullopt,
          topicsPage,
          "topics 5" },
        { "getTopics",
          [](S& s, C c) {
              // With every field set, each one appears in the query, and booleans are written as
              // "true" or "false". A false `joined` is still sent.
              const GetTopicsRequest request {
                  .limit = 20, .offset = 40, .time = since(), .joined = false, .authors = true
              };
              return none([&] { s.topics.getTopics(request, c.handler, to<APITopics>(c), c.handlerCompletion); });
          },
          "GET", "/v1/chats/window",
          Query { { "limit", "20" },
                  { "offset", "40" },
                  { "time", "1700000000123" },
                  { "joined", "false" },
                  { "authors", "true" } },
          std::nullopt, topicsPage, "topics 5" },
        { "getUpdateTopics",
          [](S& s, C c) {
              // Only time and joined are sent, and joined goes out as "true".
              const GetUpdateTopicsRequest request { .time = since(), .joined = true };
              return none(
                  [&] { s.topics.getUpdateTopics(request, c.handler, to<APIUpdatedTopics>(c), c.handlerCompletion); });
          },
          "GET", "/v1/chats/updates", Query { { "time", "1700000000123" }, { "joined", "true" } }, std::nullopt,
          page("updates", topic5), "updated topics 5" },
        { "createTopic_WithATitleOnly",
          [](S& s, C c) {
              // A title alone gives a body holding only the title, so unset description and avatar
              // are left out of the JSON.
              return none(
                  [&] { s.topics.createTopic({ .title = "Cats" }, c.handler, to<APITopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats",
          {},
          QJsonObject { { "title", "Cats" } },
          topic5,
          "topic 5" },
        { "createTopic",
          [](S& s, C c) {
              // An `avatarId` of 0 is still written to the body.
              const CreateTopicRequest request { .title = "Cats", .description = "About cats", .avatarId = 0 };
              return none([&] { s.topics.createTopic(request, c.handler, to<APITopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats",
          {},
          QJsonObject { { "title", "Cats" }, { "description", "About cats" }, { "avatarId", 0 } },
          topic5,
          "topic 5" },
        { "updateTopic_WithNothingSet",
          [](S& s, C c) {
              // With only the id set, the id moves into the path and the body is an empty JSON
              // object rather than no body. It still carries the JSON Content-Type.
              return none([&] { s.topics.updateTopic({ .id = 5 }, c.handler, to<APITopic>(c), c.handlerCompletion); });
          },
          "PUT",
          "/v1/chats/5",
          {},
          QJsonObject(),
          topic5,
          "topic 5" },
        { "updateTopic",
          [](S& s, C c) {
              // Only the members that were set reach the body; the id stays in the path.
              const UpdateTopicRequest request { .id = 5, .title = "Dogs", .avatarId = 77 };
              return none([&] { s.topics.updateTopic(request, c.handler, to<APITopic>(c), c.handlerCompletion); });
          },
          "PUT",
          "/v1/chats/5",
          {},
          QJsonObject { { "title", "Dogs" }, { "avatarId", 77 } },
          topic5,
          "topic 5" },
        { "joinTopic",
          [](S& s, C c) {
              // Without the admin flag there is no body at all. The answer includes a member
              // count, which the description shows as 8.
              return none(
                  [&] { s.topics.joinTopic({ .id = 5 }, c.handler, to<APIJoinedToTopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats/5/join",
          {},
          std::nullopt,
          R"({"membersCount":8,"success":true})",
          "joined true, members 8" },
        { "joinTopic_AsAdmin",
          [](S& s, C c) {
              // Setting admin adds a body holding `{"admin": true}`. The refused answer has no
              // member count, so the description shows -1.
              const JoinTopicRequest request { .id = 5, .admin = true };
              return none(
                  [&] { s.topics.joinTopic(request, c.handler, to<APIJoinedToTopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats/5/join",
          {},
          QJsonObject { { "admin", true } },
          refused,
          "joined false, members -1" },
        { "leaveTopic",
          [](S& s, C c) {
              // Leaving sends no body. Its answer is described through the same join record, so a
              // successful leave reads "joined true, members -1".
              return none([&] { s.topics.leaveTopic({ 5 }, c.handler, to<APIJoinedToTopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats/5/leave",
          {},
          std::nullopt,
          done,
          "joined true, members -1" },
        { "getTopic",
          [](S& s, C c) {
              return none([&] { s.topics.getTopic({ 5 }, c.handler, to<APITopic>(c), c.handlerCompletion); });
          },
          "GET",
          "/v1/chats/5",
          {},
          std::nullopt,
          topic5,
          "topic 5" },
        { "muteTopic",
          [](S& s, C c) {
              // The topic id goes only into the path. Mute and unmute send no body.
              return none(
                  [&] { s.topics.muteTopic({ 42 }, c.handler, to<APIMuteUnmuteTopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats/42/mute",
          {},
          std::nullopt,
          refused,
          "muted false" },
        { "unmuteTopic",
          [](S& s, C c) {
              return none(
                  [&] { s.topics.unmuteTopic({ 42 }, c.handler, to<APIMuteUnmuteTopic>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/chats/42/unmute",
          {},
          std::nullopt,
          done,
          "muted true" },

        // Messages. Creation alone ends in a slash; a pivot message goes as "id".
        { "createMessage",
          [](S& s, C c) {
              return none([&] {
                  // The ampersand in the content must arrive unchanged inside the JSON body. This
                  // is the only message path that ends with a slash.
                  s.messages.createMessage({ 7, MessageType::text, "Hello & bye" }, c.handler, to<APIMessage>(c),
                                           c.handlerCompletion);
              });
          },
          "POST",
          "/v1/chats/7/messages/",
          {},
          QJsonObject { { "type", "text" }, { "content", "Hello & bye" } },
          messageJson(21),
          "message 21" },
        { "getFirstMessages",
          [](S& s, C c) -> Returned {
              // The explicit `Returned` return type passes on the cancellable handle, which the
              // endpoint test requires to hold a value.
              return s.messages.getFirstMessages({ .id = 7, .limit = 30 }, c.handler, to<APIMessages>(c),
                                                 c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/first", Query { { "limit", "30" } }, std::nullopt, messagesPage, "messages 21" },
        { "getLastMessages",
          [](S& s, C c) -> Returned {
              return s.messages.getLastMessages({ .id = 7, .limit = 30, .authors = false }, c.handler,
                                                to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/last", Query { { "limit", "30" }, { "authors", "false" } }, std::nullopt,
          messagesPage, "messages 21" },
        { "getMessagesBeforeMessage",
          [](S& s, C c) -> Returned {
              // The pivot message id is sent as the query key "id", not "messageId".
              return s.messages.getMessagesBeforeMessage({ .id = 7, .messageId = 300, .limit = 30, .authors = true },
                                                         c.handler, to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/before", Query { { "id", "300" }, { "limit", "30" }, { "authors", "true" } },
          std::nullopt, messagesPage, "messages 21" },
        { "getMessagesAfterMessage",
          [](S& s, C c) -> Returned {
              return s.messages.getMessagesAfterMessage({ .id = 7, .messageId = 300, .limit = 30 }, c.handler,
                                                        to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/after", Query { { "id", "300" }, { "limit", "30" } }, std::nullopt, messagesPage,
          "messages 21" },
        { "getUpdatesMessages",
          [](S& s, C c) -> Returned {
              // The update window is given by time, startId and endId, all sent in the query.
              return s.messages.getUpdatesMessages({ .id = 7, .time = since(), .startId = 100, .endId = 300 },
                                                   c.handler, to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/updates",
          Query { { "time", "1700000000123" }, { "startId", "100" }, { "endId", "300" } }, std::nullopt, messagesPage,
          "messages 21" },
        { "getFilteredMessages",
          [](S& s, C c) -> Returned {
              // Positional fields: the filter kind, then limit and offset. The filter is sent as
              // its lowercase name, "likes".
              return s.messages.getFilteredMessages({ 7, RequestMessageFilterType::likes, 30, 60 }, c.handler,
                                                    to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/window", Query { { "filter", "likes" }, { "limit", "30" }, { "offset", "60" } },
          std::nullopt, messagesPage, "messages 21" },
        { "getFilteredMessages_SinceATime",
          [](S& s, C c) -> Returned {
              // Adding a time and authors appends both to the query. An offset of 0 is still sent.
              return s.messages.getFilteredMessages({ 7, RequestMessageFilterType::own, 30, 0, since(), true },
                                                    c.handler, to<APIMessages>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/7/messages/window",
          Query { { "filter", "own" },
                  { "limit", "30" },
                  { "offset", "0" },
                  { "time", "1700000000123" },
                  { "authors", "true" } },
          std::nullopt, messagesPage, "messages 21" },
        { "updateMessage",
          [](S& s, C c) -> Returned {
              // A message edit sends only the content, with no type. A reply edit sends both.
              return s.messages.updateMessage({ 7, 300, "Edited" }, c.handler, to<APIMessageActionResult>(c),
                                              c.handlerCompletion);
          },
          "PUT",
          "/v1/chats/7/messages/300",
          {},
          QJsonObject { { "content", "Edited" } },
          refused,
          "message action false" },
        { "deleteMessage",
          [](S& s, C c) -> Returned {
              // A delete puts both ids in the path and sends no body.
              return s.messages.deleteMessage({ 7, 300 }, c.handler, to<APIMessageActionResult>(c),
                                              c.handlerCompletion);
          },
          "DELETE",
          "/v1/chats/7/messages/300",
          {},
          std::nullopt,
          done,
          "message action true" },
        { "likeMessage",
          [](S& s, C c) -> Returned {
              // The like path has no chat id. The message id goes in the body as "itemId".
              return s.messages.likeMessage({ 300 }, c.handler, to<APIMessageActionResult>(c), c.handlerCompletion);
          },
          "POST",
          "/v1/likes/likeMessage",
          {},
          QJsonObject { { "itemId", 300 } },
          refused,
          "message action false" },
        { "unlikeMessage",
          [](S& s, C c) -> Returned {
              // Unliking uses the same body shape as liking, on its own path.
              return s.messages.unlikeMessage({ 300 }, c.handler, to<APIMessageActionResult>(c), c.handlerCompletion);
          },
          "POST",
          "/v1/likes/unlikeMessage",
          {},
          QJsonObject { { "itemId", 300 } },
          done,
          "message action true" },

        // Replies. No path ends in a slash; a pivot reply goes as "id".
        { "createReply",
          [](S& s, C c) {
              return none([&] {
                  // Both the chat id and the message id go into the path, and the body holds only
                  // the type and content.
                  s.replies.createReply({ 3, 12, MessageType::text, "Re: hi" }, c.handler, to<APIReply>(c),
                                        c.handlerCompletion);
              });
          },
          "POST",
          "/v1/chats/3/messages/12/replies",
          {},
          QJsonObject { { "type", "text" }, { "content", "Re: hi" } },
          replyJson(41),
          "reply 41" },
        { "getFirstReplies",
          [](S& s, C c) -> Returned {
              // The chat and message ids go into the path, and only the limit goes into the query.
              return s.replies.getFirstReplies({ .chatId = 3, .messageId = 12, .limit = 25 }, c.handler,
                                               to<APIReplies>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/3/messages/12/replies/first", Query { { "limit", "25" } }, std::nullopt, repliesPage,
          "replies 41" },
        { "getLastReplies",
          [](S& s, C c) -> Returned {
              return s.replies.getLastReplies({ .chatId = 3, .messageId = 12, .limit = 25, .authors = false },
                                              c.handler, to<APIReplies>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/3/messages/12/replies/last", Query { { "limit", "25" }, { "authors", "false" } },
          std::nullopt, repliesPage, "replies 41" },
        { "getRepliesBeforeReply",
          [](S& s, C c) -> Returned {
              // The pivot reply id is sent as the query key "id".
              return s.replies.getRepliesBeforeReply({ .chatId = 3, .messageId = 12, .replyId = 40, .limit = 25 },
                                                     c.handler, to<APIReplies>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/3/messages/12/replies/before", Query { { "id", "40" }, { "limit", "25" } }, std::nullopt,
          repliesPage, "replies 41" },
        { "getRepliesAfterReply",
          [](S& s, C c) -> Returned {
              return s.replies.getRepliesAfterReply(
                  { .chatId = 3, .messageId = 12, .replyId = 40, .limit = 25, .authors = true }, c.handler,
                  to<APIReplies>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/3/messages/12/replies/after",
          Query { { "id", "40" }, { "limit", "25" }, { "authors", "true" } }, std::nullopt, repliesPage, "replies 41" },
        { "getUpdatesReplies",
          [](S& s, C c) -> Returned {
              // Same update window as messages, scoped to one message's replies.
              return s.replies.getUpdatesReplies(
                  { .chatId = 3, .messageId = 12, .time = since(), .startId = 40, .endId = 44 }, c.handler,
                  to<APIReplies>(c), c.handlerCompletion);
          },
          "GET", "/v1/chats/3/messages/12/replies/updates",
          Query { { "time", "1700000000123" }, { "startId", "40" }, { "endId", "44" } }, std::nullopt, repliesPage,
          "replies 41" },
        { "updateReply",
          [](S& s, C c) -> Returned {
              // A reply edit sends the type as well as the content. The reply id ends the path.
              return s.replies.updateReply({ 3, 12, 40, MessageType::text, "Edited" }, c.handler,
                                           to<APIReplyActionResult>(c), c.handlerCompletion);
          },
          "PUT",
          "/v1/chats/3/messages/12/replies/40",
          {},
          QJsonObject { { "type", "text" }, { "content", "Edited" } },
          refused,
          "reply action false" },
        { "deleteReply",
          [](S& s, C c) -> Returned {
              // Three ids in the path, the DELETE method, and no body.
              return s.replies.deleteReply({ 3, 12, 40 }, c.handler, to<APIReplyActionResult>(c), c.handlerCompletion);
          },
          "DELETE",
          "/v1/chats/3/messages/12/replies/40",
          {},
          std::nullopt,
          done,
          "reply action true" },

        // Users. Every profile member travels as JSON; an id only in the path.
        { "updateProfile",
          [](S& s, C c) {
              // A profile request holding only the uid gives a body with that single key.
              return none(
                  [&] { s.users.updateProfile({ .uid = "neo" }, c.handler, to<APIUser>(c), c.handlerCompletion); });
          },
          "PUT",
          "/v1/auth/user",
          {},
          QJsonObject { { "uid", "neo" } },
          user42,
          "user 42 neo" },
        { "updateProfile_WithEveryMember",
          [](S& s, C c) {
              return none([&] {
                  s.users.updateProfile(everyProfileMember(), c.handler, to<APIUser>(c), c.handlerCompletion);
              });
          },
          "PUT",
          "/v1/auth/user",
          {},
          everyProfileMemberJson,
          user42,
          "user 42 neo" },
        { "getCurrentUserProfile",
          [](S& s, C c) {
              // Reads the current user and takes no request. The path has no id in it.
              return none([&] { s.users.getCurrentUserProfile(c.handler, to<APIUser>(c), c.handlerCompletion); });
          },
          "GET",
          "/v1/auth/user",
          {},
          std::nullopt,
          user42,
          "user 42 neo" },
        { "getProfileById",
          [](S& s, C c) {
              // The requested user id appears only in the path, and there is no body.
              return none(
                  [&] { s.users.getProfileById({ .userId = 7 }, c.handler, to<APIUser>(c), c.handlerCompletion); });
          },
          "GET",
          "/v1/auth/user/7",
          {},
          std::nullopt,
          userJson(7, "trinity"),
          "user 7 trinity" },
        { "getUsers",
          [](S& s, C c) {
              return none([&] {
                  // The user search posts a request shaped like a profile as its JSON body, not as
                  // a query.
                  s.users.getUsers(everyProfileMember(), c.handler, to<APIUsers>(c), c.handlerCompletion);
              });
          },
          "POST",
          "/v1/auth/users",
          {},
          everyProfileMemberJson,
          "{\"users\":[" + userJson(7, "trinity") + "]}",
          "users 7" },

        // Reports. A report made from ids alone carries the default text and no attachments.
        { "reportTopic",
          [](S& s, C c) {
              return none([&] {
                  // With only the chat id set, the body still carries the default text "bad name"
                  // and an empty attachments array.
                  s.reports.reportTopic({ .chatId = 42 }, c.handler, to<APIReports>(c), c.handlerCompletion);
              });
          },
          "POST",
          "/v1/reports/chats",
          {},
          QJsonObject { { "chatId", 42 }, { "content", "bad name" }, { "attachments", QJsonArray() } },
          done,
          "reported true" },
        { "reportTopic_WithoutAttachments",
          [](S& s, C c) {
              // Explicitly unset attachments remove the key from the body entirely. This differs
              // from the default case, which sends an empty array.
              const ReportTopicRequest request { .chatId = 42, .content = "spam", .attachments = std::nullopt };
              return none([&] { s.reports.reportTopic(request, c.handler, to<APIReports>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/reports/chats",
          {},
          QJsonObject { { "chatId", 42 }, { "content", "spam" } },
          refused,
          "reported false" },
        { "reportMessage",
          [](S& s, C c) {
              return none([&] {
                  // The message report's default text is "bad message", also sent with an empty
                  // attachments array.
                  s.reports.reportMessage({ .chatId = 7, .messageId = 99 }, c.handler, to<APIReports>(c),
                                          c.handlerCompletion);
              });
          },
          "POST",
          "/v1/reports/messages",
          {},
          QJsonObject {
              { "chatId", 7 }, { "messageId", 99 }, { "content", "bad message" }, { "attachments", QJsonArray() } },
          done,
          "reported true" },
        { "reportMessage_WithContentAndAttachments",
          [](S& s, C c) {
              // Attachment ids become a JSON array of numbers, here [3, 4].
              const ReportMessageRequest request {
                  .chatId = 7, .messageId = 99, .content = "abuse", .attachments = QList<qint64> { 3, 4 }
              };
              return none(
                  [&] { s.reports.reportMessage(request, c.handler, to<APIReports>(c), c.handlerCompletion); });
          },
          "POST",
          "/v1/reports/messages",
          {},
          QJsonObject {
              { "chatId", 7 }, { "messageId", 99 }, { "content", "abuse" }, { "attachments", QJsonArray { 3, 4 } } },
          refused,
          "reported false" },

        // Files. The one part is named "file"; a type that is not a plain media type is not sent.
        { "uploadFile",
          [](S& s, C c) {
              // With the type left at its default, the part arrives typed "image/jpeg". An
              // explicit `std::nullopt` arrives as an empty type instead.
              return none(
                  [&] { s.files.uploadFile({ .file = jpegLike }, c.handler, to<APIFile>(c), c.handlerCompletion); });
          },
          "POST", "/v1/files/upload", {}, std::nullopt, file5, "file 5", UploadedPart { jpegLike, "image/jpeg" } },
        { "uploadFile_WithAnotherType",
          [](S& s, C c) {
              return none(
                  [&] { s.files.uploadFile(upload("image/png"), c.handler, to<APIFile>(c), c.handlerCompletion); });
          },
          "POST", "/v1/files/upload", {}, std::nullopt, file5, "file 5", UploadedPart { jpegLike, "image/png" } },
        { "uploadFile_WithoutAType",
          [](S& s, C c) {
              // An explicit `std::nullopt` type gives the part an empty content type.
              return none(
                  [&] { s.files.uploadFile(upload(std::nullopt), c.handler, to<APIFile>(c), c.handlerCompletion); });
          },
          "POST", "/v1/files/upload", {}, std::nullopt, file5, "file 5", UploadedPart { jpegLike, "" } },
        { "uploadFile_WithATypeThatWouldAddAHeader",
          [](S& s, C c) {
              return none([&] {
                  // A type holding CR LF and a second header line is replaced by
                  // "application/octet-stream". The endpoint test also still finds exactly one
                  // part.
                  s.files.uploadFile(upload("image/png\r\nContent-Disposition: form-data; name=\"evil\""), c.handler,
                                     to<APIFile>(c), c.handlerCompletion);
              });
          },
          "POST", "/v1/files/upload", {}, std::nullopt, file5, "file 5",
          UploadedPart { jpegLike, "application/octet-stream" } },
        { "uploadFile_WithATypeWithParameters",
          [](S& s, C c) {
              return none([&] {
                  // A type with parameters after a semicolon is also replaced by
                  // "application/octet-stream" rather than passed through.
                  s.files.uploadFile(upload("text/html; charset=utf-8"), c.handler, to<APIFile>(c),
                                     c.handlerCompletion);
              });
          },
          "POST", "/v1/files/upload", {}, std::nullopt, file5, "file 5",
          UploadedPart { jpegLike, "application/octet-stream" } },
    };
}

std::vector<ServiceCall> everyOperation()
{
    std::vector<ServiceCall> operations = serviceCalls();
    // Bare operation names contain no underscore. This keeps one entry per operation, so
    // "getTopics" stays and "getTopics_WithoutRequest" is removed.
    std::erase_if(operations, [](const ServiceCall& call) { return call.name.find('_') != std::string::npos; });
    return operations;
}

// Returns entries in the order of `names`. A name given twice returns its entry twice, and an
// unknown name adds nothing. The whole table is rebuilt on each call.
std::vector<ServiceCall> serviceCalls(const std::vector<std::string>& names)
{
    const std::vector<ServiceCall> all = serviceCalls();
    std::vector<ServiceCall> chosen;
    for (const std::string& name : names) {
        for (const ServiceCall& call : all) {
            if (call.name == name)
                chosen.push_back(call);
        }
    }
    return chosen;
}

} // namespace vimble::test
