#include "Platform/Http/HttpProvider.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Http/HttpPlugin.h"
#include "Platform/Http/ParameterEncoding.h"
#include "Platform/Http/TargetType.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace vimble {

namespace {

// Quotes and line breaks would end the header field early.
QByteArray headerParameter(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "");
    bytes.replace('\n', "");
    return bytes;
}

QHttpMultiPart* makeMultipart(const QList<MultipartFormPart>& parts)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartFormPart& part : parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=\"" + headerParameter(part.name) + '"';
        if (part.fileName)
            disposition += "; filename=\"" + headerParameter(*part.fileName) + '"';
        httpPart.setRawHeader("Content-Disposition", disposition);
        if (part.mimeType)
            httpPart.setRawHeader("Content-Type", headerParameter(*part.mimeType));
        httpPart.setBody(part.data);
        multipart->append(httpPart);
    }
    return multipart;
}

// Network-layer failures (refused, closed, timed out, TLS, redirects) break the exchange off even
// when a status line already arrived; only whole answers count as answers.
bool brokeOff(QNetworkReply::NetworkError error)
{
    return (error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
        || error == QNetworkReply::ProtocolFailure;
}

} // namespace

HttpProvider::HttpProvider(Options options)
    : options_(std::move(options))
{
    if (options_.stubbing == Stubbing::never) {
        network_ = std::make_unique<QNetworkAccessManager>();
        network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        network_->setTransferTimeout(int(options_.transferTimeout.count()));
    }
}

HttpProvider::~HttpProvider() = default;

QUrl HttpProvider::url(const TargetType& target) const
{
    QUrl url = options_.baseUrl.value_or(target.baseURL());
    const QString path = target.path();
    if (!path.isEmpty()) {
        QString joined = url.path();
        if (!joined.endsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        joined += path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
        // Decoded mode: a '?' or '#' inside the path stays part of the path.
        url.setPath(joined, QUrl::DecodedMode);
    }
    const HttpTask task = target.task();
    if (task.kind == HttpTask::Kind::query && !task.parameters.isEmpty())
        url.setQuery(QString::fromLatin1(percentEncodedParameters(task.parameters)), QUrl::StrictMode);
    return url;
}

HttpCancellable HttpProvider::request(const TargetType& target, Completion completion)
{
    if (options_.stubbing == Stubbing::delayed)
        return requestStub(target, std::move(completion));
    return requestNetwork(target, std::move(completion));
}

HttpCancellable HttpProvider::requestStub(const TargetType& target, Completion completion)
{
    auto response = std::make_shared<HttpResponse>();
    response->statusCode = 200;
    response->data = target.sampleData();
    response->url = url(target);
    response->hasHttpResponse = false;

    HttpCancellable handle;
    Scheduler& scheduler = options_.scheduler ? *options_.scheduler : Scheduler::main();
    scheduler.postAfter(options_.stubDelay, [handle, response, completion = std::move(completion)] {
        if (handle.isCancelled())
            completion(HttpError { HttpError::Kind::cancelled, {} });
        else
            completion(std::shared_ptr<const HttpResponse>(response));
    });
    return handle;
}

HttpCancellable HttpProvider::requestNetwork(const TargetType& target, Completion completion)
{
    QNetworkRequest request(url(target));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : target.headers())
        request.setRawHeader(name, value);

    const HttpTask task = target.task();
    QByteArray body;
    switch (task.kind) {
    case HttpTask::Kind::json:
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        body = QJsonDocument(task.parameters).toJson(QJsonDocument::Compact);
        break;
    case HttpTask::Kind::form:
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        body = percentEncodedParameters(task.parameters);
        break;
    case HttpTask::Kind::requestPlain:
    case HttpTask::Kind::query:
    case HttpTask::Kind::multipart:
        break;
    }

    for (const auto& plugin : options_.plugins)
        request = plugin->prepare(std::move(request), target);

    const QByteArray verb = rawValue(target.method());
    QNetworkReply* reply = nullptr;
    if (task.kind == HttpTask::Kind::multipart) {
        QHttpMultiPart* multipart = makeMultipart(task.parts);
        reply = network_->sendCustomRequest(request, verb, multipart);
        multipart->setParent(reply);
    } else {
        reply = network_->sendCustomRequest(request, verb, body);
    }

    HttpCancellable handle([reply = QPointer<QNetworkReply>(reply)] {
        if (reply)
            reply->abort();
    });
    // The completion is let go as soon as it has run, not when Qt gets round to deleting the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handle, completion = std::move(completion)]() mutable {
        const Completion deliver = std::exchange(completion, nullptr);
        handle.detach();
        reply->deleteLater();
        if (!deliver)
            return;
        if (handle.isCancelled()) {
            deliver(HttpError { HttpError::Kind::cancelled, reply->errorString() });
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (brokeOff(reply->error()) || !status.isValid()) {
            deliver(HttpError { HttpError::Kind::transport, reply->errorString() });
            return;
        }
        auto response = std::make_shared<HttpResponse>();
        response->statusCode = status.toInt();
        response->data = reply->readAll();
        response->headers = reply->rawHeaderPairs();
        response->url = reply->url();
        deliver(std::shared_ptr<const HttpResponse>(std::move(response)));
    });
    return handle;
}

} // namespace vimble
