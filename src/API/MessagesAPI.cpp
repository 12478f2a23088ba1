/*
 * Maps each message call to its URL path, HTTP method and body. Topic-scoped calls put the topic
 * id in the path under "v1/chats/<id>/messages/", so it is stripped from their bodies and queries,
 * and the before/after queries send the pivot message as "id". Likes use their own paths and send
 * the request's whole JSON.
 */
#include "API/MessagesAPI.h"

#include "Platform/Foundation/Overloaded.h"

#include "Common/AppConstants.h"

namespace vimble {

namespace {


// Plain concatenation; topic 42 with "first" gives "v1/chats/42/messages/first", and an empty
// suffix leaves the path ending in a slash.
QString messagesPath(qint64 topicId, const QString& suffix)
{
    return QStringLiteral("v1/chats/") + QString::number(topicId) + QStringLiteral("/messages/") + suffix;
}

/// The body's members without the topic id, which travels in the path.
template <class Request>
QJsonObject withoutTopicId(const Request& request)
{
    QJsonObject parameters = request.toJson();
    // A create body {id, type, content} becomes {type, content}; the reads lose only their "id".
    parameters.remove(QStringLiteral("id"));
    return parameters;
}

/// The pivot message goes as "id", where the server looks for it.
QJsonObject pivotParameters(const GetMessagesBeforeAfterMessageRequest& request)
{
    QJsonObject parameters = request.toJson();
    // Inserting overwrites the topic id the request wrote under "id", so the topic stays only in
    // the path; id 7, messageId 90, limit 20 gives {id: 90, limit: 20}.
    parameters.insert(QStringLiteral("id"), request.messageId);
    parameters.remove(QStringLiteral("messageId"));
    return parameters;
}

} // namespace

QUrl MessagesAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

QString MessagesAPI::path() const
{
    return std::visit(
        Overloaded {
            // The service expects the trailing slash here, and only here.
            [](const CreateMessage& call) { return messagesPath(call.request.id, QString()); },
            [](const GetFirstMessages& call) { return messagesPath(call.request.id, QStringLiteral("first")); },
            [](const GetLastMessages& call) { return messagesPath(call.request.id, QStringLiteral("last")); },
            [](const GetMessagesBeforeMessage& call) {
                return messagesPath(call.request.id, QStringLiteral("before"));
            },
            [](const GetMessagesAfterMessage& call) { return messagesPath(call.request.id, QStringLiteral("after")); },
            [](const GetUpdatesMessages& call) { return messagesPath(call.request.id, QStringLiteral("updates")); },
            [](const GetFilteredMessages& call) { return messagesPath(call.request.id, QStringLiteral("window")); },
            [](const UpdateMessage& call) {
                // Update and delete address one message by using its id as the path suffix, e.g.
                // chat 3, message 15 gives "v1/chats/3/messages/15".
                return messagesPath(call.request.chatId, QString::number(call.request.messageId));
            },
            [](const DeleteMessage& call) {
                return messagesPath(call.request.chatId, QString::number(call.request.messageId));
            },
            [](const LikeMessage&) { return QStringLiteral("v1/likes/likeMessage"); },
            [](const UnlikeMessage&) { return QStringLiteral("v1/likes/unlikeMessage"); },
        },
        value_);
}

HttpMethod MessagesAPI::method() const
{
    // Only create, update, delete and the two like calls are named; the generic lambda makes every
    // other case, all of them reads, a GET.
    return std::visit(Overloaded {
                          [](const CreateMessage&) { return HttpMethod::post; },
                          [](const UpdateMessage&) { return HttpMethod::put; },
                          [](const DeleteMessage&) { return HttpMethod::delete_; },
                          [](const LikeMessage&) { return HttpMethod::post; },
                          [](const UnlikeMessage&) { return HttpMethod::post; },
                          [](const auto&) { return HttpMethod::get; },
                      },
                      value_);
}

HttpTask MessagesAPI::task() const
{
    // Create sends a JSON body and the reads send query parameters, matching the methods chosen in
    // method().
    return std::visit(
        Overloaded {
            [](const CreateMessage& call) { return HttpTask::json(withoutTopicId(call.request)); },
            [](const GetFirstMessages& call) { return HttpTask::query(withoutTopicId(call.request)); },
            [](const GetLastMessages& call) { return HttpTask::query(withoutTopicId(call.request)); },
            [](const GetMessagesBeforeMessage& call) { return HttpTask::query(pivotParameters(call.request)); },
            [](const GetMessagesAfterMessage& call) { return HttpTask::query(pivotParameters(call.request)); },
            [](const GetUpdatesMessages& call) { return HttpTask::query(withoutTopicId(call.request)); },
            [](const GetFilteredMessages& call) { return HttpTask::query(withoutTopicId(call.request)); },
            [](const UpdateMessage& call) {
                // Only the new content goes in the body; the chat and message ids are already in
                // the path.
                return HttpTask::json({ { QStringLiteral("content"), call.request.content } });
            },
            [](const DeleteMessage&) { return HttpTask::requestPlain(); },
            [](const LikeMessage& call) { return HttpTask::json(call.request.toJson()); },
            [](const UnlikeMessage& call) { return HttpTask::json(call.request.toJson()); },
        },
        value_);
}

} // namespace vimble
