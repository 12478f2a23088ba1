/*
 * Runs an httplib server on a loopback port whose single handler records each request and answers
 * it from a per-route script, all under one mutex. The constructor binds the port and waits until
 * the listening thread runs; tests then script routes with respond and enqueue and read back what
 * arrived. Held, delayed and silent replies block the handler thread on a condition variable that
 * release and the destructor signal. Dropping a connection without an answer finds the server's
 * socket through /proc/self/fd, since the handler cannot reach it.
 */
#include "support/LoopbackServer.h"

#include "support/TestCertificates.h"

#include <httplib.h>

#include <QDir>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace vimble::test {

namespace {

QString decodeFormComponent(QByteArray text)
{
    // '+' becomes a space before percent decoding, so an escaped %2B still decodes to a literal
    // '+': "a+b%2B" gives "a b+".
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Form and query decoding as servers do it: '+' is a space, so a client that forgets to escape
// a '+' is caught.
QList<QPair<QString, QString>> decodeForm(const QByteArray& text)
{
    QList<QPair<QString, QString>> fields;
    // An empty text yields no fields rather than the one empty pair that split would produce.
    if (text.isEmpty())
        return fields;
    for (const QByteArray& pair : text.split('&')) {
        // A pair without '=' becomes a name with a null value; only the first '=' splits, so
        // "k=a=b" gives the value "a=b".
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            fields.append({ decodeFormComponent(pair), QString() });
        else
            fields.append({ decodeFormComponent(pair.left(equals)), decodeFormComponent(pair.mid(equals + 1)) });
    }
    return fields;
}

int localPort(int fd)
{
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    // Only IPv4 sockets count; a descriptor that is not a socket, or of another family, gives -1,
    // which matches no port.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.ss_family != AF_INET)
        return -1;
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

int peerPort(int fd)
{
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.ss_family != AF_INET)
        return -1;
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

// httplib gives handlers no access to their socket, so the server's end of a connection is found
// among this process's descriptors by its two ports. Shutting it down makes the pending answer
// fail to write and the keep-alive wait end at once.
void shutDownServerSockets(int serverPort, int onlyPeerPort = -1)
{
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        bool ok = false;
        // Each entry name is a descriptor number; names that do not parse are skipped.
        const int fd = entry.toInt(&ok);
        if (!ok || localPort(fd) != serverPort)
            continue;
        const int peer = peerPort(fd);
        // The listening socket has no peer, so getpeername fails and it is left alone; given a
        // peer port, only that one client's connection is shut.
        if (peer < 0 || (onlyPeerPort >= 0 && peer != onlyPeerPort))
            continue;
        ::shutdown(fd, SHUT_RDWR);
    }
}

// Replies for one method and path: queued ones are used once each, front first, and the standing
// one serves whenever the queue is empty.
struct RouteScript {
    std::deque<ScriptedReply> queued;
    std::optional<ScriptedReply> standing;
};

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QList<QPair<QString, QString>> RecordedRequest::formFields() const
{
    return decodeForm(body);
}

ScriptedReply ScriptedReply::withStatus(int status, QByteArray body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ScriptedReply ScriptedReply::json(QByteArray body, int status)
{
    // The Content-Type set here is later handed to set_content in handle rather than sent as a
    // plain header.
    ScriptedReply reply = withStatus(status, std::move(body));
    reply.header("Content-Type", "application/json");
    return reply;
}

ScriptedReply ScriptedReply::silence()
{
    ScriptedReply reply;
    reply.kind = Kind::silence;
    return reply;
}

ScriptedReply ScriptedReply::closedConnection()
{
    ScriptedReply reply;
    reply.kind = Kind::closeConnection;
    return reply;
}

ScriptedReply& ScriptedReply::header(QByteArray name, QByteArray value)
{
    headers.append({ std::move(name), std::move(value) });
    return *this;
}

ScriptedReply& ScriptedReply::after(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

ScriptedReply& ScriptedReply::heldBack()
{
    held = true;
    return *this;
}

// Everything shared by the handler threads and the test thread; the fields after the mutex are
// read and written only under it. Handlers reach it through a raw pointer, so the destructor joins
// the listening thread before the state goes.
struct LoopbackServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    Transport transport = Transport::plain;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // The number of handlers blocked right now waiting for a release.
    std::size_t held = 0;
    // Counts releases, so an answer held back after a release waits for the next one.
    std::uint64_t releases = 0;
    std::vector<RecordedRequest> requests;
    std::map<std::pair<QByteArray, QString>, RouteScript> routes;

    // Called with the mutex held. Unknown routes, and routes with neither a queued nor a standing
    // reply, both get a 404 with an empty body.
    ScriptedReply take(const QByteArray& method, const QString& path)
    {
        auto found = routes.find({ method, path });
        if (found == routes.end())
            return ScriptedReply::withStatus(404);
        RouteScript& script = found->second;
        if (!script.queued.empty()) {
            ScriptedReply reply = std::move(script.queued.front());
            script.queued.pop_front();
            return reply;
        }
        return script.standing.value_or(ScriptedReply::withStatus(404));
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        RecordedRequest recorded;
        recorded.method = QByteArray::fromStdString(request.method);
        recorded.path = QString::fromStdString(request.path);
        recorded.target = QByteArray::fromStdString(request.target);
        const qsizetype question = recorded.target.indexOf('?');
        // The query is decoded from the raw target with decodeForm, keeping the order and any
        // repeated names.
        if (question >= 0)
            recorded.query = decodeForm(recorded.target.mid(question + 1));
        for (const auto& [name, value] : request.headers) {
            // httplib adds the connection's addresses as pseudo headers.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
                continue;
            recorded.headers.append({ QByteArray::fromStdString(name), QByteArray::fromStdString(value) });
        }
        recorded.body = QByteArray::fromStdString(request.body);
        for (const auto& [name, file] : request.files) {
            recorded.parts.append({ QString::fromStdString(file.name), QString::fromStdString(file.filename),
                                    QString::fromStdString(file.content_type), QByteArray::fromStdString(file.content) });
        }

        std::unique_lock lock(mutex);
        // The request is recorded before its reply is chosen, so a test sees it even while the
        // answer is held or silent.
        requests.push_back(recorded);
        ScriptedReply reply = take(recorded.method, recorded.path);

        if (reply.held) {
            ++held;
            // Snapshotting the release count means only a release after this point wakes it, not
            // one made before the request arrived; stopping wakes it too.
            const std::uint64_t heldAt = releases;
            wake.wait(lock, [this, heldAt] { return stopping || releases != heldAt; });
            --held;
        }
        // The delay runs after any hold, so a held and delayed reply waits for both in turn;
        // stopping cuts it short.
        if (reply.delay.count() > 0)
            wake.wait_for(lock, reply.delay, [this] { return stopping; });
        // A silent reply blocks this worker until the destructor sets stopping; the wait releases
        // the lock meanwhile.
        if (reply.kind == ScriptedReply::Kind::silence)
            wake.wait(lock, [this] { return stopping; });
        // The lock is dropped before the response is built and written, so other handlers and the
        // test thread are not kept waiting.
        lock.unlock();

        if (reply.kind == ScriptedReply::Kind::closeConnection) {
            // Shuts only this client's connection, matched by its remote port; the 500 set
            // afterwards never reaches the client because the socket is already down.
            shutDownServerSockets(port, request.remote_port);
            response.status = 500;
            return;
        }
        response.status = reply.status;
        std::string contentType;
        for (const auto& [name, value] : reply.headers) {
            // Content-Type is kept apart because set_content takes it as an argument; every other
            // header goes through set_header in order.
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                contentType = value.toStdString();
            else
                response.set_header(name.toStdString(), value.toStdString());
        }
        // A reply with neither body nor content type sends no content; a body without a type goes
        // out as application/octet-stream.
        if (!reply.body.isEmpty() || !contentType.empty())
            response.set_content(reply.body.toStdString(), contentType.empty() ? "application/octet-stream" : contentType);
    }
};

LoopbackServer::LoopbackServer(Transport transport)
    : state_(std::make_shared<State>())
{
    // A client that drops a TLS connection must not take the test process down with it.
    std::signal(SIGPIPE, SIG_IGN);

    state_->transport = transport;
    if (transport == Transport::tls) {
        const QByteArray certificate = TestCertificates::serverCertificatePath().toLocal8Bit();
        const QByteArray key = TestCertificates::serverKeyPath().toLocal8Bit();
        // The certificate and key are passed as file paths; a bad pair leaves the server invalid,
        // and the check below aborts the process.
        state_->server = std::make_unique<httplib::SSLServer>(certificate.constData(), key.constData());
    } else {
        state_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *state_->server;
    if (!server.is_valid())
        qFatal("LoopbackServer: the server could not be set up (certificates?)");

    // Without it a second request on a kept connection waits out the client's delayed
    // acknowledgement, tens of milliseconds per exchange.
    server.set_tcp_nodelay(true);
    // Two-second keep-alive and read timeouts bound how long an idle or stalled connection keeps a
    // worker busy.
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(2);
    // Captures the raw State pointer, not the shared_ptr, so the server stored in the state holds
    // no owning reference back to it.
    const auto handler = [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    };
    // The pattern ".*" sends every path of these six methods to the same handler.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    // Lets the system choose a free port and returns it, or a value not above zero on failure.
    state_->port = server.bind_to_any_port("127.0.0.1");
    if (state_->port <= 0)
        qFatal("LoopbackServer: no loopback port");
    state_->thread = std::thread([state = state_.get()] { state->server->listen_after_bind(); });
    // A stop before the loop runs would be lost and leave the thread listening for ever.
    while (!server.is_running())
        std::this_thread::yield();
}

// Setting stopping under the lock and notifying first frees handlers blocked on holds, delays and
// silence, so stop and join can finish.
LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->server->stop();
    // Connections idling in keep-alive would otherwise hold the worker threads for seconds.
    shutDownServerSockets(state_->port);
    if (state_->thread.joinable())
        state_->thread.join();
}

QUrl LoopbackServer::baseUrl() const
{
    const QString scheme = state_->transport == Transport::tls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(state_->port));
}

quint16 LoopbackServer::port() const
{
    return quint16(state_->port);
}

void LoopbackServer::respond(const QByteArray& method, const QString& path, ScriptedReply reply)
{
    std::lock_guard lock(state_->mutex);
    // Replaces any earlier standing reply for the route and leaves its queued replies untouched.
    state_->routes[{ method, path }].standing = std::move(reply);
}

void LoopbackServer::enqueue(const QByteArray& method, const QString& path, ScriptedReply reply)
{
    std::lock_guard lock(state_->mutex);
    // A route's entry is created on first use, with no standing reply until respond is called for
    // it.
    state_->routes[{ method, path }].queued.push_back(std::move(reply));
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    // Returns a copy, which stays unchanged while handlers keep recording.
    return state_->requests;
}

std::vector<RecordedRequest> LoopbackServer::requests(const QByteArray& method, const QString& path) const
{
    std::lock_guard lock(state_->mutex);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : state_->requests) {
        // Compares the decoded path exactly, so the query string plays no part in matching.
        if (request.method == method && request.path == path)
            matching.push_back(request);
    }
    return matching;
}

std::size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

std::size_t LoopbackServer::heldCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->held;
}

void LoopbackServer::release()
{
    {
        std::lock_guard lock(state_->mutex);
        // Only handlers already waiting see this as a change; one held later snapshots the new
        // count and waits for the next release.
        ++state_->releases;
    }
    state_->wake.notify_all();
}

quint16 LoopbackServer::closedPort()
{
    // Bind an ephemeral port and let it go again: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const int port = localPort(fd);
    ::close(fd);
    return quint16(port);
}

} // namespace vimble::test
