/*
 * Runs each operation's own case, as listed by everyOperation(), through the same failure and
 * lifetime checks against a loopback server, then checks two cases that need more than one call.
 * Each test scripts the server's answer for the call's method and path, sends the call through its
 * send function with the fixture's caller, and waits until the recording failure handler, the
 * received descriptions or the request store show the outcome. The handler's onFailure hook lets a
 * test act at the moment of a failure, for example saving a renewed token and invoking the retry.
 * storage.count() counts calls still in flight, and tests wait for it to reach zero before
 * checking that nothing else was called.
 */
#include "ServiceCalls.h"

using namespace vimble;
using namespace vimble::test;
using Kind = NetworkError::Kind;

namespace {

// What every operation of every service shares: how a failure, a missing handler, a released
// service, an offline device and a renewed session reach the caller.
class ServicePatternTest : public ServicesFixture, public ::testing::WithParamInterface<ServiceCall> {
protected:
    const ServiceCall& call() const { return GetParam(); }
};

using ServicesTest = ServicesFixture;

// Valid JSON that is expected not to decode as any operation's answer, so the failure comes from
// decoding rather than from transport or from the status.
const QByteArray undecodable = R"({"unexpected":true})";

} // namespace

TEST_P(ServicePatternTest, OfflineReachesTheHandlerWithNotConnectedBeforeItReturns)
{
    // Offline, the call must fail before any request is made, so the handler is expected to run
    // inside send; returned is still false then, which shows the failure reached the handler
    // before send returned.
    network.setConnected(false);
    bool returned = false;
    handler->onFailure = [&](FakeFailureHandler::Failure failure) {
        EXPECT_FALSE(returned);
        // Invoking the handler's completion is what should reach the caller's handlerCompletion,
        // recorded with the handler itself.
        failure.handleCompletion();
    };

    const Returned handle = call().send(services, caller());
    returned = true;

    EXPECT_EQ(handler->kinds(), std::vector<Kind> { Kind::notConnected });
    EXPECT_EQ(handlerCompletions, std::vector<std::shared_ptr<APIFailureHandable>> { handler });
    EXPECT_TRUE(received.empty());
    // Calls whose Returned holds monostate keep no handle and are skipped; the others must hand
    // back an empty optional, since no request was started.
    if (const auto* optional = std::get_if<std::optional<AnyRequestCancellable>>(&handle))
        EXPECT_FALSE(optional->has_value());
    EXPECT_EQ(storage.count(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_P(ServicePatternTest, AnAnswerThatDoesNotDecodeGoesToTheHandlerWithoutARetry)
{
    server.respond(call().method, call().path, ScriptedReply::json(undecodable));

    call().send(services, caller());

    ASSERT_TRUE(waitUntil([&] { return !handler->failures.empty(); }));
    EXPECT_EQ(handler->kinds(), std::vector<Kind> { Kind::badResponseFormat });
    // A decoding failure is expected to come with an empty retry, unlike the unauthorized case
    // below, where the handler gets a retry to call.
    EXPECT_FALSE(handler->failures[0].retry);
    handler->failures[0].handleCompletion();
    EXPECT_EQ(handlerCompletions, std::vector<std::shared_ptr<APIFailureHandable>> { handler });
    EXPECT_TRUE(received.empty());
    // written records the users handed to the user store; an answer that failed to decode must not
    // reach it.
    EXPECT_TRUE(written->users.empty());
}

TEST_P(ServicePatternTest, AStatusWithoutAMeaningOfItsOwnIsAGeneralError)
{
    server.respond(call().method, call().path, ScriptedReply::withStatus(409));

    call().send(services, caller());

    ASSERT_TRUE(waitUntil([&] { return !handler->failures.empty(); }));
    // Only a profile update gives 409 a meaning: the nickname is taken.
    const Kind expected = call().name == "updateProfile" ? Kind::customRequestError : Kind::somethingWasWrong;
    EXPECT_EQ(handler->kinds(), std::vector<Kind> { expected });
    EXPECT_TRUE(received.empty());
}

TEST_P(ServicePatternTest, WithoutAHandlerAFailureCallsNothing)
{
    Caller withoutHandler = caller();
    withoutHandler.handler = nullptr;
    for (const ScriptedReply& answer : { ScriptedReply::withStatus(500), ScriptedReply::json(undecodable) }) {
        SCOPED_TRACE(answer.status);
        // Each pass scripts one answer, first a 500 and then an undecodable body, and waits for
        // the store to empty before the next, so at most one call is in flight.
        server.enqueue(call().method, call().path, answer);

        call().send(services, withoutHandler);
        ASSERT_EQ(storage.count(), 1u);

        // The call leaves the store once its answer has been dealt with.
        ASSERT_TRUE(waitUntil([&] { return storage.count() == 0; }));
    }
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(handlerCompletions.empty());
    EXPECT_TRUE(written->users.empty());
    // One request per scripted answer: with no handler, neither failure was sent again.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_P(ServicePatternTest, AServiceReleasedBeforeTheAnswerCallsNothing)
{
    server.respond(call().method, call().path, ScriptedReply::json(call().answer).heldBack());
    // A second set of services, so only this one is destroyed while its request is held back by
    // the server.
    auto released = makeServices();

    call().send(*released, caller());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // The services go away while the answer is held; after release the call still leaves the
    // store, but no completion or failure may run.
    released.reset();
    server.release();

    ASSERT_TRUE(waitUntil([&] { return storage.count() == 0; }));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(handler->failures.empty());
    EXPECT_TRUE(written->users.empty());
}

TEST_P(ServicePatternTest, AfterARenewalTheFailedCallItselfIsSentAgain)
{
    server.enqueue(call().method, call().path, ScriptedReply::withStatus(401));
    server.enqueue(call().method, call().path, ScriptedReply::json(call().answer));
    // Stands in for a session renewal: the new token is saved before retry runs, so the resent
    // request is built after it and is expected to carry "renewed".
    handler->onFailure = [this](FakeFailureHandler::Failure failure) {
        tokens.save({ QStringLiteral("renewed") }, Token::access);
        failure.retry();
    };

    call().send(services, caller());

    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<QString> { call().received });
    EXPECT_EQ(handler->kinds(), std::vector<Kind> { Kind::unauthorized });
    EXPECT_TRUE(handlerCompletions.empty());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("authtoken"), "renewed");
    EXPECT_EQ(requests[1].target, requests[0].target);
    EXPECT_EQ(requests[1].body, requests[0].body);
    // Upload calls send multipart parts, which must be resent with the same content; for the other
    // calls both lists are empty.
    ASSERT_EQ(requests[1].parts.size(), requests[0].parts.size());
    for (qsizetype i = 0; i < requests[0].parts.size(); ++i)
        EXPECT_EQ(requests[1].parts[i].content, requests[0].parts[i].content);
}

// Names each instance after the call's name, so a failing case reads like
// EveryOperation/ServicePatternTest.TestName/getFirstMessages.
INSTANTIATE_TEST_SUITE_P(EveryOperation, ServicePatternTest, ::testing::ValuesIn(everyOperation()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ServicesTest, TwoFailedCallsOfOneServiceAreEachSentAgainAsThemselves)
{
    const QString pagePath = QStringLiteral("/v1/chats/7/messages/first");
    const QString likePath = QStringLiteral("/v1/likes/likeMessage");
    server.enqueue("GET", pagePath, ScriptedReply::withStatus(401));
    server.enqueue("GET", pagePath, ScriptedReply::json(serviceCalls({ "getFirstMessages" })[0].answer));
    server.enqueue("POST", likePath, ScriptedReply::withStatus(401));
    server.enqueue("POST", likePath, ScriptedReply::json(R"({"success":false})"));
    // Both fail before the session is renewed, as they would while one renewal runs.
    std::vector<APIFailureHandable::RetryHandler> waiting;
    // Retries are collected and run only after both calls have failed, so each retry runs after
    // the service has sent a later request.
    handler->onFailure = [&](FakeFailureHandler::Failure failure) {
        waiting.push_back(failure.retry);
        if (waiting.size() < 2)
            return;
        tokens.save({ QStringLiteral("renewed") }, Token::access);
        for (const auto& retry : waiting)
            retry();
    };
    std::vector<qint64> pages;
    std::vector<bool> likes;

    services.messages.getFirstMessages({ .id = 7, .limit = 30 }, handler,
                                       [&](const APIMessages& page) { pages.push_back(page.messages.value(0).id); });
    services.messages.likeMessage({ 300 }, handler,
                                  [&](const APIMessageActionResult& result) { likes.push_back(result.success); });
    // The service keeps one current request, which by now is the like; the retries must resend
    // each failed call's own request, not this shared one.
    ASSERT_TRUE(std::holds_alternative<MessagesAPI::LikeMessage>(services.messages.request->value()));

    ASSERT_TRUE(waitUntil([&] { return !pages.empty() && !likes.empty(); }));
    // 21 is the id of the first message in the scripted getFirstMessages answer, showing the page
    // call, not the like, was resent.
    EXPECT_EQ(pages, std::vector<qint64> { 21 });
    EXPECT_EQ(likes, std::vector<bool> { false });
    EXPECT_EQ(handler->kinds(), (std::vector<Kind> { Kind::unauthorized, Kind::unauthorized }));
    for (const QString& path : { pagePath, likePath }) {
        SCOPED_TRACE(path.toStdString());
        const auto requests = server.requests(path == pagePath ? "GET" : "POST", path);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].target, requests[0].target);
        EXPECT_EQ(requests[1].body, requests[0].body);
        EXPECT_EQ(requests[1].header("authtoken"), "renewed");
    }
}

TEST_F(ServicesTest, ACancelledPageCallsNothing)
{
    server.respond("GET", "/v1/chats/3/messages/12/replies/first",
                   ScriptedReply::json(serviceCalls({ "getFirstReplies" })[0].answer).heldBack());
    int completions = 0;

    const auto handle = services.replies.getFirstReplies({ .chatId = 3, .messageId = 12, .limit = 25 }, handler,
                                                         [&](const APIReplies&) { ++completions; });
    ASSERT_TRUE(handle.has_value());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    // Cancelling while the answer is held back means the answer arrives for a cancelled call; the
    // call still leaves the store, but neither the completion nor the handler runs.
    handle->cancel();
    server.release();

    ASSERT_TRUE(waitUntil([&] { return storage.count() == 0; }));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(handler->failures.empty());
}
