#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

namespace vimble::test {

/// A small HTTPS server on 127.0.0.1 with the build's test certificate, serving scripted answers
/// by path and counting requests. An answer can be held back until released.
class TlsImageServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "image/png";
        bool held = false;
    };

    TlsImageServer();
    ~TlsImageServer();

    void setAnswer(const QString& path, const Answer& answer);
    /// Lets the held requests of `path` answer.
    void release(const QString& path);

    QUrl url(const QString& path, const QString& scheme = QStringLiteral("https")) const;
    int requestCount(const QString& path) const;
    /// Whether any request so far carried the header `name`.
    bool sawHeader(const QByteArray& name) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// A small PNG of one colour.
QByteArray pngOf(const QSize& size, Qt::GlobalColor color);

} // namespace vimble::test
