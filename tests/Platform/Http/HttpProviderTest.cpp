/*
 * Tests HttpProvider against a LoopbackServer that records each request and answers with scripted
 * replies. A TargetType describes a request: base URL, path, method, task, headers and sample
 * data. Plugins prepare each QNetworkRequest in the order given. Each completion receives an
 * HttpResult variant, either a shared HttpResponse or an HttpError. The tests cover body encoding
 * per task kind, URL building, status delivery, transport errors, no silent resend of writes,
 * single cancellation, same-origin redirects and certificate refusal. They also cover a stub mode
 * that answers from sample data on a FakeScheduler without the network.
 */
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Http/HttpPlugin.h"
#include "Platform/Http/HttpProvider.h"
#include "Platform/Http/TargetType.h"

#include "support/EventLoop.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;
using namespace std::chrono_literals;

namespace {

// A TargetType whose every method returns a field, so each test sets only what it checks.
struct Target final : TargetType {
    QUrl base;
    QString relativePath;
    HttpMethod verb = HttpMethod::get;
    HttpTask work;
    QList<QPair<QByteArray, QByteArray>> ownHeaders;
    QByteArray sample;

    QUrl baseURL() const override { return base; }
    QString path() const override { return relativePath; }
    HttpMethod method() const override { return verb; }
    HttpTask task() const override { return work; }
    QList<QPair<QByteArray, QByteArray>> headers() const override { return ownHeaders; }
    QByteArray sampleData() const override { return sample; }
};

// Appends its mark to a header, so the order of the plugins shows on the wire.
struct MarkPlugin final : HttpPlugin {
    explicit MarkPlugin(QByteArray mark)
        : mark(std::move(mark))
    {
    }
    // Appending rather than setting makes two plugins give "12" only if each receives the request
    // the previous one returned, in list order.
    QNetworkRequest prepare(QNetworkRequest request, const TargetType&) const override
    {
        request.setRawHeader("X-Marks", request.rawHeader("X-Marks") + mark);
        return request;
    }
    QByteArray mark;
};

// Counts every call of a completion and keeps the last result, so tests can require exactly one
// delivery and inspect it.
struct Delivery {
    int calls = 0;
    std::optional<HttpResult> result;

    HttpProvider::Completion completion()
    {
        // The lambda captures this, so the Delivery must outlive the request. send keeps it on its
        // stack until waitUntil has seen the call.
        return [this](HttpResult r) {
            ++calls;
            result = std::move(r);
        };
    }
    // Valid only when the result holds a response; std::get throws std::bad_variant_access on an
    // HttpError.
    const HttpResponse& response() const { return *std::get<std::shared_ptr<const HttpResponse>>(*result); }
    bool isError(HttpError::Kind kind) const
    {
        return result && std::holds_alternative<HttpError>(*result) && std::get<HttpError>(*result).kind == kind;
    }
};

class HttpProviderTest : public ::testing::Test {
protected:
    // Builds a target on the loopback server's base URL, so each request reaches the scripted
    // replies.
    Target target(QString path, HttpMethod method = HttpMethod::get, HttpTask task = {}) const
    {
        Target t;
        t.base = server.baseUrl();
        t.relativePath = std::move(path);
        t.verb = method;
        t.work = std::move(task);
        return t;
    }

    // Starts the request, then waits for the completion through waitUntil. It expects one delivery
    // only, so a second call of the completion fails the test.
    HttpResult send(HttpProvider& provider, const Target& t)
    {
        Delivery delivery;
        provider.request(t, delivery.completion());
        EXPECT_TRUE(waitUntil([&] { return delivery.calls > 0; }));
        EXPECT_EQ(delivery.calls, 1);
        return *delivery.result;
    }

    LoopbackServer server;
    HttpProvider provider { {} };
};

} // namespace

TEST_F(HttpProviderTest, SendsEachTaskKindAsItsEncoding)
{
    server.respond("GET", "/v1/items", ScriptedReply::withStatus(200));
    server.respond("POST", "/v1/items", ScriptedReply::withStatus(200));
    // Two plugins, "1" then "2"; every request below must carry X-Marks "12".
    HttpProvider plugged({ .plugins = { std::make_shared<MarkPlugin>("1"), std::make_shared<MarkPlugin>("2") } });

    send(plugged, target("v1/items", HttpMethod::get, HttpTask::query({ { "q", "a+b" }, { "flag", true } })));
    send(plugged, target("v1/items", HttpMethod::post, HttpTask::json({ { "text", "hi" }, { "n", 3 } })));
    Target formTarget = target("v1/items", HttpMethod::post, HttpTask::form({ { "refreshToken", "x+y/z==" } }));
    formTarget.ownHeaders = { { "X-Own", "own" } };
    send(plugged, formTarget);
    send(plugged,
         target("v1/items", HttpMethod::post,
                HttpTask::multipart({ { "JPEGDATA", "file", "photo\"\r\n.jpg", "image/jpeg" } })));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    // Query keys come out sorted, booleans as words, and the "+" in "a+b" as %2B, so the server
    // cannot read it as a space.
    EXPECT_EQ(requests[0].target, "/v1/items?flag=true&q=a%2Bb");
    EXPECT_TRUE(requests[0].body.isEmpty());

    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(requests[1].body).object(), (QJsonObject { { "text", "hi" }, { "n", 3 } }));

    EXPECT_EQ(requests[2].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // In the form body "+", "/" and "=" are all percent-encoded. A literal "+" would decode as a
    // space and change the token.
    EXPECT_EQ(requests[2].body, "refreshToken=x%2By%2Fz%3D%3D");
    EXPECT_EQ(requests[2].header("X-Own"), "own");

    ASSERT_EQ(requests[3].parts.size(), 1);
    EXPECT_EQ(requests[3].parts[0].name, "file");
    // The quote in the file name becomes %22 and the CR LF is dropped, so the name cannot end the
    // part header.
    EXPECT_EQ(requests[3].parts[0].fileName, "photo%22.jpg");
    EXPECT_EQ(requests[3].parts[0].contentType, "image/jpeg");
    EXPECT_EQ(requests[3].parts[0].content, "JPEGDATA");

    for (const auto& request : requests) {
        EXPECT_EQ(request.header("X-Marks"), "12");
        // A write never meets a kept connection the server may be closing: it goes on one of its own.
        EXPECT_EQ(request.header("Connection") == "close", request.method == "POST") << request.method.toStdString();
    }
}

TEST_F(HttpProviderTest, PathsStayPathsAndTheBaseUrlCanBeReplaced)
{
    Target t = target("v1/chats/5?x#y");
    t.base = QUrl(QStringLiteral("https://service.invalid:9090"));
    HttpProvider redirected({ .baseUrl = server.baseUrl() });

    // "?" and "#" in a path are encoded as %3F and %23, so they stay part of the path. The
    // provider's baseUrl option replaces the target's unreachable base.
    EXPECT_EQ(redirected.url(t).toEncoded(), server.baseUrl().toEncoded() + "/v1/chats/5%3Fx%23y");
}

TEST_F(HttpProviderTest, DeliversEveryStatusAsAnAnswerWithItsHeaders)
{
    // enqueue gives one reply per request, so each status is answered once. Error statuses too
    // arrive as a response, not an HttpError. The header lookup with "x-answer" must find
    // "X-Answer", so it ignores case.
    for (int status : { 200, 204, 301, 401, 404, 409, 500 }) {
        SCOPED_TRACE(status);
        server.enqueue("GET", "/status", ScriptedReply::withStatus(status, status == 204 ? "" : "body")
                                             .header("X-Answer", "yes"));
        const HttpResult result = send(provider, target("status"));
        ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const HttpResponse>>(result));
        const auto& response = *std::get<std::shared_ptr<const HttpResponse>>(result);
        EXPECT_EQ(response.statusCode, status);
        EXPECT_EQ(response.header("x-answer"), "yes");
        EXPECT_TRUE(response.hasHttpResponse);
        // Qt keeps no body for a redirect it did not follow.
        if (status != 204 && status != 301)
            EXPECT_EQ(response.data, "body");
    }
}

TEST_F(HttpProviderTest, BrokenExchangesAreTransportErrors)
{
    server.respond("GET", "/close", ScriptedReply::closedConnection());
    server.respond("GET", "/silent", ScriptedReply::silence());
    // A 300 ms transfer timeout turns the silent server into a transport error instead of a wait
    // without end.
    HttpProvider impatient({ .transferTimeout = 300ms });
    Target refused = target("anything");
    // closedPort is a port with nothing listening, so the connection is refused.
    refused.base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));

    for (const Target& t : { refused, target("close"), target("silent") }) {
        SCOPED_TRACE(t.relativePath.toStdString());
        const HttpResult result = send(impatient, t);
        ASSERT_TRUE(std::holds_alternative<HttpError>(result));
        EXPECT_EQ(std::get<HttpError>(result).kind, HttpError::Kind::transport);
    }
}

TEST_F(HttpProviderTest, AWriteWhoseConnectionBreaksIsNotSentAgainBehindTheCallersBack)
{
    // The transport may repeat a request whose connection closed before an answer, on a new
    // connection or on one kept alive: for these writes that would be a second message or report.
    const std::pair<HttpMethod, HttpTask> writes[] {
        { HttpMethod::post, HttpTask::json({ { "content", "hi" } }) },
        { HttpMethod::patch, HttpTask::form({ { "content", "hi" } }) },
        { HttpMethod::post, HttpTask::multipart({ { "PNG", "file", "a.png", "image/png" } }) },
    };
    server.respond("GET", "/warm", ScriptedReply::withStatus(200));
    int round = 0;
    for (const bool reused : { false, true }) {
        for (const auto& [method, task] : writes) {
            SCOPED_TRACE(rawValue(method).toStdString() + (reused ? " on a kept connection" : " on a new one"));
            // A new provider per case, so a kept connection exists only in the rounds that first
            // send "warm".
            HttpProvider fresh { {} };
            if (reused)
                send(fresh, target("warm"));
            // A path per round, so that an answer left unused cannot meet the next round.
            const QString path = QStringLiteral("flaky/%1").arg(++round);
            // The first reply closes the connection and the second would succeed. A resend by the
            // transport would take the 200, so the test requires one recorded request and a
            // transport error.
            server.enqueue(rawValue(method), '/' + path, ScriptedReply::closedConnection());
            server.enqueue(rawValue(method), '/' + path, ScriptedReply::withStatus(200));
            const std::size_t before = server.requests().size();

            const HttpResult result = send(fresh, target(path, method, task));

            EXPECT_EQ(server.requests().size() - before, 1u);
            ASSERT_TRUE(std::holds_alternative<HttpError>(result));
            EXPECT_EQ(std::get<HttpError>(result).kind, HttpError::Kind::transport);
        }
    }
}

TEST_F(HttpProviderTest, CancellingReportsCancelledOnce)
{
    server.respond("GET", "/slow", ScriptedReply::withStatus(200).after(200ms));
    Delivery delivery;

    // The handle is copied into a const, and its cancel is called twice below. The completion must
    // still run once, with a cancelled error.
    const HttpCancellable handle = provider.request(target("slow"), delivery.completion());
    EXPECT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    handle.cancel();
    handle.cancel();
    // Waiting for the 300 ms "later" request carries the test past when the 200 ms slow reply was
    // due. Then the call count can show that no second delivery came from it.
    EXPECT_TRUE(waitUntil([&] { return delivery.calls > 0; }));
    // A later request on the same connection pool finishes after the slow answer was due.
    server.respond("GET", "/later", ScriptedReply::withStatus(200).after(300ms));
    send(provider, target("later"));

    EXPECT_TRUE(handle.isCancelled());
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.isError(HttpError::Kind::cancelled));
}

TEST_F(HttpProviderTest, FollowsRedirectsOnlyWithinTheOrigin)
{
    LoopbackServer elsewhere;
    elsewhere.respond("GET", "/stolen", ScriptedReply::withStatus(200));
    // Same scheme, host and port with another path. The foreign URL points at a second loopback
    // server on another port, so it is another origin on the same host.
    const QByteArray sameOrigin = server.baseUrl().toEncoded() + "/final";
    const QByteArray foreign = elsewhere.baseUrl().toEncoded() + "/stolen";
    server.respond("GET", "/inside", ScriptedReply::withStatus(302).header("Location", sameOrigin));
    server.respond("GET", "/final", ScriptedReply::withStatus(200, "arrived"));
    server.respond("GET", "/outside", ScriptedReply::withStatus(301).header("Location", foreign));

    const HttpResult inside = send(provider, target("inside"));
    const HttpResult outside = send(provider, target("outside"));

    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const HttpResponse>>(inside));
    EXPECT_EQ(std::get<std::shared_ptr<const HttpResponse>>(inside)->data, "arrived");
    // A redirect to another origin ends as an error, and the other server must see no request at
    // all.
    EXPECT_TRUE(std::holds_alternative<HttpError>(outside));
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

TEST_F(HttpProviderTest, RefusesAnUntrustedCertificate)
{
    // The test authority is deliberately not trusted in this test.
    LoopbackServer secure(LoopbackServer::Transport::tls);
    secure.respond("GET", "/secure", ScriptedReply::withStatus(200));
    Target t = target("secure");
    t.base = secure.baseUrl();

    // The TLS handshake fails before any request is sent, so the secure server records none.
    const HttpResult result = send(provider, t);

    EXPECT_TRUE(std::holds_alternative<HttpError>(result));
    EXPECT_EQ(secure.requestCount(), 0u);
}

TEST(HttpProviderStub, AnswersFromSampleDataAfterTheDelayWithoutTheNetwork)
{
    FakeScheduler scheduler;
    // Stub mode on a FakeScheduler, whose time moves only with advance. The base points at a
    // closed port, so any network use would show as a transport error.
    HttpProvider stub({ .stubbing = HttpProvider::Stubbing::delayed, .scheduler = &scheduler });
    Target t;
    t.base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));
    t.relativePath = QStringLiteral("stubbed");
    t.sample = "sample";
    Delivery answered;
    Delivery cancelled;

    stub.request(t, answered.completion());
    // A stubbed request cancelled at once still gets exactly one cancelled error, never the
    // sample.
    stub.request(t, cancelled.completion()).cancel();
    scheduler.advance(399ms);
    EXPECT_EQ(answered.calls, 0);
    // Nothing arrives at 399 ms and the answer arrives at 400 ms, so the delay is exactly 400 ms.
    scheduler.advance(1ms);

    ASSERT_EQ(answered.calls, 1);
    EXPECT_EQ(answered.response().data, "sample");
    // No HTTP response and no headers set the stubbed answer apart from one received over the
    // network.
    EXPECT_FALSE(answered.response().hasHttpResponse);
    EXPECT_TRUE(answered.response().headers.isEmpty());
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_TRUE(cancelled.isError(HttpError::Kind::cancelled));
}
