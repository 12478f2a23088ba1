#pragma once

#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/TopicsAPIService.h"
#include "Network/APIFailureHandable.h"

#include "support/NetworkTestSupport.h"

#include <QJsonObject>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vimble::test {

/// The three services of a thread screen, over one network manager.
struct ThreadServices {
    explicit ThreadServices(NetworkManager& manager)
        : topics(manager)
        , messages(manager)
        , replies(manager)
    {
    }

    TopicsAPIService topics;
    MessagesAPIService messages;
    RepliesAPIService replies;
};

/// A failure handler that records every failure and does what the test tells it.
class FakeFailureHandler final : public APIFailureHandable {
public:
    struct Failure {
        NetworkError::Kind kind;
        RetryHandler retry;
        HandleCompletion handleCompletion;
    };

    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return nullptr; }
    void handleError(const NetworkError& error, RetryHandler retryHandler, HandleCompletion handleCompletion) override
    {
        failures.push_back({ error.kind(), std::move(retryHandler), std::move(handleCompletion) });
        if (onFailure)
            onFailure(failures.back());
    }

    std::vector<NetworkError::Kind> kinds() const
    {
        std::vector<NetworkError::Kind> result;
        for (const auto& failure : failures)
            result.push_back(failure.kind);
        return result;
    }

    std::vector<Failure> failures;
    /// Runs after a failure was recorded, with a copy of it.
    std::function<void(Failure)> onFailure;
};

/// What a call is given: a failure handler (or none), a handler completion, and where its decoded
/// answer goes, described in a line of text.
struct Caller {
    std::shared_ptr<APIFailureHandable> handler;
    std::function<void(std::shared_ptr<APIFailureHandable>)> handlerCompletion;
    std::function<void(QString)> received;
};

/// What a call hands back: nothing for the calls that keep no handle, else the optional handle.
using Returned = std::variant<std::monostate, std::optional<AnyRequestCancellable>>;

/// One operation of a service, with the request it must send and an answer it must decode.
struct ServiceCall {
    std::string name;
    std::function<Returned(ThreadServices&, const Caller&)> send;
    QByteArray method;
    /// The path as the server sees it.
    QString path;
    /// The query items, in any order; none means no query string at all.
    QList<QPair<QString, QString>> query;
    /// The JSON body; none means no body and no content type.
    std::optional<QJsonObject> body;
    /// A valid answer and how the completion describes it once decoded.
    QByteArray answer;
    QString received;
};

/// Every operation of the topics, messages and replies services, with the cases worth telling
/// apart on the wire.
std::vector<ServiceCall> serviceCalls();
/// The calls of `serviceCalls()` with these names, in that order.
std::vector<ServiceCall> serviceCalls(const std::vector<std::string>& names);

/// Network fixture with a stored access token, the services, and a recording failure handler.
class ThreadsFixture : public NetworkFixture {
protected:
    ThreadsFixture() { tokens.save({ QStringLiteral("token-1") }, Token::access); }
    // The recorded retries hold the handler that records them.
    ~ThreadsFixture() override { handler->failures.clear(); }

    Caller caller()
    {
        return { handler, [this](std::shared_ptr<APIFailureHandable> passed) { handlerCompletions.push_back(passed); },
                 [this](QString description) { received.push_back(description); } };
    }

    std::shared_ptr<FakeFailureHandler> handler = std::make_shared<FakeFailureHandler>();
    ThreadServices services { manager() };
    std::vector<QString> received;
    std::vector<std::shared_ptr<APIFailureHandable>> handlerCompletions;
};

inline void PrintTo(const ServiceCall& call, std::ostream* out)
{
    *out << call.name;
}

} // namespace vimble::test
