/*
 * Maps each TopicsAPI case to its HTTP shape. Listing, updates and creation use fixed paths under
 * v1/chats, while every per-topic case builds v1/chats/<id> with an optional suffix. The three
 * reads are GET, update is PUT, and the catch-all lambda makes create, join, leave, mute and
 * unmute POST. Reads send their parameters as a query, create and update send JSON, join sends
 * only `admin` when it is set, and the remaining cases send no body.
 */
#include "API/TopicsAPI.h"

#include "Platform/Foundation/Overloaded.h"

#include "Common/AppConstants.h"

namespace vimble {

namespace {


// Builds a per-topic path. For example, topicPath(42, "/join") gives "v1/chats/42/join", and the
// default empty suffix gives "v1/chats/42".
QString topicPath(qint64 id, const char* suffix = "")
{
    return QStringLiteral("v1/chats/") + QString::number(id) + QLatin1String(suffix);
}

// An absent request gives an empty object, so the query carries no parameters at all.
template <class Request>
QJsonObject parameters(const std::optional<Request>& request)
{
    return request ? request->toJson() : QJsonObject();
}

} // namespace

QUrl TopicsAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

QString TopicsAPI::path() const
{
    // Every case is listed explicitly, so a case added to the variant without a path lambda fails
    // to compile.
    return std::visit(Overloaded {
                          [](const GetTopics&) { return QStringLiteral("v1/chats/window"); },
                          [](const GetUpdateTopics&) { return QStringLiteral("v1/chats/updates"); },
                          [](const CreateTopic&) { return QStringLiteral("v1/chats"); },
                          [](const UpdateTopic& call) { return topicPath(call.request.id); },
                          [](const JoinTopic& call) { return topicPath(call.request.id, "/join"); },
                          [](const LeaveTopic& call) { return topicPath(call.request.id, "/leave"); },
                          [](const GetTopic& call) { return topicPath(call.request.id); },
                          [](const MuteTopic& call) { return topicPath(call.request.id, "/mute"); },
                          [](const UnmuteTopic& call) { return topicPath(call.request.id, "/unmute"); },
                      },
                      value_);
}

HttpMethod TopicsAPI::method() const
{
    // Exact-type lambdas beat the generic one in overload resolution. Any case not listed,
    // including one added later, therefore becomes POST.
    return std::visit(Overloaded {
                          [](const GetTopics&) { return HttpMethod::get; },
                          [](const GetUpdateTopics&) { return HttpMethod::get; },
                          [](const GetTopic&) { return HttpMethod::get; },
                          [](const UpdateTopic&) { return HttpMethod::put; },
                          [](const auto&) { return HttpMethod::post; },
                      },
                      value_);
}

HttpTask TopicsAPI::task() const
{
    // The generic lambda at the end gives LeaveTopic, GetTopic, MuteTopic and UnmuteTopic a
    // request with no body.
    return std::visit(Overloaded {
                          [](const GetTopics& call) { return HttpTask::query(parameters(call.request)); },
                          [](const GetUpdateTopics& call) { return HttpTask::query(parameters(call.request)); },
                          [](const CreateTopic& call) { return HttpTask::json(call.request.toJson()); },
                          [](const UpdateTopic& call) {
                              QJsonObject body = call.request.toJson();
                              // The id already travels in the path, so it is removed from the JSON
                              // body.
                              body.remove(QStringLiteral("id"));
                              return HttpTask::json(body);
                          },
                          // Built from `admin` alone, so the topic id never reaches the body.
                          [](const JoinTopic& call) {
                              // With `admin` unset, join sends no body at all rather than an empty
                              // object.
                              if (!call.request.admin)
                                  return HttpTask::requestPlain();
                              return HttpTask::json({ { QStringLiteral("admin"), *call.request.admin } });
                          },
                          [](const auto&) { return HttpTask::requestPlain(); },
                      },
                      value_);
}

} // namespace vimble
