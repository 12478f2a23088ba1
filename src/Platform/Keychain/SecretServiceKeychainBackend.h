#pragma once

#include "Platform/Keychain/BoundedWait.h"
#include "Platform/Keychain/KeychainBackend.h"

#include <chrono>

namespace vimble {

/// Items in the Secret Service (a desktop keyring) through libsecret, in the form QtKeychain gave
/// them, so items stored by earlier versions read on: schema "org.qt.keychain" with the account
/// as "user", the service as "server", and the bytes in base64 under "type" "base64".
///
/// Nothing here raises an unlock prompt but `unlock`: an item whose collection is locked reads,
/// removes and writes as `interactionNotAllowed`, told apart from a missing one by the service's
/// own search, which returns locked and unlocked items apart. So does a missing item while the
/// collection new items go to is locked, since nothing can be stored there until it opens.
///
/// libsecret runs on one worker thread with a GLib main loop of its own, so a prompt under way
/// goes on while the calling thread does other work. Each synchronous call waits for its job
/// there, and no longer than the limit; a job that takes longer fails as not available, and so
/// does every call while such a job is still running, instead of waiting behind it.
class SecretServiceKeychainBackend final : public KeychainBackend {
public:
    explicit SecretServiceKeychainBackend(QString service,
                                          std::chrono::milliseconds limit = BoundedWait::defaultLimit);

    /// Whether the session bus is there and a Secret Service runs on it or can be started by it.
    bool isAvailable() override;
    qint32 write(const QString& account, const QByteArray& data) override;
    KeychainLookup read(const QString& account) override;
    qint32 remove(const QString& account) override;
    /// One Unlock call for the collections that hold locked items of this service, and for the
    /// one new items go to; `done` runs on the worker thread. A missing default collection is
    /// created, which asks for its password the same way.
    void unlock(std::function<void(bool readable)> done) override;

    const QString& service() const { return service_; }

private:
    QString service_;
    std::chrono::milliseconds limit_;
};

} // namespace vimble
