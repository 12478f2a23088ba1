#include "devservice/Router.h"

#include "devservice/ServiceContext.h"

#include <QJsonDocument>

#include <httplib.h>

namespace vimble::devservice {

qint64 Exchange::pathId(int index) const
{
    bool ok = false;
    const qint64 id = QString::fromStdString(request.matches[index].str()).toLongLong(&ok);
    // The patterns accept digits only, so a failure here is an id too large to exist.
    return ok ? id : -1;
}

void Exchange::json(const QJsonObject& body, int status)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void Exchange::fail(int status, const QString& message)
{
    json(QJsonObject{{"message", message}}, status);
}

Router::Router(httplib::Server& server, ServiceContext& context)
    : server_(server)
    , context_(context)
{
}

void Router::get(const char* pattern, Access access, Handler handler)
{
    server_.Get(pattern, wrap(access, std::move(handler)));
}

void Router::post(const char* pattern, Access access, Handler handler)
{
    server_.Post(pattern, wrap(access, std::move(handler)));
}

void Router::put(const char* pattern, Access access, Handler handler)
{
    server_.Put(pattern, wrap(access, std::move(handler)));
}

void Router::remove(const char* pattern, Access access, Handler handler)
{
    server_.Delete(pattern, wrap(access, std::move(handler)));
}

namespace {

std::optional<qint64> signedInUser(ServiceContext& context, const httplib::Request& request, qint64 now)
{
    if (!request.has_header("authtoken"))
        return std::nullopt;
    const QString token = QString::fromStdString(request.get_header_value("authtoken"));
    if (token.isEmpty())
        return std::nullopt;
    return context.accounts.userForAccessToken(token, now);
}

} // namespace

std::function<void(const httplib::Request&, httplib::Response&)> Router::wrap(Access access, Handler handler)
{
    // The router goes once the routes are in; the handlers keep only the context.
    return [&context = context_, access, handler = std::move(handler)](const httplib::Request& request,
                                                                       httplib::Response& response) {
        std::lock_guard lock(context.mutex);
        Exchange exchange{request, response, context.clock()};
        try {
            Database::Transaction transaction(context.db);
            if (access == Access::SignedIn) {
                const auto viewer = signedInUser(context, request, exchange.now);
                if (!viewer) {
                    exchange.fail(401, QStringLiteral("missing or expired access token"));
                    return;
                }
                exchange.viewer = *viewer;
            }
            handler(exchange);
            transaction.commit();
        } catch (const std::exception&) {
            exchange.fail(500, QStringLiteral("internal error"));
        }
    };
}

} // namespace vimble::devservice
