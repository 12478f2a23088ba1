/*
 * Checks the loopback test server through a plain Qt client: answers from its script, the requests
 * it records, TLS with the test authority, dropped and silent connections, held answers and a
 * closed port. Each test sends real requests through a local QNetworkAccessManager and drives the
 * event loop until each reply ends, so every outcome has crossed actual sockets.
 */
#include "support/EventLoop.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

using namespace vimble::test;
using namespace std::chrono_literals;

namespace {

// What a reply carried, copied out in its finished handler before the reply is deleted.
struct Outcome {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status arrived, as after a dropped connection.
    int status = 0;
    QByteArray body;
    QByteArray header;
};

// Sends one request with a plain client and waits for its end.
Outcome send(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url, const QByteArray& body = {},
             int transferTimeout = 0)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("X-Probe", "probe");
    if (transferTimeout > 0)
        request.setTransferTimeout(transferTimeout);
    // A custom verb lets one helper send both POST and GET.
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    Outcome outcome;
    // The reply is the context object, so the handler goes with the reply; outcome is captured by
    // reference, which holds because this function waits below until the handler has run.
    QObject::connect(reply, &QNetworkReply::finished, reply, [&outcome, reply] {
        outcome.finished = true;
        outcome.error = reply->error();
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.body = reply->readAll();
        outcome.header = reply->rawHeader("X-Answer");
        // deleteLater, not delete, since the reply is still inside its own signal.
        reply->deleteLater();
    });
    waitUntil([&] { return outcome.finished; });
    return outcome;
}

} // namespace

TEST(LoopbackServer, RecordsRequestsAndAnswersFromTheScript)
{
    LoopbackServer server;
    // The queued answer is used once, ahead of the standing answer from respond, so the first POST
    // gets 409 and the second 201.
    server.enqueue("POST", "/v1/things", ScriptedReply::withStatus(409, "first"));
    server.respond("POST", "/v1/things", ScriptedReply::json("{}", 201).header("X-Answer", "yes"));
    QNetworkAccessManager manager;
    QUrl url = server.baseUrl();
    url.setPath("/v1/things");
    // The query is already percent-encoded; the test checks the raw target is kept and the decoded
    // pairs are recorded separately.
    url.setQuery(QStringLiteral("a=1%2B2&b=x%20y"));

    const Outcome first = send(manager, "POST", url, "token=a%2Bb%2F%3D");
    const Outcome second = send(manager, "POST", url, "token=plain");
    url.setPath("/v1/elsewhere");
    const Outcome unscripted = send(manager, "GET", url);

    EXPECT_EQ(first.status, 409);
    EXPECT_EQ(first.body, "first");
    EXPECT_EQ(second.status, 201);
    EXPECT_EQ(second.header, "yes");
    // A path with no script is answered 404.
    EXPECT_EQ(unscripted.status, 404);

    const auto recorded = server.requests("POST", "/v1/things");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].target, "/v1/things?a=1%2B2&b=x%20y");
    const QList<QPair<QString, QString>> query { { "a", "1+2" }, { "b", "x y" } };
    EXPECT_EQ(recorded[0].query, query);
    EXPECT_EQ(recorded[0].header("x-probe"), "probe");
    // Recorded headers are those the client sent, so a name like REMOTE_ADDR is absent.
    EXPECT_FALSE(recorded[0].hasHeader("REMOTE_ADDR"));
    const QList<QPair<QString, QString>> form { { "token", "a+b/=" } };
    // The form body is decoded: a%2Bb%2F%3D becomes a+b/=.
    EXPECT_EQ(recorded[0].formFields(), form);
    // The unscripted GET counts too: two POSTs plus one GET make 3.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST(LoopbackServer, ServesTlsWithTheTestAuthority)
{
    // The client must trust the test authority before the handshake, or the reply would end in a
    // TLS error.
    TestCertificates::trustTestAuthority();
    LoopbackServer server(LoopbackServer::Transport::tls);
    server.respond("GET", "/secure", ScriptedReply::withStatus(200, "ok"));
    QNetworkAccessManager manager;
    QUrl url = server.baseUrl();
    url.setPath("/secure");

    const Outcome outcome = send(manager, "GET", url);

    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(outcome.error, QNetworkReply::NoError);
    EXPECT_EQ(outcome.body, "ok");
}

TEST(LoopbackServer, ClosesOrKeepsSilentWhenScripted)
{
    LoopbackServer server;
    server.respond("GET", "/close", ScriptedReply::closedConnection());
    server.respond("GET", "/silent", ScriptedReply::silence());
    QNetworkAccessManager manager;
    QUrl url = server.baseUrl();

    url.setPath("/close");
    const Outcome closed = send(manager, "GET", url);
    url.setPath("/silent");
    // A 300 ms transfer timeout turns the silent server into OperationCanceledError instead of an
    // endless wait.
    const Outcome silent = send(manager, "GET", url, {}, 300);

    EXPECT_EQ(closed.error, QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(silent.error, QNetworkReply::OperationCanceledError);
    // The client may try a dropped request once more on a fresh connection.
    EXPECT_GE(server.requests("GET", "/close").size(), 1u);
    EXPECT_EQ(server.requests("GET", "/silent").size(), 1u);
}

TEST(LoopbackServer, HoldsAnAnswerBackUntilReleased)
{
    LoopbackServer server;
    // heldBack keeps this queued answer until release(); meanwhile later requests get the standing
    // answer.
    server.enqueue("GET", "/answer", ScriptedReply::withStatus(200, "held").heldBack());
    server.respond("GET", "/answer", ScriptedReply::withStatus(200, "at once"));
    QNetworkAccessManager manager;
    QUrl url = server.baseUrl();
    url.setPath("/answer");

    QNetworkReply* heldReply = manager.get(QNetworkRequest(url));
    // Waits until the first request is held, so the second one surely arrives after it and gets
    // the standing answer.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    const Outcome meanwhile = send(manager, "GET", url);

    EXPECT_EQ(meanwhile.body, "at once");
    EXPECT_FALSE(heldReply->isFinished());
    server.release();
    ASSERT_TRUE(waitUntil([&] { return heldReply->isFinished(); }));
    EXPECT_EQ(heldReply->readAll(), "held");
    EXPECT_EQ(server.heldCount(), 0u);
    // This reply came from get without the helper's finished handler, so the test deletes it
    // itself.
    delete heldReply;
}

TEST(LoopbackServer, ClosedPortRefusesConnections)
{
    QNetworkAccessManager manager;
    const Outcome outcome
        = send(manager, "GET", QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort())));
    EXPECT_EQ(outcome.error, QNetworkReply::ConnectionRefusedError);
}
