/*
 * Adapts the HTTP server to the service. Each registered handler is wrapped so that test faults
 * are applied first. The request then runs under the service mutex inside one database
 * transaction, with the viewer resolved from its access token. The Exchange passed to handlers
 * carries the request, the response, one clock reading and the viewer, and its json and fail
 * helpers write the answer. Faults can gate a request, answer it with a canned body, or let it run
 * and then cut the connection, and requests can be recorded for tests.
 */
#include "devservice/Router.h"

#include "devservice/ServiceContext.h"

#include <QJsonDocument>

#include <httplib.h>
#include <openssl/ssl.h>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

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

void serveLocked(ServiceContext& context, Router::Access access, const Router::Handler& handler,
            const httplib::Request& request, httplib::Response& response)
{
    std::lock_guard lock(context.mutex);
    // The clock is read once here, so every write in one request shares the same time.
    Exchange exchange{request, response, context.clock()};
    try {
        Database::Transaction transaction(context.db);
        if (access == Router::Access::SignedIn) {
            const auto viewer = signedInUser(context, request, exchange.now);
            // Returning here skips both the handler and the commit.
            if (!viewer) {
                exchange.fail(401, QStringLiteral("missing or expired access token"));
                return;
            }
            exchange.viewer = *viewer;
        }
        // A handler that answers with fail still returns normally, so its writes are committed;
        // only a thrown exception skips commit.
        handler(exchange);
        transaction.commit();
    } catch (const std::exception&) {
        // The transaction has left scope by now, and this answer replaces whatever status and body
        // the handler had set.
        exchange.fail(500, QStringLiteral("internal error"));
    }
}

QByteArray bodyOf(const httplib::Request& request)
{
    QByteArray body = QByteArray::fromStdString(request.body);
    for (const auto& [name, part] : request.files)
        body += QByteArray::fromStdString(part.content);
    return body;
}

int socketOf(const httplib::Request& request)
{
    // Only TLS connections expose their socket here; on plain ones this is -1, and hangUp and
    // waitForHangUp then do nothing.
    return request.ssl ? SSL_get_fd(request.ssl) : -1;
}

// Whatever the server writes afterwards goes nowhere: the client sees the connection close.
void hangUp(const httplib::Request& request)
{
    if (const int socket = socketOf(request); socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

// A client that stops waiting closes its connection; the service waits for that, or for its stop.
void waitForHangUp(const httplib::Request& request, const FaultPlan& faults)
{
    const int socket = socketOf(request);
    if (socket < 0)
        return;
    pollfd watched{socket, POLLIN | POLLRDHUP, 0};
    while (!faults.stopping()) {
        // Polls in 100 ms steps so that a stop is noticed within that time. A timeout or EINTR
        // loops, while readable data, a hang-up or any other poll error ends the wait.
        const int ready = ::poll(&watched, 1, 100);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return;
    }
}

} // namespace

std::function<void(const httplib::Request&, httplib::Response&)> Router::wrap(Access access, Handler handler)
{
    // The router goes once the routes are in; the handlers keep only the context.
    return [&context = context_, access, handler = std::move(handler)](const httplib::Request& request,
                                                                       httplib::Response& response) {
        // Made first so that it spans the whole callback, gate wait and held answer included.
        const FaultPlan::Serving serving(context.faults);
        std::optional<Fault> fault = context.faults.take(request.method, request.path);
        if (fault && fault->kind == Fault::Kind::gate) {
            // Outside the service lock, so that a gated request keeps nothing else waiting.
            context.faults.waitAtGate();
            // A gated request then carries on as if no fault had been armed.
            fault.reset();
        }
        SeenRequest seen;
        seen.method = QString::fromStdString(request.method);
        seen.target = QString::fromStdString(request.target);
        if (context.faults.recording())
            seen.body = bodyOf(request);
        if (fault && fault->kind == Fault::Kind::answer) {
            response.status = fault->status;
            response.set_content(fault->body.toStdString(), "application/json");
            seen.status = fault->status;
            seen.answered = false;
            context.faults.record(std::move(seen));
            return;
        }
        // A fault with handled set still runs the handler and commits its changes; the client just
        // never receives that answer.
        if (!fault || fault->handled) {
            serveLocked(context, access, handler, request, response);
            seen.status = response.status;
            seen.handled = true;
        }
        // Any fault that reaches this point is neither gate nor answer, and each one ends with the
        // connection shut down.
        if (fault) {
            seen.answered = false;
            // Outside the service lock, so that a held answer keeps nothing else waiting.
            if (fault->kind == Fault::Kind::hold)
                waitForHangUp(request, context.faults);
            hangUp(request);
        }
        context.faults.record(std::move(seen));
    };
}

} // namespace vimble::devservice
