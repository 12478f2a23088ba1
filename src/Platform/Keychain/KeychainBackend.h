#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace vimble {

/// Status codes of keychain operations, with the values of the platform the library came from,
/// so that printed statuses read the same everywhere.
namespace KeychainStatus {
constexpr qint32 success = 0;
constexpr qint32 unimplemented = -4;
constexpr qint32 ioError = -36;
constexpr qint32 param = -50;
constexpr qint32 notAvailable = -25291;
constexpr qint32 authFailed = -25293;
constexpr qint32 itemNotFound = -25300;
/// The item is there but locked away, as in a locked keyring, until the person unlocks it.
constexpr qint32 interactionNotAllowed = -25308;
} // namespace KeychainStatus

/// The bytes of an item, or why there are none.
struct KeychainLookup {
    qint32 status = KeychainStatus::itemNotFound;
    QByteArray data;
};

/// Generic-password items addressed by their account alone. Synchronous; callers are expected on
/// one thread at a time. No operation asks the person anything, but `unlock`.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;

    /// Whether a keychain answers here at all. Asked once, before the first item is touched.
    virtual bool isAvailable() { return true; }
    /// Stores `data` under `account`, replacing any item there.
    virtual qint32 write(const QString& account, const QByteArray& data) = 0;
    virtual KeychainLookup read(const QString& account) = 0;
    virtual qint32 remove(const QString& account) = 0;

    /// Asks the person once to unlock what keeps these items locked away, without waiting for the
    /// answer, and calls `done` with whether they can be read now, from any thread. Where nothing
    /// is locked it is done at once, without asking.
    virtual void unlock(std::function<void(bool readable)> done) { done(true); }
};

} // namespace vimble
