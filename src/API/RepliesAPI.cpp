/*
 * Turns the one call held by a RepliesAPI into its HTTP parts: one base URL for all, a path under
 * the topic and message, an HTTP method, and a task that says where the parameters go. Each part
 * is chosen with std::visit over Overloaded lambdas, one per alternative or a generic fallback.
 * The helpers in the anonymous namespace build the path from chatId and messageId, and strip those
 * ids from the parameters. For a page before or after a reply, they also rename replyId to id.
 */
#include "API/RepliesAPI.h"

#include "Platform/Foundation/Overloaded.h"

#include "Common/AppConstants.h"

namespace vimble {

namespace {


/// "v1/chats/<topic>/messages/<message>/replies", then the suffix; no trailing slash.
template <class Request>
QString repliesPath(const Request& request, const QString& suffix = QString())
{
    // The ids are written in decimal. For example, chatId 5, messageId 12 and suffix "first" give
    // "v1/chats/5/messages/12/replies/first".
    QString path = QStringLiteral("v1/chats/") + QString::number(request.chatId) + QStringLiteral("/messages/")
        + QString::number(request.messageId) + QStringLiteral("/replies");
    // With the default empty suffix, as for creation, the path ends at "replies".
    if (!suffix.isEmpty())
        path += QLatin1Char('/') + suffix;
    return path;
}

/// The body's members without the ids that travel in the path.
template <class Request>
QJsonObject withoutPathIds(const Request& request)
{
    // Works for any request with a toJson() returning a QJsonObject. Removing a key that is absent
    // changes nothing.
    QJsonObject parameters = request.toJson();
    parameters.remove(QStringLiteral("chatId"));
    parameters.remove(QStringLiteral("messageId"));
    return parameters;
}

/// The pivot reply goes as "id", where the server looks for it.
QJsonObject pivotParameters(const GetRepliesBeforeAfterReplyRequest& request)
{
    QJsonObject parameters = withoutPathIds(request);
    // replyId is dropped before id is inserted, so the reply is not sent under both names. For
    // example, with chatId 5, messageId 12 and replyId 40, the query carries id=40 and none of the
    // three original keys.
    parameters.remove(QStringLiteral("replyId"));
    // insert replaces any "id" already present.
    parameters.insert(QStringLiteral("id"), request.replyId);
    return parameters;
}

} // namespace

QUrl RepliesAPI::baseURL() const
{
    // Every case goes to the same API root; only path, method and task vary.
    return AppConstants::ApiConstants::apiUrl();
}

QString RepliesAPI::path() const
{
    // Every alternative has its own lambda here. Adding a case to Case without adding a lambda
    // makes this visit fail to compile.
    return std::visit(
        Overloaded {
            [](const CreateReply& call) { return repliesPath(call.request); },
            [](const GetFirstReplies& call) { return repliesPath(call.request, QStringLiteral("first")); },
            [](const GetLastReplies& call) { return repliesPath(call.request, QStringLiteral("last")); },
            [](const GetRepliesBeforeReply& call) { return repliesPath(call.request, QStringLiteral("before")); },
            [](const GetRepliesAfterReply& call) { return repliesPath(call.request, QStringLiteral("after")); },
            [](const GetUpdatesReplies& call) { return repliesPath(call.request, QStringLiteral("updates")); },
            [](const UpdateReply& call) { return repliesPath(call.request, QString::number(call.request.replyId)); },
            [](const DeleteReply& call) { return repliesPath(call.request, QString::number(call.request.replyId)); },
        },
        value_);
}

HttpMethod RepliesAPI::method() const
{
    // The generic lambda catches every read, and any new case too, so a new write would be sent as
    // GET until it gets its own lambda.
    return std::visit(Overloaded {
                          [](const CreateReply&) { return HttpMethod::post; },
                          [](const UpdateReply&) { return HttpMethod::put; },
                          [](const DeleteReply&) { return HttpMethod::delete_; },
                          [](const auto&) { return HttpMethod::get; },
                      },
                      value_);
}

HttpTask RepliesAPI::task() const
{
    // Create sends a JSON body, the reads send query parameters, and delete sends no parameters.
    // The before and after pages use pivotParameters so that the reply appears as "id".
    return std::visit(
        Overloaded {
            [](const CreateReply& call) { return HttpTask::json(withoutPathIds(call.request)); },
            [](const GetFirstReplies& call) { return HttpTask::query(withoutPathIds(call.request)); },
            [](const GetLastReplies& call) { return HttpTask::query(withoutPathIds(call.request)); },
            [](const GetRepliesBeforeReply& call) { return HttpTask::query(pivotParameters(call.request)); },
            [](const GetRepliesAfterReply& call) { return HttpTask::query(pivotParameters(call.request)); },
            [](const GetUpdatesReplies& call) { return HttpTask::query(withoutPathIds(call.request)); },
            [](const UpdateReply& call) {
                // The body is built by hand from type and content, so no other member of the
                // request is sent. The ids go only in the path.
                return HttpTask::json({ { QStringLiteral("type"), call.request.type },
                                        { QStringLiteral("content"), call.request.content } });
            },
            [](const DeleteReply&) { return HttpTask::requestPlain(); },
        },
        value_);
}

} // namespace vimble
