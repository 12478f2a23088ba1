#pragma once

#include "Network/KeyChain.h"
#include "Network/KeychainUnlocking.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "support/FakeNetwork.h"
#include "support/ScriptedKeychainBackend.h"

#include <QUrl>

#include <chrono>
#include <memory>

namespace vimble::test {

/// The keychain's unlock requests as the screens make them, counting those still waiting for
/// the person's answer; a test acts on what the screen shows once the library heard it.
class CountedUnlocking final : public KeychainUnlocking {
public:
    explicit CountedUnlocking(KeychainUnlocking& keychain)
        : keychain_(keychain)
    {
    }

    void unlock(std::function<void(bool readable)> done) override
    {
        ++*waiting_;
        keychain_.unlock([waiting = waiting_, done = std::move(done)](bool readable) {
            --*waiting;
            done(readable);
        });
    }

    bool holdsKept() const override { return keychain_.holdsKept(); }

    /// The requests whose answer has yet to reach the screens.
    int waiting() const { return *waiting_; }

private:
    KeychainUnlocking& keychain_;
    // Shared with the answers, which may come after this object is gone.
    std::shared_ptr<int> waiting_ = std::make_shared<int>(0);
};

/// What one device keeps apart from its store and defaults: the keychain (in memory unless given
/// one), its connectivity, its calls under way and its session renewals.
struct DeviceSession {
    explicit DeviceSession(std::unique_ptr<KeychainBackend> backend = nullptr)
        : keychain(backend ? nullptr : new ScriptedKeychainBackend())
        , access(backend ? std::move(backend) : std::unique_ptr<KeychainBackend>(keychain))
    {
    }

    /// The keychain's items in memory, which can be made to fail; owned by `access`. None over a
    /// real keychain.
    ScriptedKeychainBackend* keychain;
    KeychainAccess access;
    KeyChain keyChain { access };
    CountedUnlocking unlocking { keyChain };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    FakeNetwork network;
    NetworkStatus status { network.factory() };
    NetworkRequestsStorage requests;
    SessionRenewal renewal;
};

/// What one device keeps on its side of the service: its session, the defaults and the store in
/// memory or in files, and its network manager.
struct DeviceServices : DeviceSession {
    DeviceServices() = default;
    /// Keeps the store and the defaults in these files; an empty path keeps that one in memory.
    /// The keychain is `keychainBackend`'s, in memory when none.
    DeviceServices(const QString& storePath, const QString& defaultsPath,
                   std::unique_ptr<KeychainBackend> keychainBackend = nullptr)
        : DeviceSession(std::move(keychainBackend))
        , store(storePath)
        , defaults(defaultsPath)
    {
    }

    /// Sends this device's requests to `service`, giving up on an answer after `requestTimeout`.
    void connect(const QUrl& service,
                 std::chrono::milliseconds requestTimeout = NetworkManager::Configuration {}.requestTimeout)
    {
        manager_ = std::make_unique<NetworkManager>(
            tokens, status, requests,
            NetworkManager::Configuration { .baseUrl = service, .requestTimeout = requestTimeout });
    }

    /// The library's screens built on this device's services.
    ComposerEnvironment environment()
    {
        ComposerEnvironment environment;
        environment.networkManager = manager_.get();
        environment.tokens = &tokens;
        environment.identity = &identity;
        environment.renewal = &renewal;
        environment.keychain = &unlocking;
        environment.appCache = &cache;
        environment.storage = &storage;
        return environment;
    }

    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
    UserDefaults defaults;
    AppCache cache { defaults };
    std::unique_ptr<NetworkManager> manager_;
};

} // namespace vimble::test
