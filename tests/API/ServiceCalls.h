#pragma once

#include "API/FilesAPIService.h"
#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "API/UsersAPIService.h"
#include "Network/APIFailureHandable.h"
#include "Persistance/Core/CoreDataService.h"

#include "support/FakeAccounts.h"
#include "support/NetworkTestSupport.h"

#include <QJsonObject>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vimble::test {

/// Every service of the library but the session service, over one network manager.
struct Services {
    Services(NetworkManager& manager, std::shared_ptr<const APIDataUpdatable<APIUser>> users, CoreDataService& storage,
             const UsersAPIService::Environment& environment)
        : topics(manager)
        , messages(manager)
        , replies(manager)
        , users(std::move(users), storage, environment)
        , reports(manager)
        , files(manager)
    {
    }

    TopicsAPIService topics;
    MessagesAPIService messages;
    RepliesAPIService replies;
    UsersAPIService users;
    ReportsAPIService reports;
    FilesAPIService files;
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

/// The one file part of an upload.
struct UploadedPart {
    QByteArray content;
    QString contentType;
};

/// One operation of a service, with the request it must send and an answer it must decode. A
/// name with an underscore is a further case, for the wire only, of the operation named before
/// the underscore; the plain name is the operation's own case.
struct ServiceCall {
    std::string name;
    std::function<Returned(Services&, const Caller&)> send;
    QByteArray method;
    /// The path as the server sees it.
    QString path;
    /// The query items, in any order; none means no query string at all.
    QList<QPair<QString, QString>> query;
    /// The JSON body; none means no body and no content type, unless there is a part.
    std::optional<QJsonObject> body;
    /// A valid answer and how the completion describes it once decoded.
    QByteArray answer;
    QString received;
    /// The file part of a multipart body.
    std::optional<UploadedPart> part = std::nullopt;
};

/// Every operation of every service, with the cases worth telling apart on the wire.
std::vector<ServiceCall> serviceCalls();
/// The operations' own cases, one per operation.
std::vector<ServiceCall> everyOperation();
/// The calls of `serviceCalls()` with these names, in that order.
std::vector<ServiceCall> serviceCalls(const std::vector<std::string>& names);

QByteArray userJson(qint64 id, const QString& uid);

/// A network manager over a loopback server with an access token stored, the services over it
/// with recording fakes for the store and the account holder, and a recording failure handler.
class ServicesFixture : public NetworkFixture {
protected:
    ServicesFixture() { tokens.save({ QStringLiteral("token-1") }, Token::access); }
    // The recorded retries hold the handler that records them.
    ~ServicesFixture() override { handler->failures.clear(); }

    std::unique_ptr<Services> makeServices()
    {
        return std::make_unique<Services>(manager(), written, storageService,
                                          UsersAPIService::Environment { .networkManager = &manager(),
                                                                         .identity = &identity,
                                                                         .accountHolder = &accountHolder });
    }

    Caller caller()
    {
        return { handler, [this](std::shared_ptr<APIFailureHandable> passed) { handlerCompletions.push_back(passed); },
                 [this](QString description) { received.push_back(description); } };
    }

    std::shared_ptr<RecordingUsers> written = std::make_shared<RecordingUsers>();
    CoreDataService storageService { nullptr };
    FakeAccountHolder accountHolder;
    std::unique_ptr<Services> made_ = makeServices();
    Services& services = *made_;
    std::shared_ptr<FakeFailureHandler> handler = std::make_shared<FakeFailureHandler>();
    std::vector<QString> received;
    std::vector<std::shared_ptr<APIFailureHandable>> handlerCompletions;
};

inline void PrintTo(const ServiceCall& call, std::ostream* out)
{
    *out << call.name;
}

} // namespace vimble::test
