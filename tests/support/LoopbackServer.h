#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

namespace vimble::test {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

/// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    /// The decoded path, "/v1/auth/register".
    QString path;
    /// The request target exactly as it arrived on the wire, path and query still encoded.
    QByteArray target;
    /// The decoded query items, in the order they were sent.
    QList<QPair<QString, QString>> query;
    HeaderList headers;
    /// The raw body; empty for multipart requests, whose parts are in `parts`.
    QByteArray body;

    struct Part {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };
    /// The parts of a multipart/form-data body, ordered by name.
    QList<Part> parts;

    /// The first header of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    /// The body read as an application/x-www-form-urlencoded form, in order.
    QList<QPair<QString, QString>> formFields() const;
};

/// How the server answers one request.
struct ScriptedReply {
    enum class Kind {
        answer,
        /// Reads the request and never answers, until the server stops.
        silence,
        /// Reads the request and drops the connection without a byte of answer.
        closeConnection,
    };

    Kind kind = Kind::answer;
    int status = 200;
    HeaderList headers;
    /// The raw body; empty for multipart requests, whose parts are in `parts`.
    QByteArray body;

    struct Part {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };
    /// The parts of a multipart/form-data body, ordered by name.
    QList<Part> parts;
    /// Wait this long before answering (or before closing).
    std::chrono::milliseconds delay { 0 };
    /// Keep the answer back until `LoopbackServer::release` lets it go.
    bool held = false;

    static ScriptedReply withStatus(int status, QByteArray body = {});
    static ScriptedReply json(QByteArray body, int status = 200);
    static ScriptedReply silence();
    static ScriptedReply closedConnection();

    ScriptedReply& header(QByteArray name, QByteArray value);
    ScriptedReply& after(std::chrono::milliseconds wait);
    /// Keeps the answer back until the test releases it, so that whatever the test does meanwhile
    /// surely happens while the request is in flight.
    ScriptedReply& heldBack();
};

/// An HTTP(S) server on an ephemeral loopback port for tests. It records every request and answers
/// from a script: per method and path, one-shot replies first (in the order they were queued), then
/// the standing reply; unscripted routes get 404. Thread-safe; the server runs on its own threads.
class LoopbackServer {
public:
    enum class Transport { plain, tls };

    /// Starts listening at once. With TLS it serves the build's localhost certificate; call
    /// `TestCertificates::trustTestAuthority()` so that clients accept it.
    explicit LoopbackServer(Transport transport = Transport::plain);
    /// Wakes silenced requests and stops.
    ~LoopbackServer();

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", no path.
    QUrl baseUrl() const;
    quint16 port() const;

    /// The reply for every request of this route that no queued reply takes.
    void respond(const QByteArray& method, const QString& path, ScriptedReply reply);
    /// A reply for the next request of this route only.
    void enqueue(const QByteArray& method, const QString& path, ScriptedReply reply);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const QByteArray& method, const QString& path) const;
    std::size_t requestCount() const;

    /// How many answers are being held back now.
    std::size_t heldCount() const;
    /// Lets every answer held back so far go.
    void release();

    /// A loopback port on which nothing listens, for connection-refused cases.
    static quint16 closedPort();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace vimble::test
