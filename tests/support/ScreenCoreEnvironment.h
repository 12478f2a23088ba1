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
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Store/SqlStore.h"

#include <memory>
#include <optional>

namespace vimble::test {

/// What a screen core runs on in a test: virtual time, and a keychain, user defaults and a store
/// that live in memory.
struct ScreenCoreEnvironment {
    ~ScreenCoreEnvironment() { settleStore(); }

    /// Waits until every queued store write has landed.
    void settleStore() { storage.moc()->performAndWait([](StoreContext&) { }); }

    std::optional<Topic> storedTopic(qint64 id)
    {
        settleStore();
        return TopicsProvider().get(storage, Topic::Predicate::id(id), {});
    }

    FakeScheduler scheduler;
    SessionRenewal renewal;
    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    UserDefaults defaults;
    AppCache cache { defaults };
    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
};

} // namespace vimble::test
