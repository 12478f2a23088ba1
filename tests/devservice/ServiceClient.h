#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QUrlQuery>

namespace vimble::test {

/// A blocking HTTPS client for the local service, with an optional access token.
class ServiceClient {
public:
    struct Reply {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
        QJsonObject json() const;
    };

    explicit ServiceClient(QUrl baseUrl);

    void setToken(const QString& token) { token_ = token; }

    Reply get(const QString& path, const QUrlQuery& query = {});
    Reply postForm(const QString& path, const QUrlQuery& fields);
    Reply postJson(const QString& path, const QJsonObject& body);
    Reply putJson(const QString& path, const QJsonObject& body);
    Reply deleteResource(const QString& path);
    /// A body sent as it is, with the given media type.
    Reply send(const QByteArray& method, const QString& path, const QByteArray& body, const QByteArray& mediaType);
    Reply upload(const QString& path, const QByteArray& data, const QByteArray& mediaType);
    /// Any address, without the access token.
    Reply fetch(const QUrl& url);

    /// Registers a new device and keeps its access token; returns the account holder.
    QJsonObject registerDevice(const QString& deviceId);

private:
    QNetworkRequest request(const QString& path, const QUrlQuery& query = {}) const;
    Reply wait(class QNetworkReply* reply);

    QUrl baseUrl_;
    QString token_;
    QNetworkAccessManager manager_;
};

} // namespace vimble::test
