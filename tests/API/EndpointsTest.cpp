/*
 * Runs each entry of `serviceCalls()` as its own test against a server that answers that entry's
 * method and path with its JSON. Each test checks that only the decoded description reaches the
 * completion, with no failures and no handler completions. It then checks the single recorded
 * request: method, path, query, JSON body or multipart part, and the auth and timezone headers.
 */
#include "ServiceCalls.h"

#include <QJsonDocument>

#include <algorithm>

using namespace vimble;
using namespace vimble::test;

namespace {

// Sorts pairs by key and then by value, so the query comparison ignores parameter order but still
// counts repeated pairs.
QList<QPair<QString, QString>> sorted(QList<QPair<QString, QString>> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

class EndpointsTest : public ServicesFixture, public ::testing::WithParamInterface<ServiceCall> { };

} // namespace

TEST_P(EndpointsTest, SendsItsRequestAndHandsOnlyTheDecodedAnswerToTheCompletion)
{
    const ServiceCall& call = GetParam();
    server.respond(call.method, call.path, ScriptedReply::json(call.answer));

    const Returned returned = call.send(services, caller());

    // Waiting for either a success or a failure lets a failing call end the wait at once instead
    // of running until it times out.
    ASSERT_TRUE(waitUntil([&] { return !received.empty() || !handler->failures.empty(); }));
    EXPECT_EQ(received, std::vector<QString> { call.received });
    EXPECT_TRUE(handler->failures.empty());
    EXPECT_TRUE(handlerCompletions.empty());
    // Only operations that return a cancellable handle are checked. Operations wrapped by `none`
    // return an empty variant and skip this.
    if (const auto* handle = std::get_if<std::optional<AnyRequestCancellable>>(&returned))
        EXPECT_TRUE(handle->has_value());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.method, call.method);
    EXPECT_EQ(request.path, call.path);
    EXPECT_EQ(sorted(request.query), sorted(call.query));
    // An empty query must leave no '?' in the target at all, not even a bare one.
    if (call.query.isEmpty())
        EXPECT_FALSE(request.target.contains('?')) << request.target.constData();
    if (call.body) {
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        const QJsonDocument body = QJsonDocument::fromJson(request.body);
        EXPECT_TRUE(body.isObject()) << request.body.constData();
        EXPECT_EQ(body.object(), *call.body) << request.body.constData();
    } else if (!call.part) {
        EXPECT_TRUE(request.body.isEmpty()) << request.body.constData();
        EXPECT_FALSE(request.hasHeader("Content-Type")) << request.header("Content-Type").constData();
    }
    if (call.part) {
        EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        ASSERT_EQ(request.parts.size(), 1);
        EXPECT_EQ(request.parts[0].name, "file");
        EXPECT_EQ(request.parts[0].fileName, "file");
        EXPECT_EQ(request.parts[0].contentType, call.part->contentType);
        EXPECT_EQ(request.parts[0].content, call.part->content);
    } else {
        EXPECT_TRUE(request.parts.isEmpty());
    }
    // These two headers are expected on every request, whatever the endpoint.
    EXPECT_EQ(request.header("authtoken"), "token-1");
    EXPECT_EQ(request.header("Timezone"), "Europe/Moscow");
}

// Test names come from the entry names, so each name must be unique and use only characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(EveryCall, EndpointsTest, ::testing::ValuesIn(serviceCalls()),
                         [](const auto& info) { return info.param.name; });
