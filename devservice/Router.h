#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace vimble::devservice {

struct ServiceContext;

/// One request being answered.
struct Exchange {
    const httplib::Request& request;
    httplib::Response& response;
    /// The service's time for this request, in milliseconds since 1970.
    qint64 now = 0;
    /// The signed-in user; 0 on public routes.
    qint64 viewer = 0;

    /// The id captured by the route pattern's group `index` (1-based).
    qint64 pathId(int index) const;
    void json(const QJsonObject& body, int status = 200);
    /// An error answer; the message names the problem, never echoes the request.
    void fail(int status, const QString& message);
};

/// Registers routes on the server. Every handler runs under the service lock inside one
/// transaction; a database failure becomes 500 and rolls back.
class Router {
public:
    enum class Access { Public, SignedIn };
    using Handler = std::function<void(Exchange&)>;

    Router(httplib::Server& server, ServiceContext& context);

    void get(const char* pattern, Access access, Handler handler);
    void post(const char* pattern, Access access, Handler handler);
    void put(const char* pattern, Access access, Handler handler);
    void remove(const char* pattern, Access access, Handler handler);

private:
    std::function<void(const httplib::Request&, httplib::Response&)> wrap(Access access, Handler handler);

    httplib::Server& server_;
    ServiceContext& context_;
};

} // namespace vimble::devservice
