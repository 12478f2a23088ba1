/*
 * Builds the fixed table of calls the soak draws from, covering topics, messages, replies,
 * reports, files, likes and profiles. Each entry pairs the HTTP method and path pattern that the
 * fault plan matches with a send function that issues the call through the session's client. That
 * function reports through `received` an empty string when the answer belongs to this call, or a
 * short reason when it does not. Writes also carry a `written` function that asks the service
 * control how often the call's marker or state landed, so the sequence can compare it with what
 * the client was told. The table is built once and shared.
 */
#include "Soak/SoakOperations.h"

#include "EndToEnd/LocalServiceSession.h"

namespace vimble::test {

namespace {

using Effect = SoakOperation::Effect;
using Handler = std::shared_ptr<APIFailureHandable>;
using Received = std::function<void(QString)>;

// Turns a check into the `received` argument: true gives an empty string, meaning the answer is
// the call's own, and false gives the reason; e.g. unless(false, "refused") yields "refused".
QString unless(bool own, const char* why)
{
    return own ? QString() : QString::fromLatin1(why);
}

// Holds for an empty list, since std::all_of over an empty range is true, so an empty page of
// messages or replies passes.
template <class Item>
bool allOf(const QList<Item>& items, const std::function<bool(const Item&)>& test)
{
    return std::all_of(items.begin(), items.end(), test);
}

// Fields in brace order are name, method, path pattern, effect, send, trace (empty for every entry
// but the like) and written (empty for reads).
std::vector<SoakOperation> makeSoakOperations()
{
    return {
        { "create a topic", "POST", "/v1/chats", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // The marker is the title, so both the answer and the service's topic count can be
              // matched to this call; the author must also be the registered holder.
              s.topics->createTopic({ .title = c.marker }, h, [c, r](const APITopic& topic) {
                  r(unless(topic.title == c.marker && topic.authorId == c.holder, "another topic"));
              });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.topicsWithTitle(c.marker); } },
        { "post a message", "POST", R"(/v1/chats/\d+/messages/)", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Posts into the call's own topic; the answer must carry the marker as content and
              // that topic's id.
              s.messages->createMessage(CreateMessageRequest(c.topic, MessageType::text, c.marker), h,
                                        [c, r](const APIMessage& message) {
                                            r(unless(message.content == c.marker && message.chatId == c.topic,
                                                     "another message"));
                                        });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.itemsWithContent(c.marker); } },
        { "reply", "POST", R"(/v1/chats/\d+/messages/\d+/replies)", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Replies to the call's message, which planning gives to no other call of the batch,
              // so a reply under a different message id belongs elsewhere.
              s.replies->createReply(CreateReplyRequest(c.topic, c.message, MessageType::text, c.marker), h,
                                     [c, r](const APIReply& reply) {
                                         r(unless(reply.content == c.marker && reply.messageId == c.message,
                                                  "another reply"));
                                     });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.itemsWithContent(c.marker); } },
        { "report a topic", "POST", "/v1/reports/chats", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Reports the other topic, with the marker as the report's content, which is what
              // reportsWithContent counts; the answer has only a success flag, so that is all that
              // can be checked.
              s.reports->reportTopic({ .chatId = c.otherTopic, .content = c.marker }, h,
                                     [r](const APIReports& answer) { r(unless(answer.success, "refused")); });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.reportsWithContent(c.marker); } },
        { "report a message", "POST", "/v1/reports/messages", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              s.reports->reportMessage({ .chatId = c.topic, .messageId = c.message, .content = c.marker }, h,
                                       [r](const APIReports& answer) { r(unless(answer.success, "refused")); });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.reportsWithContent(c.marker); } },
        { "upload a photo", "POST", "/v1/files/upload", Effect::create,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // The bytes derive from the marker, so they differ per call and filesWithData counts
              // this upload alone. The check reads back what the service stored under the returned
              // id; the session is captured by reference and must outlive the answer.
              s.files->uploadFile({ c.fileData(), QStringLiteral("image/png") }, h,
                                  [&s, c, r](const APIFile& file) {
                                      r(unless(s.control().fileData(file.id) == c.fileData(), "another file"));
                                  });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.filesWithData(c.fileData()); } },
        { "edit a message", "PUT", R"(/v1/chats/\d+/messages/\d+)", Effect::set,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Overwrites the call's message with the marker; sending it again sets the same
              // content, hence the set effect, and itemsWithContent finding it once counts as
              // written.
              s.messages->updateMessage({ c.topic, c.message, c.marker }, h,
                                        [r](const APIMessageActionResult& answer) {
                                            r(unless(answer.success, "refused"));
                                        });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) { return service.itemsWithContent(c.marker); } },
        { "like a message", "POST", "/v1/likes/likeMessage", Effect::set,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // The request names the message only by id, so the marker cannot find it among the
              // seen requests; the trace entry below matches the id instead.
              s.messages->likeMessage({ c.message }, h, [r](const APIMessageActionResult& answer) {
                  r(unless(answer.success, "refused"));
              });
          },
          // The only member of the body, so the closing brace ends the id.
          [](const SoakCall& c) { return QStringLiteral(R"("itemId":%1})").arg(c.message).toUtf8(); },
          [](devservice::ServiceControl& service, const SoakCall& c) {
              // A like is a state: 1 when the holder likes the message, 0 otherwise, never more
              // however often it was sent.
              return qint64(service.likes(c.holder, c.message) ? 1 : 0);
          } },
        { "rename the holder", "PUT", "/v1/auth/user", Effect::set,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Sets the holder's nickname to the marker; the sequence plans at most one per
              // batch.
              s.profiles->updateProfile({ .uid = c.marker }, h, [c, r](const APIUser& user) {
                  r(unless(user.uid == c.marker && user.id == c.holder, "another user"));
              });
          },
          {},
          [](devservice::ServiceControl& service, const SoakCall& c) {
              // Written once when the marker now names the holder, else 0, so a rename that landed
              // on another user also reads as 0.
              return qint64(service.userWithNickname(c.marker) == c.holder ? 1 : 0);
          } },
        { "read a topic", "GET", R"(/v1/chats/\d+)", Effect::read,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Reads have no trace and no written counter, so the sequence checks only their
              // outcome and answer.
              s.topics->getTopic({ c.otherTopic }, h,
                                 [c, r](const APITopic& topic) { r(unless(topic.id == c.otherTopic, "another topic")); });
          },
          {}, {} },
        { "read a thread", "GET", R"(/v1/chats/\d+/messages/first)", Effect::read,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Every message on the first page of up to 20 must belong to the requested topic.
              s.messages->getFirstMessages({ .id = c.otherTopic, .limit = 20 }, h, [c, r](const APIMessages& page) {
                  r(unless(allOf<APIMessage>(page.messages, [&](const APIMessage& m) { return m.chatId == c.otherTopic; }),
                           "messages of another topic"));
              });
          },
          {}, {} },
        { "read replies", "GET", R"(/v1/chats/\d+/messages/\d+/replies/first)", Effect::read,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // Reads the replies of the call's message in the soak topic; each reply must name
              // that message.
              s.replies->getFirstReplies({ .chatId = c.topic, .messageId = c.message, .limit = 20 }, h,
                                         [c, r](const APIReplies& page) {
                                             r(unless(allOf<APIReply>(page.replies,
                                                                      [&](const APIReply& reply) {
                                                                          return reply.messageId == c.message;
                                                                      }),
                                                      "replies to another message"));
                                         });
          },
          {}, {} },
        { "read the holder's profile", "GET", "/v1/auth/user", Effect::read,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              // The answer must be the registered holder's own profile.
              s.profiles->getCurrentUserProfile(h, [c, r](const APIUser& user) {
                  r(unless(user.id == c.holder, "another user"));
              }, {});
          },
          {}, {} },
        { "read a profile", "GET", R"(/v1/auth/user/\d+)", Effect::read,
          [](LocalServiceSession& s, const SoakCall& c, Handler h, Received r) {
              s.profiles->getProfileById({ c.holder }, h, [c, r](const APIUser& user) {
                  r(unless(user.id == c.holder, "another user"));
              }, {});
          },
          {}, {} },
        { "find users", "POST", "/v1/auth/users", Effect::read,
          [](LocalServiceSession& s, const SoakCall&, Handler h, Received r) {
              // Ignores the call's fields: searches a fixed uid and passes only when exactly one
              // user comes back, carrying that uid.
              s.profiles->getUsers({ .uid = QStringLiteral("anna") }, h, [r](const APIUsers& found) {
                  r(unless(found.users.size() == 1 && found.users.front().uid == QLatin1String("anna"),
                           "other users"));
              }, {});
          },
          {}, {} },
    };
}

} // namespace

// Built on the first call in a function-local static, which C++ initialises once even when first
// calls race; later calls return the same vector, so pointers the sequence keeps to its entries
// stay valid.
const std::vector<SoakOperation>& soakOperations()
{
    static const std::vector<SoakOperation> operations = makeSoakOperations();
    return operations;
}

} // namespace vimble::test
