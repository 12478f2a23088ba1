#pragma once

#include "Platform/Keychain/KeychainBackend.h"
#include "Platform/Keychain/KeychainRead.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vimble {

/// Synchronous access to keychain items with an in-memory write-through cache. When no keychain
/// is there at all, decided at first use, items live in memory for the rest of the process
/// instead. Any other failure is only that operation's: the cache keeps what it knew, and the
/// next operation asks the keychain again; but a value saved with `keep` stays in memory, for
/// this process to go on with, until the keychain takes it.
class KeychainAccess {
public:
    explicit KeychainAccess(std::unique_ptr<KeychainBackend> backend);

    KeychainAccess(const KeychainAccess&) = delete;
    KeychainAccess& operator=(const KeychainAccess&) = delete;

    /// Stores `data` under `account`, replacing what was there; the status of the write.
    qint32 save(const QString& account, const QByteArray& data);
    /// Stores `data` as `save` does; when the keychain refuses it now, loads still answer it, and
    /// `writeKept` stores it once the keychain takes it. A later `keep`, a save the keychain takes or
    /// a removal of the account replaces it. The status of the write.
    qint32 keep(const QString& account, const QByteArray& data);
    /// Stores the values kept since the keychain refused them; those refused again stay kept.
    void writeKept();
    /// Whether a value waits in memory for the keychain to take it.
    bool holdsKept() const;
    /// The item's bytes, or whether there is none or it cannot be read now. Without any keychain
    /// an item not stored in this process is absent.
    KeychainRead<QByteArray> load(const QString& account);
    /// The status of the delete: success, or item-not-found when there was nothing to delete.
    /// A refused delete keeps the item, here as in the keychain; a kept value is dropped all the same.
    qint32 remove(const QString& account);

    /// Asks the keychain once to unlock the items it keeps locked away; `done` hears whether they
    /// can be read now, on the thread the keychain answers on. A request while one is open waits
    /// for the same answer instead of asking again.
    void unlock(std::function<void(bool readable)> done);

    /// Whether items live only in memory because there is no keychain; false until first use.
    bool isMemoryOnly() const;

private:
    /// Decides, on first use, whether items live only in memory.
    bool memoryOnly();
    /// `save` or `keep`, with the lock held.
    qint32 write(const QString& account, const QByteArray& data, bool keepRefused);

    mutable std::mutex mutex_;
    std::unique_ptr<KeychainBackend> backend_;
    std::optional<bool> memoryOnly_;
    // A known account maps to its bytes, or to none when it is known to have no item.
    QHash<QString, std::optional<QByteArray>> cache_;
    // Accounts whose cached bytes the keychain has yet to take.
    QSet<QString> kept_;
    // Who waits for the unlock request under way; shared with its answer, which may come after
    // this object is gone.
    struct Unlock {
        std::mutex mutex;
        std::vector<std::function<void(bool)>> waiters;
    };
    std::shared_ptr<Unlock> unlock_ = std::make_shared<Unlock>();
};

} // namespace vimble
