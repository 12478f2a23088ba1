#pragma once

#include "Presentation/Navigation/FailureHandlerFactory.h"

#include <QString>

#include <functional>
#include <memory>

namespace vimble {

class AppCache;
class AuthAPIService;
class CoreDataService;
class KeychainUnlocking;
class NetworkManager;
class NotificationCenter;
class Scheduler;
class SessionRenewal;
class TokenStoring;
class UserDeviceStoring;
class UsersProvider;

/// The process-wide services the composers build screens on: each one left empty is the shared
/// one. Tests and benchmarks pass their own, in memory or against a local service.
struct ComposerEnvironment {
    NetworkManager* networkManager = nullptr;
    TokenStoring* tokens = nullptr;
    UserDeviceStoring* identity = nullptr;
    SessionRenewal* renewal = nullptr;
    /// Asks the keyring to unlock the session's items.
    KeychainUnlocking* keychain = nullptr;
    AppCache* appCache = nullptr;
    CoreDataService* storage = nullptr;
    Scheduler* scheduler = nullptr;
    NotificationCenter* notificationCenter = nullptr;
    /// This run's device identifier.
    std::function<QString()> deviceId;
    /// What a session that cannot be restored closes; the library's own hook when none.
    std::function<void()> closeLibrary;

    NetworkManager& network() const;
    KeychainUnlocking& unlocking() const;
    AppCache& cache() const;
    CoreDataService& store() const;

    /// The session service over these services and `users`.
    std::shared_ptr<AuthAPIService> makeAuthAPIService(std::shared_ptr<UsersProvider> users) const;
    /// The failure handlers of a screen whose requests renew the session through `authAPIService`.
    FailureHandlerFactory failureHandlers(std::shared_ptr<AuthAPIProvider> authAPIService) const;
};

} // namespace vimble
