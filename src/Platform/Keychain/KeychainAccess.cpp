/*
 * Every public operation except unlock takes the mutex, answers from cache_ where it can and
 * otherwise asks the backend, recording what it learns. kept_ marks cached bytes the backend
 * refused, which writeKept retries. unlock shares its waiters with the backend's answer through
 * unlock_.
 */
#include "Platform/Keychain/KeychainAccess.h"

namespace vimble {

KeychainAccess::KeychainAccess(std::unique_ptr<KeychainBackend> backend)
    : backend_(std::move(backend))
{
}

bool KeychainAccess::memoryOnly()
{
    // Availability is asked once; the answer holds for the rest of the process.
    if (!memoryOnly_)
        memoryOnly_ = !backend_->isAvailable();
    return *memoryOnly_;
}

qint32 KeychainAccess::save(const QString& account, const QByteArray& data)
{
    std::lock_guard lock(mutex_);
    return write(account, data, false);
}

qint32 KeychainAccess::keep(const QString& account, const QByteArray& data)
{
    std::lock_guard lock(mutex_);
    return write(account, data, true);
}

qint32 KeychainAccess::write(const QString& account, const QByteArray& data, bool keepRefused)
{
    if (!memoryOnly()) {
        const qint32 status = backend_->write(account, data);
        if (status != KeychainStatus::success) {
            if (keepRefused) {
                // The refused bytes stay cached, so loads answer them until the keychain takes
                // them.
                cache_.insert(account, data);
                kept_.insert(account);
            } else if (!kept_.contains(account)) {
                // Whether the old item is still there is not known any more.
                cache_.remove(account);
            }
            return status;
        }
    }
    // Without a keychain every write succeeds in memory.
    cache_.insert(account, data);
    kept_.remove(account);
    return KeychainStatus::success;
}

void KeychainAccess::writeKept()
{
    std::lock_guard lock(mutex_);
    // Iterates over a copy, because successful writes remove entries from kept_.
    for (const QString& account : QSet<QString>(kept_)) {
        // Every kept account has bytes cached: keep inserts both, and each path that drops the
        // cache entry also drops the account from kept_.
        if (backend_->write(account, *cache_.value(account)) == KeychainStatus::success)
            kept_.remove(account);
    }
}

bool KeychainAccess::holdsKept() const
{
    std::lock_guard lock(mutex_);
    return !kept_.isEmpty();
}

KeychainRead<QByteArray> KeychainAccess::load(const QString& account)
{
    std::lock_guard lock(mutex_);
    if (const auto cached = cache_.constFind(account); cached != cache_.cend())
        return *cached ? KeychainRead<QByteArray>(**cached) : KeychainRead<QByteArray>::absent();
    if (memoryOnly())
        return KeychainRead<QByteArray>::absent();
    const KeychainLookup lookup = backend_->read(account);
    if (lookup.status == KeychainStatus::success) {
        cache_.insert(account, lookup.data);
        return lookup.data;
    }
    // A failed read is asked again next time: the keyring may be unlocked by then.
    if (lookup.status == KeychainStatus::itemNotFound)
        cache_.insert(account, std::nullopt);
    return KeychainRead<QByteArray>::unreadable(lookup.status);
}

qint32 KeychainAccess::remove(const QString& account)
{
    std::lock_guard lock(mutex_);
    if (memoryOnly()) {
        // value() of an unknown account yields nothing, so it reports item-not-found.
        const bool existed = cache_.value(account).has_value();
        cache_.insert(account, std::nullopt);
        return existed ? KeychainStatus::success : KeychainStatus::itemNotFound;
    }
    const qint32 status = backend_->remove(account);
    if (status == KeychainStatus::success || status == KeychainStatus::itemNotFound)
        cache_.insert(account, std::nullopt);
    else if (kept_.contains(account))
        // The keychain still holds what it held before the kept value, which is not known here.
        cache_.remove(account);
    // A kept value is dropped whatever the backend said.
    kept_.remove(account);
    return status;
}

void KeychainAccess::unlock(std::function<void(bool readable)> done)
{
    bool inMemory = false;
    {
        std::lock_guard lock(mutex_);
        // The mutex is released before done or the backend runs, so they may call back into this
        // object.
        inMemory = memoryOnly();
    }
    if (inMemory) {
        done(true);
        return;
    }
    {
        std::lock_guard lock(unlock_->mutex);
        unlock_->waiters.push_back(std::move(done));
        // Only the first waiter starts a backend request; later ones wait for the same answer.
        if (unlock_->waiters.size() > 1)
            return;
    }
    // Captures the shared state rather than this object, so a late answer still finds its waiters.
    // They are swapped out under the lock and called outside it, so a waiter may start a new
    // request.
    backend_->unlock([request = unlock_](bool readable) {
        std::vector<std::function<void(bool)>> waiters;
        {
            std::lock_guard lock(request->mutex);
            waiters = std::exchange(request->waiters, {});
        }
        for (const auto& waiter : waiters)
            waiter(readable);
    });
}

bool KeychainAccess::isMemoryOnly() const
{
    std::lock_guard lock(mutex_);
    // Stays false until some operation has decided the mode.
    return memoryOnly_.value_or(false);
}

} // namespace vimble
