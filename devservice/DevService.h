#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace vimble::devservice {

class ServiceControl;

struct DevServiceOptions {
    /// The address to listen on; loopback by default.
    QString bindAddress = QStringLiteral("127.0.0.1");
    /// The host name clients use: the base URL and the file addresses in answers carry it.
    QString publicHost = QStringLiteral("localhost");
    /// 0 picks a free port.
    quint16 port = 0;
    /// An SQLite file; empty keeps everything in memory.
    QString databasePath;
    /// Fills an empty service with demo content.
    bool seed = false;
    QString certificatePath;
    QString keyPath;
    qint64 tokenLifetimeSeconds = 3600;
    /// Milliseconds since 1970; tests pass a clock they move themselves. Empty: the system clock.
    std::function<qint64()> clock;
    /// Called with one line per answered request (method, path, status); never bodies or headers.
    std::function<void(const QString&)> log;
};

/// The local stand-in of the chat service: HTTPS on a loopback port, state in SQLite.
class DevService {
public:
    explicit DevService(DevServiceOptions options);
    ~DevService();
    DevService(const DevService&) = delete;
    DevService& operator=(const DevService&) = delete;

    /// Opens the database, binds the port and starts serving on a thread of its own. On failure
    /// returns false and tells why in `error`.
    bool start(QString* error = nullptr);
    void stop();

    /// https://<publicHost>:<port>, without a trailing slash; valid after a successful start.
    QUrl baseUrl() const;
    quint16 port() const;
    /// Faults and inspection for tests in the same process; valid while running.
    ServiceControl& control();

private:
    struct Running;

    DevServiceOptions options_;
    std::unique_ptr<Running> running_;
};

} // namespace vimble::devservice
