#pragma once

#include <QByteArray>
#include <QString>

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
} // namespace KeychainStatus

/// The bytes of an item, or why there are none.
struct KeychainLookup {
    qint32 status = KeychainStatus::itemNotFound;
    QByteArray data;
};

/// Generic-password items addressed by their account alone. Synchronous; callers are expected on
/// one thread at a time.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;

    /// Whether a keychain answers here at all. Asked once, before the first item is touched.
    virtual bool isAvailable() { return true; }
    /// Stores `data` under `account`, replacing any item there.
    virtual qint32 write(const QString& account, const QByteArray& data) = 0;
    virtual KeychainLookup read(const QString& account) = 0;
    virtual qint32 remove(const QString& account) = 0;
};

} // namespace vimble
