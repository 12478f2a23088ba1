#pragma once

#include "Platform/Keychain/KeychainBackend.h"

#include <QHash>

#include <memory>
#include <mutex>
#include <optional>

namespace vimble {

/// Synchronous access to keychain items with an in-memory write-through cache. When the backend
/// does not answer, items live in memory for the rest of the process instead.
class KeychainAccess {
public:
    explicit KeychainAccess(std::unique_ptr<KeychainBackend> backend);

    KeychainAccess(const KeychainAccess&) = delete;
    KeychainAccess& operator=(const KeychainAccess&) = delete;

    /// Stores `data` under `account`, replacing what was there; the status of the write.
    qint32 save(const QString& account, const QByteArray& data);
    /// The item's bytes; none when there is no item or it cannot be read.
    std::optional<QByteArray> load(const QString& account);
    /// The status of the delete: success, or item-not-found when there was nothing to delete.
    qint32 remove(const QString& account);

    /// Whether items live only in memory because the backend does not answer.
    bool isMemoryOnly() const;

private:
    static bool isUnavailable(qint32 status);

    mutable std::mutex mutex_;
    std::unique_ptr<KeychainBackend> backend_;
    bool memoryOnly_ = false;
    // A known account maps to its bytes, or to none when it is known to have no item.
    QHash<QString, std::optional<QByteArray>> cache_;
};

} // namespace vimble
