#pragma once

#include "Network/KeyChain.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"
#include "Presentation/TopicSettings/ScreenCoreEnvironment.h"
#include "support/FakeScreenServices.h"

#include <chrono>
#include <memory>

namespace vimble::test {

/// What a screen core's test runs on: virtual time, the session's stores in memory, an
/// in-memory store and a session service that answers only when told.
class ScreenCoreTestEnvironment {
public:
    ~ScreenCoreTestEnvironment() { waitForStore(); }

    ScreenCoreEnvironment coreEnvironment()
    {
        return { &scheduler, FailureHandlerFactory { auth, &tokens, &identity, &renewal } };
    }

    /// Lets queued store writes finish.
    void waitForStore() { storage.moc()->performAndWait([](StoreContext&) { }); }

    /// Lets queued store work finish and throttled and posted values through, twice over.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            waitForStore();
            scheduler.advance(std::chrono::milliseconds(500));
        }
    }

    FakeScheduler scheduler;
    SessionRenewal renewal;
    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    CoreDataManager storeManager { QString() };
    CoreDataService storage { storeManager.backgroundContext() };
    std::shared_ptr<FakeAuthAPI> auth = std::make_shared<FakeAuthAPI>();
};

} // namespace vimble::test
