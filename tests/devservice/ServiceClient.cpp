/*
 * Implements the blocking client. Each call builds a request from the base URL with the given path
 * and query, a 10 s transfer timeout and, when a token is set, the authtoken header. It passes the
 * request to the one QNetworkAccessManager and runs a local event loop in `wait` until the reply
 * finishes. Status, body and content type are then copied into a `Reply`.
 */
#include "ServiceClient.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>

namespace vimble::test {

QJsonObject ServiceClient::Reply::json() const
{
    // A body that is not JSON, or is a JSON array, yields an empty object.
    return QJsonDocument::fromJson(body).object();
}

ServiceClient::ServiceClient(QUrl baseUrl)
    : baseUrl_(std::move(baseUrl))
{
}

QNetworkRequest ServiceClient::request(const QString& path, const QUrlQuery& query) const
{
    QUrl url = baseUrl_;
    // `setPath` replaces any path the base URL had.
    url.setPath(path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(10000);
    // An empty token sends no header at all, which is how anonymous clients are made.
    if (!token_.isEmpty())
        request.setRawHeader("authtoken", token_.toUtf8());
    return request;
}

ServiceClient::Reply ServiceClient::wait(QNetworkReply* reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply is already finished, `finished` has been emitted, and waiting on it would never
    // return.
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    // Status is 0 when no HTTP answer came, for example on a dropped connection or a timeout,
    // since the attribute is then absent.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Deferred deletion frees the reply once control is back in an event loop.
    reply->deleteLater();
    return result;
}

ServiceClient::Reply ServiceClient::get(const QString& path, const QUrlQuery& query)
{
    return wait(manager_.get(request(path, query)));
}

ServiceClient::Reply ServiceClient::postForm(const QString& path, const QUrlQuery& fields)
{
    // FullyEncoded percent-encodes the values, so a refresh token with reserved characters reaches
    // the server intact.
    return send("POST", path, fields.query(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded");
}

ServiceClient::Reply ServiceClient::postJson(const QString& path, const QJsonObject& body)
{
    return send("POST", path, QJsonDocument(body).toJson(), "application/json");
}

ServiceClient::Reply ServiceClient::putJson(const QString& path, const QJsonObject& body)
{
    return send("PUT", path, QJsonDocument(body).toJson(), "application/json");
}

ServiceClient::Reply ServiceClient::deleteResource(const QString& path)
{
    return wait(manager_.deleteResource(request(path)));
}

ServiceClient::Reply ServiceClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                                         const QByteArray& mediaType)
{
    QNetworkRequest request = this->request(path);
    // The media type is set even for an empty body, such as a DELETE.
    request.setHeader(QNetworkRequest::ContentTypeHeader, mediaType);
    return wait(manager_.sendCustomRequest(request, method, body));
}

ServiceClient::Reply ServiceClient::upload(const QString& path, const QByteArray& data, const QByteArray& mediaType)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="file"; filename="file")");
    part.setHeader(QNetworkRequest::ContentTypeHeader, mediaType);
    part.setBody(data);
    multipart->append(part);
    QNetworkReply* reply = manager_.post(request(path), multipart);
    // The multipart must outlive the request; as a child of the reply, it is freed along with it.
    multipart->setParent(reply);
    return wait(reply);
}

ServiceClient::Reply ServiceClient::fetch(const QUrl& url)
{
    // A bare request with no authtoken header, to any address.
    QNetworkRequest request(url);
    request.setTransferTimeout(10000);
    return wait(manager_.get(request));
}

QJsonObject ServiceClient::registerDevice(const QString& deviceId)
{
    QUrlQuery fields;
    fields.addQueryItem(QStringLiteral("deviceId"), deviceId);
    fields.addQueryItem(QStringLiteral("platform"), QStringLiteral("ios"));
    const QJsonObject holder = postForm(QStringLiteral("/v1/auth/register"), fields).json();
    // If registration fails there is no token in the answer, `token_` becomes empty, and later
    // requests go out without the header.
    token_ = holder.value("tokens").toObject().value("accessToken").toString();
    return holder;
}

} // namespace vimble::test
