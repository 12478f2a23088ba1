#pragma once

#include "API/FilesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/UsersAPIService.h"
#include "Network/APIFailureHandable.h"
#include "Persistance/Core/AccountHolderStorage.h"
#include "Persistance/Core/CoreDataService.h"

#include "support/NetworkTestSupport.h"

#include <QJsonDocument>

namespace vimble::test {

class FakeAccountHolder final : public AccountHolderStorage {
public:
    std::optional<qint64> accountHolderId() const override { return id; }
    void setAccountHolderId(std::optional<qint64> value) override { id = value; }
    std::optional<qint64> id;
};

/// Records the users written to the store, in order.
class RecordingUsers final : public APIDataUpdatable<APIUser> {
public:
    void update(const APIUser& with, CoreDataService&) const override { users.push_back(with); }
    mutable std::vector<APIUser> users;
};

/// Records what a service hands its failure handler, and runs the handle completion at once.
class RecordingFailureHandler final : public APIFailureHandable {
public:
    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return nullptr; }
    void handleError(const NetworkError& error, RetryHandler retryHandler, HandleCompletion handleCompletion) override
    {
        errors.push_back(error);
        // Whether a retry came along, not the retry itself: it holds this handler.
        withRetry.push_back(bool(retryHandler));
        if (handleCompletion)
            handleCompletion();
    }

    std::vector<NetworkError> errors;
    std::vector<bool> withRetry;
};

/// What reached the caller of one call.
struct Outcome {
    int completions = 0;
    std::vector<std::shared_ptr<APIFailureHandable>> handlerCompletions;

    template <class Record>
    std::function<void(const Record&)> completion()
    {
        return [this](const Record&) { ++completions; };
    }
    std::function<void(std::shared_ptr<APIFailureHandable>)> handlerCompletion()
    {
        return [this](std::shared_ptr<APIFailureHandable> handler) {
            handlerCompletions.push_back(std::move(handler));
        };
    }
};

/// The three services, built over one network manager.
struct Services {
    std::unique_ptr<UsersAPIService> users;
    std::unique_ptr<ReportsAPIService> reports;
    std::unique_ptr<FilesAPIService> files;
};

inline QByteArray userJson(qint64 id, const QString& uid)
{
    return QStringLiteral(R"({"id":%1,"updatedAt":1600000000000,"createdAt":1500000000000,"uid":"%2","role":0})")
        .arg(id)
        .arg(uid)
        .toUtf8();
}

inline QJsonObject jsonBody(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

/// A network manager over a loopback server with an access token stored, and the three services
/// over it with recording fakes for the store and the account holder.
class AccountsFixture : public NetworkFixture {
protected:
    AccountsFixture()
    {
        tokens.save({ "access-1" }, Token::access);
        makeServices();
    }

    void makeServices()
    {
        const UsersAPIService::Environment environment { .networkManager = &manager(),
                                                         .identity = &identity,
                                                         .accountHolder = &accountHolder };
        services.users = std::make_unique<UsersAPIService>(written, storageService, environment);
        services.reports = std::make_unique<ReportsAPIService>(manager());
        services.files = std::make_unique<FilesAPIService>(manager());
    }

    std::shared_ptr<RecordingUsers> written = std::make_shared<RecordingUsers>();
    CoreDataService storageService { nullptr };
    FakeAccountHolder accountHolder;
    Services services;
};

} // namespace vimble::test
