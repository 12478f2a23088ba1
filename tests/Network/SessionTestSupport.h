/*
 * Shared fixture for session tests that wires a real AuthAPIService and APIFailureHandler to the
 * loopback manager of NetworkFixture and records what reaches a screen and a caller. ItemsService
 * stands in for an app service: load sends GET v1/items with a page query through a fresh failure
 * handler. The handler's alerts land in shown, decoded items in loaded, and handler completions
 * are counted. Every failure handler built here shares the one renewal member, so separate loads
 * meet in the same SessionRenewal. accountHolderJson and tokensJson build response bodies a test
 * can serve.
 */
#pragma once

#include "Network/APIFailureHandler.h"
#include "Network/AuthAPIService.h"
#include "Network/RetriableAPIService.h"
#include "Network/SessionRenewal.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Persistance/Core/CoreDataService.h"
#include "Platform/Foundation/KeyedDecoder.h"

#include "support/FakeAccounts.h"
#include "support/FakeScreen.h"
#include "support/NetworkTestSupport.h"

namespace vimble::test {

struct Item {
    static constexpr const char* recordName = "Item";
    QString name;
    // Reads only the name field; a decoded Item is what processRequest passes to load's
    // completion.
    static Item decode(KeyedDecoder& container) { return { container.text(QStringLiteral("name")) }; }
};

// A service of the tests' own: one endpoint definition whose calls differ only in their query.
class ItemsService final : public RetriableAPIService<TestAPI> {
public:
    using RetriableAPIService::RetriableAPIService;

    void load(const QString& page, std::shared_ptr<APIFailureHandable> failureHandler,
              HandlerCompletion handlerCompletion, std::function<void(Item)> completion)
    {
        TestAPI api;
        api.relativePath = QStringLiteral("v1/items");
        api.work = HttpTask::query({ { "page", page } });
        // Each load overwrites the service's single request before execute, so calls differ only
        // in the query.
        request = api;
        execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
            processRequest<Item>(result, decoder_, failureHandler, handlerCompletion, completion);
        });
    }

private:
    NetworkDecoder decoder_;
};

inline QByteArray accountHolderJson(const QString& access, const QString& refresh, const QString& uid = "uid-1")
{
    // The multi-argument arg fills %1 to %3 in order, so uid, access and refresh land in user.uid,
    // accessToken and refreshToken.
    return QStringLiteral(R"({"user":{"id":42,"updatedAt":1600000000000,"createdAt":1500000000000,"uid":"%1","role":0},
                              "tokens":{"accessToken":"%2","refreshToken":"%3"}})")
        .arg(uid, access, refresh)
        .toUtf8();
}

inline QByteArray tokensJson(const QString& access, const QString& refresh)
{
    return QStringLiteral(R"({"accessToken":"%1","refreshToken":"%2"})").arg(access, refresh).toUtf8();
}

/// A loopback service, the session service over it, and one screen with an alert action.
class SessionFixture : public NetworkFixture {
protected:
    AuthAPIService::Environment environment()
    {
        return { .networkManager = &manager(),
                 .tokens = &tokens,
                 .identity = &identity,
                 .accountHolder = &accountHolder,
                 .closeLibrary = [this] { ++closes; } };
    }

    std::shared_ptr<AuthAPIService> authService()
    {
        // A new service on each call, all reading the fixture's tokens, identity and account
        // holder through environment.
        return std::make_shared<AuthAPIService>(users, storageService, environment());
    }

    std::shared_ptr<APIFailureHandler> failureHandler()
    {
        auto action
            = std::make_shared<ViewAlertAction>(screen, [this](const NetworkError& error) { shown.push_back(error.kind()); });
        // Passing the fixture's renewal rather than a new one lets failure handlers from separate
        // loads share one renewal.
        return std::make_shared<APIFailureHandler>(screen, action, authService(), tokens, identity, renewal);
    }

    /// Loads one page and collects what reaches the caller.
    void load(const QString& page)
    {
        items.load(page, failureHandler(), [this](auto) { ++handlerCompletions; },
                   [this](Item item) { loaded.push_back(item.name); });
    }

    std::vector<RecordedRequest> itemRequests() const { return server.requests("GET", "/v1/items"); }

    std::shared_ptr<RecordingUsers> users = std::make_shared<RecordingUsers>();
    CoreDataManager store { QString() };
    CoreDataService storageService { store.backgroundContext() };
    FakeAccountHolder accountHolder;
    SessionRenewal renewal;
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    // manager() comes from the base fixture, which is built before any member, so it is ready
    // here.
    ItemsService items { manager() };
    std::vector<QString> loaded;
    std::vector<NetworkError::Kind> shown;
    int handlerCompletions = 0;
    int closes = 0;
};

} // namespace vimble::test
