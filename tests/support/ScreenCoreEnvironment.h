#pragma once

#include "Network/KeyChain.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Store/SqlStore.h"
#include "Presentation/Navigation/FailureHandlerFactory.h"
#include "Presentation/Navigation/ScreenCoreEnvironment.h"
#include "support/FakeScreenServices.h"
#include "support/ScriptedKeychainBackend.h"

#include <chrono>
#include <memory>
#include <optional>

namespace vimble::test {

/// What a screen core runs on in a test: virtual time, a keychain, user defaults and a store that
/// live in memory, and a session service that answers only when told.
struct ScreenCoreEnvironment {
    ~ScreenCoreEnvironment()
    {
        settleStore();
        // An unanswered registration keeps its failure handler, which renews through `auth`.
        auth->registrations.clear();
    }

    /// The failure handlers of a screen whose requests renew the session through `auth`.
    FailureHandlerFactory failureHandlers() { return FailureHandlerFactory { auth, &tokens, &identity, &renewal }; }
    /// What the library's cores take: this virtual time and these failure handlers.
    ::vimble::ScreenCoreEnvironment coreEnvironment() { return { &scheduler, failureHandlers() }; }

    /// Waits until every queued store write has landed.
    void settleStore() { storage.moc()->performAndWait([](StoreContext&) { }); }

    /// Lets queued store work finish and throttled and posted values through, twice over.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            settleStore();
            scheduler.advance(std::chrono::milliseconds(500));
        }
    }

    std::optional<Topic> storedTopic(qint64 id)
    {
        settleStore();
        return TopicsProvider().get(storage, Topic::Predicate::id(id), {});
    }

    FakeScheduler scheduler;
    SessionRenewal renewal;
    /// The keychain's items, which can be made to fail; owned by `access`.
    ScriptedKeychainBackend* keychain = new ScriptedKeychainBackend();
    KeychainAccess access { std::unique_ptr<KeychainBackend>(keychain) };
    KeyChain keyChain { access, &scheduler };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    UserDefaults defaults;
    AppCache cache { defaults };
    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
    std::shared_ptr<FakeAuthAPI> auth = std::make_shared<FakeAuthAPI>();
};

} // namespace vimble::test
