#pragma once

#include "Platform/Keychain/KeychainBackend.h"

#include <chrono>

namespace vimble {

/// Items in the Secret Service through QtKeychain, without the insecure fallback. The jobs run on
/// one worker thread with its own event loop; each call waits for its job there, and no longer,
/// so the calling thread never spins a nested event loop. A job that takes longer than the limit
/// fails as not available, and so does every call while such a job is still running, instead of
/// waiting behind it.
class SecretServiceKeychainBackend final : public KeychainBackend {
public:
    explicit SecretServiceKeychainBackend(QString service,
                                          std::chrono::milliseconds limit = std::chrono::seconds(10));

    /// Whether the session bus is there and a Secret Service (or KWallet) runs on it or can be
    /// started by it.
    bool isAvailable() override;
    qint32 write(const QString& account, const QByteArray& data) override;
    KeychainLookup read(const QString& account) override;
    qint32 remove(const QString& account) override;

    const QString& service() const { return service_; }

private:
    QString service_;
    std::chrono::milliseconds limit_;
};

} // namespace vimble
