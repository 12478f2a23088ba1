/*
 * Runs the service's HTTPS server on a background thread over one shared ServiceContext. start
 * builds everything into a local Running bundle: the context with its database and clock, the TLS
 * server, the bound port and the base URL. It then seeds the demo content, installs the routes and
 * starts the listener. The bundle moves into running_ only when every step succeeded, so a failed
 * start discards whatever it built. stop undoes this in a fixed order: release the waiting faulted
 * requests, stop the server, join the thread, then free the bundle.
 */
#include "devservice/DevService.h"

#include "devservice/Router.h"
#include "devservice/Seeder.h"
#include "devservice/ServiceContext.h"
#include "devservice/ServiceControl.h"
#include "devservice/ServiceRoutes.h"

#include <QDateTime>

#include <httplib.h>

#include <atomic>
#include <thread>

namespace vimble::devservice {

namespace {

// Large enough for a compressed photo, small enough that one request cannot exhaust memory.
constexpr size_t kMaximumPayload = 10 * 1024 * 1024;

} // namespace

// Everything that exists only while the service runs; destroying it frees the server and the
// context together.
struct DevService::Running {
    std::unique_ptr<ServiceContext> context;
    std::unique_ptr<ServiceControl> control;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    quint16 port = 0;
    QUrl baseUrl;
};

DevService::DevService(DevServiceOptions options)
    : options_(std::move(options))
{
    // Without a clock from the caller, the service reads wall time in milliseconds since 1970.
    if (!options_.clock)
        options_.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

DevService::~DevService()
{
    stop();
}

bool DevService::start(QString* error)
{
    // Every failure path ends with `return report(...)`, since the lambda stores the message when
    // the caller asked for it and always yields false.
    auto report = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (running_)
        return report(QStringLiteral("already running"));

    // Built in a local, so any early return destroys the half-built context and server while
    // running_ stays empty.
    auto running = std::make_unique<Running>();
    try {
        // The lifetime is converted from seconds to milliseconds for the context: the default 3600
        // becomes 3,600,000.
        running->context = std::make_unique<ServiceContext>(options_.databasePath, options_.clock,
                                                            options_.tokenLifetimeSeconds * 1000);
    } catch (const DatabaseError& failure) {
        return report(QStringLiteral("cannot open the database: %1").arg(QString::fromStdString(failure.what())));
    }

    running->server = std::make_unique<httplib::SSLServer>(options_.certificatePath.toLocal8Bit().constData(),
                                                           options_.keyPath.toLocal8Bit().constData());
    httplib::SSLServer& server = *running->server;
    // is_valid is false when the certificate or key could not be loaded, and then nothing is
    // bound.
    if (!server.is_valid())
        return report(QStringLiteral("cannot load the certificate or its key"));
    server.set_payload_max_length(kMaximumPayload);
    // Stopping waits for idle keep-alive connections; a short idle time keeps stops quick.
    server.set_keep_alive_timeout(1);
    // Headers and body are written apart; without this each answer waits for a delayed acknowledgement.
    server.set_tcp_nodelay(true);

    const std::string host = options_.bindAddress.toStdString();
    int port = options_.port;
    // Port 0 asks the library for a free port and gets its number back; an explicit port only
    // yields success or failure, so a failure maps to -1 and one check below covers both cases.
    if (port == 0)
        port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port))
        port = -1;
    if (port <= 0)
        return report(QStringLiteral("cannot listen on %1:%2").arg(options_.bindAddress).arg(options_.port));
    running->port = quint16(port);
    // The URL uses the public host name rather than the bind address, and the port actually bound.
    running->baseUrl = QUrl(QStringLiteral("https://%1:%2").arg(options_.publicHost).arg(port));

    ServiceContext& context = *running->context;
    // The wire encoder learns the base URL before any route can answer, so file addresses in
    // answers point at this port.
    context.wire = WireRecords(running->baseUrl.toString());
    if (options_.seed) {
        try {
            // Seeding holds the shared lock inside a transaction; a DatabaseError skips the
            // commit, and the transaction's destructor rolls the partial seed back.
            std::lock_guard lock(context.mutex);
            Database::Transaction transaction(context.db);
            seedDemoContent(context, context.clock());
            transaction.commit();
        } catch (const DatabaseError& failure) {
            return report(QStringLiteral("cannot seed: %1").arg(QString::fromStdString(failure.what())));
        }
    }

    Router router(server, context);
    installServiceRoutes(router, context);
    running->control = std::make_unique<ServiceControl>(context);
    if (options_.log) {
        // The logger keeps its own copy of the log function, so it does not depend on options_
        // later.
        server.set_logger([log = options_.log](const httplib::Request& request, const httplib::Response& response) {
            log(QStringLiteral("%1 %2 %3")
                    .arg(QString::fromStdString(request.method), QString::fromStdString(request.path))
                    .arg(response.status));
        });
    }

    std::atomic<bool> finished = false;
    running->thread = std::thread([&server, &finished] {
        server.listen_after_bind();
        finished = true;
    });
    // stop() is a no-op until the accept loop runs, so wait for it.
    while (!server.is_running() && !finished)
        std::this_thread::yield();
    // The thread finished before the accept loop was seen running, so listening failed at once;
    // the thread is joined before the failure is reported.
    if (finished) {
        running->thread.join();
        return report(QStringLiteral("the server stopped at once"));
    }
    running_ = std::move(running);
    return true;
}

void DevService::stop()
{
    if (!running_)
        return;
    // Held and gated requests are released first, so their handlers return before the server is
    // stopped and the thread is joined.
    running_->context->faults.stop();
    running_->server->stop();
    running_->thread.join();
    // The server and context are freed only after the listener thread has ended.
    running_.reset();
}

QUrl DevService::baseUrl() const
{
    return running_ ? running_->baseUrl : QUrl();
}

ServiceControl& DevService::control()
{
    // Only meaningful after a successful start, because running_ is dereferenced here without a
    // check.
    return *running_->control;
}

quint16 DevService::port() const
{
    return running_ ? running_->port : 0;
}

} // namespace vimble::devservice
