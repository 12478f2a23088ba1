#pragma once

#include "Platform/Keychain/InMemoryKeychainBackend.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vimble::test {

/// Keychain items in memory that fail on demand, as a locked keyring, a dismissed or forgotten
/// unlock prompt or a broken bus does; counts the calls that reach it.
class ScriptedKeychainBackend final : public KeychainBackend {
public:
    enum Operation { reads = 1, writes = 2, removes = 4, everything = reads | writes | removes };

    bool isAvailable() override
    {
        ++probes;
        return available;
    }
    qint32 write(const QString& account, const QByteArray& data) override
    {
        ++writeCount;
        return failing(writes, account) ? *failure : items.write(account, data);
    }
    KeychainLookup read(const QString& account) override
    {
        ++readCount;
        return failing(reads, account) ? KeychainLookup { *failure, {} } : items.read(account);
    }
    qint32 remove(const QString& account) override
    {
        ++removeCount;
        return failing(removes, account) ? *failure : items.remove(account);
    }

    /// While the backend fails, held until the test answers it, as an unlock prompt waits for the
    /// person; otherwise readable at once, as a keyring with nothing locked answers.
    void unlock(std::function<void(bool readable)> done) override
    {
        if (!failure) {
            done(true);
            return;
        }
        ++unlockRequests;
        pendingUnlocks.push_back(std::move(done));
    }
    /// The person answers the prompt: `opened` heals the keychain first, as a keyring unlocked
    /// reads again; the requests hear whether their items can be read now.
    void answerUnlock(bool opened)
    {
        if (opened)
            heal();
        for (const auto& done : std::exchange(pendingUnlocks, {}))
            done(opened);
    }

    /// `operations` on `accounts` (every account when empty) fail with `status` from now on.
    void fail(qint32 status, int operations = everything, QStringList accounts = {})
    {
        failure = status;
        failingOperations = operations;
        failingAccounts = std::move(accounts);
        failuresLeft.reset();
    }
    void heal() { failure.reset(); }

    /// The item's text as stored, bypassing every cache; empty when there is none.
    QByteArray stored(const QString& account) { return items.read(account).data; }

    InMemoryKeychainBackend items;
    bool available = true;
    std::optional<qint32> failure;
    int failingOperations = everything;
    QStringList failingAccounts;
    /// How many calls fail before the backend works again; none: all of them.
    std::optional<int> failuresLeft;
    int probes = 0;
    /// Unlock requests that waited for an answer, as prompts do.
    int unlockRequests = 0;
    std::vector<std::function<void(bool)>> pendingUnlocks;
    int writeCount = 0;
    int readCount = 0;
    int removeCount = 0;

private:
    bool failing(Operation operation, const QString& account)
    {
        if (!failure || !(failingOperations & operation)
            || (!failingAccounts.isEmpty() && !failingAccounts.contains(account)))
            return false;
        if (failuresLeft && --*failuresLeft == 0)
            failure.reset();
        return true;
    }
};

} // namespace vimble::test
