/*
 * Builds and sends requests for targets. url joins the base URL with the target path and adds
 * query parameters; request chooses between a stub answered from sample data after a delay and a
 * real exchange. requestNetwork sets headers, encodes the body by task kind, lets each plugin
 * rewrite the request in order, then sends POST and PATCH through their own access manager with a
 * one-shot body and other methods through the shared one. Both paths return an HttpCancellable and
 * pass the completion an HttpResult: a response whenever a whole answer arrived, whatever its
 * status, otherwise a cancelled or transport error.
 */
#include "Platform/Http/HttpProvider.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Http/HttpPlugin.h"
#include "Platform/Http/OneShotBody.h"
#include "Platform/Http/ParameterEncoding.h"
#include "Platform/Http/TargetType.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUuid>

namespace vimble {

namespace {

// Network-layer failures (refused, closed, timed out, TLS, redirects) break the exchange off even
// when a status line already arrived; only whole answers count as answers.
bool brokeOff(QNetworkReply::NetworkError error)
{
    // Relies on Qt numbering network-layer errors below the proxy group; status errors such as
    // ContentNotFoundError (a 404) fall outside it, so a 404 still yields a response.
    return (error != QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
        || error == QNetworkReply::ProtocolFailure;
}

// Each manager keeps its own connection pool, so connections used by POST and PATCH are never
// shared with other methods.
std::unique_ptr<QNetworkAccessManager> makeNetwork(std::chrono::milliseconds transferTimeout)
{
    auto network = std::make_unique<QNetworkAccessManager>();
    network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    network->setTransferTimeout(int(transferTimeout.count()));
    return network;
}

// Writes that must not be applied twice. They are never sent again after a broken connection,
// so they must not meet a kept connection the server may have just closed as idle either.
bool sentOnce(HttpMethod method)
{
    return method == HttpMethod::post || method == HttpMethod::patch;
}

} // namespace

HttpProvider::HttpProvider(Options options)
    : options_(std::move(options))
{
    // With delayed stubbing no managers exist, but request then sends every call to requestStub,
    // so requestNetwork never runs.
    if (options_.stubbing == Stubbing::never) {
        network_ = makeNetwork(options_.transferTimeout);
        onceNetwork_ = makeNetwork(options_.transferTimeout);
    }
}

HttpProvider::~HttpProvider() = default;

QUrl HttpProvider::url(const TargetType& target) const
{
    // The baseUrl option, when set, takes the place of the target's own base URL.
    QUrl url = options_.baseUrl.value_or(target.baseURL());
    const QString path = target.path();
    if (!path.isEmpty()) {
        // Exactly one slash joins the two: base path "/api" with path "/users" and base path
        // "/api/" with path "users" both give "/api/users".
        QString joined = url.path();
        if (!joined.endsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        joined += path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
        // Decoded mode: a '?' or '#' inside the path stays part of the path.
        url.setPath(joined, QUrl::DecodedMode);
    }
    const HttpTask task = target.task();
    // Only query tasks with parameters set a query, and it replaces any query the base URL had;
    // StrictMode because the text is already percent-encoded.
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

// Always answers 200 with the sample data and no header fields. The handle has no abort action, so
// a cancel only sets the flag, which is checked when the delay ends; the completion still runs
// then, with the cancelled error.
HttpCancellable HttpProvider::requestStub(const TargetType& target, Completion completion)
{
    auto response = std::make_shared<HttpResponse>();
    response->statusCode = 200;
    response->data = target.sampleData();
    response->url = url(target);
    response->hasHttpResponse = false;

    HttpCancellable handle;
    Scheduler& scheduler = options_.scheduler ? *options_.scheduler : Scheduler::main();
    // The lambda holds a copy of the handle, which shares its state with the one returned.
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
    // Target headers come first and body headers after; plugins run last, so they see both and may
    // replace either.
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
    case HttpTask::Kind::multipart: {
        // A fresh random boundary per request makes it unlikely to appear inside a part's data.
        const QByteArray boundary = "vimble-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + boundary);
        body = multipartFormData(task.parts, boundary);
        break;
    }
    case HttpTask::Kind::requestPlain:
    case HttpTask::Kind::query:
        break;
    }

    for (const auto& plugin : options_.plugins)
        request = plugin->prepare(std::move(request), target);

    const HttpMethod method = target.method();
    QNetworkReply* reply = nullptr;
    if (sentOnce(method)) {
        // Each over a connection of its own, with a body the transport cannot send a second time.
        request.setRawHeader("Connection", "close");
        // The body goes in as a sequential device, so its length is set explicitly, and
        // DoNotBufferUploadDataAttribute stops Qt keeping a copy it could send again.
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* once = new OneShotBody(std::move(body));
        reply = onceNetwork_->sendCustomRequest(request, rawValue(method), once);
        // Parenting the body to the reply deletes it along with the reply.
        once->setParent(reply);
    } else {
        reply = network_->sendCustomRequest(request, rawValue(method), body);
    }

    // The QPointer makes a cancel after the reply is gone do nothing.
    HttpCancellable handle([reply = QPointer<QNetworkReply>(reply)] {
        if (reply)
            reply->abort();
    });
    // The completion is let go as soon as it has run, not when Qt gets round to deleting the reply.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handle, completion = std::move(completion)]() mutable {
        // If finished were emitted again, deliver would be empty and the handler would return
        // early.
        const Completion deliver = std::exchange(completion, nullptr);
        // Once finished, there is nothing left to abort, so the handle lets go of the reply.
        handle.detach();
        // deleteLater defers deletion, so the reply can still be read below.
        reply->deleteLater();
        if (!deliver)
            return;
        // Checked before the error, because an aborted reply has OperationCanceledError, which
        // brokeOff would report as a transport failure.
        if (handle.isCancelled()) {
            deliver(HttpError { HttpError::Kind::cancelled, reply->errorString() });
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A missing status code means no HTTP answer arrived at all.
        if (brokeOff(reply->error()) || !status.isValid()) {
            deliver(HttpError { HttpError::Kind::transport, reply->errorString() });
            return;
        }
        auto response = std::make_shared<HttpResponse>();
        // Any status is delivered as a response; a 500 with its body reaches the completion like a
        // 200.
        response->statusCode = status.toInt();
        response->data = reply->readAll();
        response->headers = reply->rawHeaderPairs();
        response->url = reply->url();
        deliver(std::shared_ptr<const HttpResponse>(std::move(response)));
    });
    return handle;
}

} // namespace vimble
