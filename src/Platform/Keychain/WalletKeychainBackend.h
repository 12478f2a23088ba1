#pragma once

#include "Platform/Keychain/BoundedWait.h"
#include "Platform/Keychain/KeychainBackend.h"

#include <chrono>

namespace vimble {

/// Items in a KDE wallet through QtKeychain, without the insecure fallback: on a KDE desktop whose
/// wallet runs, that is where earlier versions kept them. The wallet asks for its password on its
/// own, so there is nothing to unlock from here. The jobs run on one worker thread with its own
/// event loop; each call waits for its job there, and no longer, so the calling thread never spins
/// a nested event loop. A job that takes longer than the limit fails as not available, and so
/// does every call while such a job is still running, instead of waiting behind it.
class WalletKeychainBackend final : public KeychainBackend {
public:
    explicit WalletKeychainBackend(QString service, std::chrono::milliseconds limit = BoundedWait::defaultLimit);

    /// Whether this session's desktop is KDE and its wallet runs or can be started, which is when
    /// QtKeychain keeps items there.
    static bool isWalletSession();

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
