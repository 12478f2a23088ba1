/*
 * Tests the service's fault-injection controls. Armed faults replace the answer for a method and a
 * path pattern over a given number of calls, in the order they were armed. Other controls expire
 * all access tokens, drop or hold answers, and record each request. `SetUp` registers a device and
 * makes a topic before turning recording on, so the record holds only the test's own requests.
 * `sendRaw` skips QNetworkAccessManager so that a closed socket or a missing answer can be seen
 * directly. `seen` gathers the record until it holds the expected number of requests.
 */
#include "ServiceFixture.h"

#include "support/EventLoop.h"

#include <QSslSocket>

namespace vimble::test {
namespace {

using devservice::Fault;
using devservice::SeenRequest;

/// A signed-in client with a topic of its own, and a raw connection for what the HTTP client
/// would hide: it sends one request and sees exactly what comes back.
class FaultInjectionTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        client = std::make_unique<ServiceClient>(baseUrl());
        token = client->registerDevice("device").value("tokens").toObject().value("accessToken").toString();
        topic = client->postJson("/v1/chats", {{"title", "Faults"}}).json().value("id").toInteger();
        messages = QStringLiteral("/v1/chats/%1/messages/").arg(topic);
        // Turned on after the setup posts, so the counts in `seen` start from zero for each test.
        control().recordRequests(true);
    }

    ServiceClient::Reply post(const QString& content)
    {
        return client->postJson(messages, {{"type", "text"}, {"content", content}});
    }

    /// Sends one message post over a connection of its own.
    std::unique_ptr<QSslSocket> sendRaw(const QString& content)
    {
        auto socket = std::make_unique<QSslSocket>();
        // A failed TLS handshake is reported, but the socket is still returned so the test can go
        // on.
        socket->connectToHostEncrypted(baseUrl().host(), quint16(baseUrl().port()));
        EXPECT_TRUE(socket->waitForEncrypted(10'000)) << socket->errorString().toStdString();
        const QByteArray body = QJsonDocument(QJsonObject{{"type", "text"}, {"content", content}}).toJson();
        // A hand-built HTTP/1.1 request that carries the same authtoken header `ServiceClient`
        // sends. Content-Length is the exact size of the JSON body.
        socket->write("POST " + messages.toUtf8() + " HTTP/1.1\r\nHost: localhost\r\nauthtoken: " + token.toUtf8()
                      + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n\r\n" + body);
        EXPECT_TRUE(socket->waitForBytesWritten(10'000));
        return socket;
    }

    /// The requests seen so far, once there are `count` of them.
    std::vector<SeenRequest> seen(std::size_t count)
    {
        // Collects across polls, so requests taken in an earlier poll still count; the result may
        // hold more than `count`.
        std::vector<SeenRequest> all;
        waitUntil([&] {
            for (auto& request : control().takeSeenRequests())
                all.push_back(std::move(request));
            return all.size() >= count;
        });
        return all;
    }

    void TearDown() override
    {
        // Its idle connections would keep the service's stop waiting.
        client.reset();
        ServiceFixture::TearDown();
    }

    std::unique_ptr<ServiceClient> client;
    QString token;
    qint64 topic = 0;
    QString messages;
};

TEST_F(FaultInjectionTest, AnInjectedAnswerReplacesTheServiceForTheNextCallsOfItsPathOnly)
{
    struct Case {
        const char* name;
        Fault fault;
        int status;
        QByteArray body;
    };
    const std::vector<Case> cases{
        {"refused", Fault::withStatus(401), 401, R"({"message":"injected failure"})"},
        {"forbidden", Fault::withStatus(403), 403, R"({"message":"injected failure"})"},
        {"broken", Fault::withStatus(500), 500, R"({"message":"injected failure"})"},
        {"unavailable", Fault::withStatus(503), 503, R"({"message":"injected failure"})"},
        {"truncated", Fault::withBody(R"({"id":1,"cont)"), 200, R"({"id":1,"cont)"},
        {"empty", Fault::withBody({}), 200, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The pattern matches the message-list path with or without "first". A count of 2 makes
        // the next two matching POSTs fail, while a GET to a matching path is still served because
        // the method differs.
        control().failNext("POST", R"(/v1/chats/\d+/messages/(first)?)", 2, test.fault);
        // Other paths, and other methods on paths that match, are served as usual.
        EXPECT_EQ(client->get("/v1/chats/window").status, 200);
        EXPECT_EQ(client->get(messages + "first", QUrlQuery("limit=5")).status, 200);

        for (int call = 0; call < 2; ++call) {
            const auto reply = post(test.name);
            EXPECT_EQ(reply.status, test.status);
            EXPECT_EQ(reply.body, test.body);
        }
        // Faulted posts made no message; the third post, with no fault left, makes exactly one.
        // Each case uses its own name as content, so the counts do not mix across cases.
        EXPECT_EQ(control().itemsWithContent(test.name), 0);
        EXPECT_EQ(post(test.name).status, 200);
        EXPECT_EQ(control().itemsWithContent(test.name), 1);
    }
}

TEST_F(FaultInjectionTest, FaultsAreUsedInTheOrderTheyWereArmed)
{
    // Both faults match the next POST; the one armed first is used first, and then the catch-all.
    control().failNext("POST", R"(/v1/chats/\d+/messages/)", 1, Fault::withStatus(503));
    control().failNext("POST", ".*", 1, Fault::withStatus(500));
    EXPECT_EQ(post("first").status, 503);
    EXPECT_EQ(post("second").status, 500);
    EXPECT_EQ(post("third").status, 200);

    control().failNext("POST", ".*", 5, Fault::withStatus(500));
    // Drops all five unused catch-all faults, so the next post is served.
    control().clearFaults();
    EXPECT_EQ(post("fourth").status, 200);
}

TEST_F(FaultInjectionTest, EveryAccessTokenExpiresAtOnceAndTheRefreshTokensStillRenew)
{
    ServiceClient other(baseUrl());
    const QJsonObject otherHolder = other.registerDevice("other");
    // Expires the fixture's own token and `other`'s together.
    control().expireAccessTokens();

    EXPECT_EQ(post("after expiry").status, 401);
    EXPECT_EQ(other.get("/v1/auth/user").status, 401);
    // Expired tokens still name their owner.
    const qint64 otherId = otherHolder.value("user").toObject().value("id").toInteger();
    const QJsonObject otherTokens = otherHolder.value("tokens").toObject();
    EXPECT_EQ(control().accessTokenOwner(otherTokens.value("accessToken").toString()), otherId);
    EXPECT_EQ(control().refreshTokenOwner(otherTokens.value("refreshToken").toString()), otherId);
    // A token the service never issued has no owner.
    EXPECT_EQ(control().accessTokenOwner("no such token"), std::nullopt);

    QUrlQuery fields;
    fields.addQueryItem("refreshToken", otherTokens.value("refreshToken").toString());
    const auto renewed = other.postForm("/v1/auth/refresh", fields);
    ASSERT_EQ(renewed.status, 200);
    other.setToken(renewed.json().value("accessToken").toString());
    EXPECT_EQ(other.get("/v1/auth/user").status, 200);
}

TEST_F(FaultInjectionTest, ADroppedRequestGetsNoAnswerAndIsHandledOnlyWhenAsked)
{
    for (const bool handled : {false, true}) {
        SCOPED_TRACE(handled ? "handled" : "unhandled");
        const QString content = handled ? "kept" : "lost";
        control().failNext("POST", R"(/v1/chats/\d+/messages/)", 1, Fault::dropped(handled));

        auto socket = sendRaw(content);
        // The service closes the connection without a reply, either before this check or within 10
        // s.
        EXPECT_TRUE(socket->state() == QAbstractSocket::UnconnectedState || socket->waitForDisconnected(10'000));
        EXPECT_TRUE(socket->readAll().isEmpty());

        const auto requests = seen(1);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].handled, handled);
        EXPECT_FALSE(requests[0].answered);
        // A handled drop records the status the service produced but nothing was sent; an
        // unhandled one records 0.
        EXPECT_EQ(requests[0].status, handled ? 200 : 0);
        EXPECT_TRUE(requests[0].body.contains(content.toUtf8()));
        EXPECT_EQ(control().itemsWithContent(content), handled ? 1 : 0);
    }
}

TEST_F(FaultInjectionTest, AHeldAnswerNeverComesAndTheRequestEndsWhenTheClientHangsUp)
{
    control().failNext("POST", R"(/v1/chats/\d+/messages/)", 1, Fault::held(true));
    auto socket = sendRaw("held");
    // Waits on the socket: an answer, were one written, would arrive well within this.
    EXPECT_FALSE(socket->waitForReadyRead(300));
    // A held request is not in the record while it is still open; it appears once it ends.
    EXPECT_TRUE(control().takeSeenRequests().empty());

    // Hanging up ends the held request, which then shows up handled but unanswered.
    socket->disconnectFromHost();
    const auto requests = seen(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].handled);
    EXPECT_FALSE(requests[0].answered);
    EXPECT_EQ(control().itemsWithContent("held"), 1);
    // The service is not held up meanwhile.
    EXPECT_EQ(post("next").status, 200);
}

TEST_F(FaultInjectionTest, TheRecordShowsWhatEachRequestCarriedAndHowItWasAnswered)
{
    control().failNext("POST", R"(/v1/chats/\d+/messages/)", 1, Fault::withStatus(503));
    post("refused");
    post("taken");
    client->get("/v1/chats/window", QUrlQuery("limit=5"));

    const auto requests = seen(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, messages);
    EXPECT_TRUE(requests[0].body.contains("refused"));
    // An injected answer is recorded with its status, yet counts as neither handled nor answered.
    EXPECT_EQ(requests[0].status, 503);
    EXPECT_FALSE(requests[0].handled);
    EXPECT_FALSE(requests[0].answered);
    EXPECT_TRUE(requests[1].body.contains("taken"));
    EXPECT_EQ(requests[1].status, 200);
    EXPECT_TRUE(requests[1].handled);
    EXPECT_TRUE(requests[1].answered);
    // The recorded target includes the query string.
    EXPECT_EQ(requests[2].target, "/v1/chats/window?limit=5");
}

} // namespace
} // namespace vimble::test
