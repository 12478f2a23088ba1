#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vimble {

class APIFailureHandable;
class CustomErrorViewAction;
class FailureHandlerViewInput;
class KeychainUnlocking;
class Scheduler;
class TokenStoring;
class UserDeviceStoring;

/// Where the core of a screen that sends messages takes its timing, failure handling and system
/// services from: the thread and the replies alike. Tests replace them; what is left empty is
/// the library's own.
struct MessageScreenEnvironment {
    using FailureHandlerFactory = std::function<std::shared_ptr<APIFailureHandable>(
        std::weak_ptr<FailureHandlerViewInput> view, std::shared_ptr<CustomErrorViewAction> action)>;

    /// The main thread's loop: answers, delays and the store's thinned publications.
    Scheduler* scheduler = nullptr;
    /// The failure handler of one request; over the shared session when none.
    FailureHandlerFactory makeFailureHandler;
    /// Puts text on the pasteboard; the general pasteboard when none.
    std::function<void(const QString&)> copyToPasteboard;
    /// The sound of a sent message; the library's sound when none.
    std::function<void()> playSentSound;
    /// The session's tokens and the keyring that keeps them, which a person's refresh asks to
    /// unlock; the shared ones when none.
    TokenStoring* tokens = nullptr;
    KeychainUnlocking* keychain = nullptr;
    /// Where the account holder's id is kept, as the authors of the answers carry it; the shared
    /// storage when none.
    UserDeviceStoring* identity = nullptr;

    /// Fills what was left empty with the library's own.
    void fillDefaults();
};

} // namespace vimble
