/*
 * Keeps items in a hash behind one mutex, so each operation is whole on its own.
 */
#include "Platform/Keychain/InMemoryKeychainBackend.h"

namespace vimble {

qint32 InMemoryKeychainBackend::write(const QString& account, const QByteArray& data)
{
    std::lock_guard lock(mutex_);
    // Replaces any earlier bytes, so writing cannot fail.
    items_.insert(account, data);
    return KeychainStatus::success;
}

KeychainLookup InMemoryKeychainBackend::read(const QString& account)
{
    std::lock_guard lock(mutex_);
    const auto found = items_.constFind(account);
    if (found == items_.cend())
        return { KeychainStatus::itemNotFound, {} };
    return { KeychainStatus::success, *found };
}

qint32 InMemoryKeychainBackend::remove(const QString& account)
{
    std::lock_guard lock(mutex_);
    // Removing an unknown account reports item-not-found.
    return items_.remove(account) > 0 ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

qsizetype InMemoryKeychainBackend::count() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

} // namespace vimble
