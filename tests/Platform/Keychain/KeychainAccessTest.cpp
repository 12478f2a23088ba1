/*
 * Tests KeychainAccess over a ScriptedKeychainBackend that counts reads, writes, removals and
 * probes and fails on command. Each item is read from the backend once and then served from a
 * cache, and saves and removals pass straight through. If the first use probes the keychain and
 * finds it unavailable, everything lives in memory for good. A failure is reported for that call
 * alone and is never cached. A KeychainRead tells an absent item from one that cannot be read now.
 * keep holds a refused value in memory until writeKept gets the keychain to take it.
 */
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"

#include "support/ScriptedKeychainBackend.h"

#include <gtest/gtest.h>

using namespace vimble;
using vimble::test::ScriptedKeychainBackend;

namespace {

// The failures every failure test repeats itself over.
const std::vector<qint32> failureStatuses { KeychainStatus::ioError, KeychainStatus::notAvailable, KeychainStatus::authFailed };

class KeychainAccessTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into KeychainAccess, so tests can script and
    // inspect the backend. It stays valid while access lives.
    KeychainAccessTest()
    {
        auto owned = std::make_unique<ScriptedKeychainBackend>();
        backend = owned.get();
        access = std::make_unique<KeychainAccess>(std::move(owned));
    }

    ScriptedKeychainBackend* backend = nullptr;
    std::unique_ptr<KeychainAccess> access;
};

} // namespace

TEST_F(KeychainAccessTest, WritesThroughAndReadsEachItemFromTheBackendOnce)
{
    backend->items.write("stored", "before");

    EXPECT_EQ(access->load("stored"), QByteArray("before"));
    EXPECT_EQ(access->load("stored"), QByteArray("before"));
    EXPECT_EQ(access->load("missing"), std::nullopt);
    EXPECT_EQ(access->load("missing"), std::nullopt);
    // Two loads of each account make two backend reads in all, so the cache remembers absence as
    // well as values.
    EXPECT_EQ(backend->readCount, 2);

    EXPECT_EQ(access->save("stored", "after"), KeychainStatus::success);
    EXPECT_EQ(backend->items.read("stored").data, "after");
    // The save went through to the backend and also updated the cache. The read count still at 2
    // below shows that later loads after save and remove did not ask the backend.
    EXPECT_EQ(access->load("stored"), QByteArray("after"));

    EXPECT_EQ(access->remove("stored"), KeychainStatus::success);
    // Removing an item that is already gone reports itemNotFound rather than success.
    EXPECT_EQ(access->remove("stored"), KeychainStatus::itemNotFound);
    EXPECT_EQ(access->load("stored"), std::nullopt);
    EXPECT_EQ(backend->readCount, 2);
    EXPECT_FALSE(access->isMemoryOnly());
}

TEST(KeychainAccessFallback, WithoutAnyKeychainItemsLiveInMemoryDecidedAtFirstUse)
{
    auto owned = std::make_unique<ScriptedKeychainBackend>();
    ScriptedKeychainBackend* backend = owned.get();
    backend->available = false;
    KeychainAccess access(std::move(owned));
    // Nothing is probed at construction; the decision waits for the first operation.
    EXPECT_EQ(backend->probes, 0);

    EXPECT_EQ(access.load("access"), std::nullopt);
    EXPECT_TRUE(access.isMemoryOnly());
    EXPECT_EQ(access.save("access", "token"), KeychainStatus::success);
    EXPECT_EQ(access.load("access"), QByteArray("token"));
    EXPECT_EQ(access.remove("access"), KeychainStatus::success);
    EXPECT_EQ(access.remove("access"), KeychainStatus::itemNotFound);
    EXPECT_EQ(access.load("access"), std::nullopt);
    // One probe in all: memory-only mode, once chosen, is never reconsidered, and the backend sees
    // no item traffic.
    EXPECT_EQ(backend->probes, 1);
    EXPECT_EQ(backend->readCount + backend->writeCount + backend->removeCount, 0);
}

TEST(KeychainAccessFailures, AFailureIsReportedForThatOperationAloneAndTheNextOneIsStored)
{
    struct Operation {
        const char* name;
        // Runs against an item "uid" = "before" held by the keychain only; returns the status seen.
        std::function<qint32(KeychainAccess&)> failing;
        // What the keychain holds once the operation is repeated and succeeds.
        std::optional<QByteArray> storedAfterRetry;
    };
    // Load's failing call returns the KeychainRead's status. After a successful repeat, the
    // keychain holds "after" for save, "before" for load and nothing for remove.
    const std::vector<Operation> operations {
        { "save", [](KeychainAccess& access) { return access.save("uid", "after"); }, QByteArray("after") },
        { "load", [](KeychainAccess& access) { return access.load("uid").status(); }, QByteArray("before") },
        { "remove", [](KeychainAccess& access) { return access.remove("uid"); }, std::nullopt },
    };
    for (const Operation& operation : operations) {
        for (qint32 status : failureStatuses) {
            SCOPED_TRACE(std::string(operation.name) + " " + std::to_string(status));
            auto owned = std::make_unique<ScriptedKeychainBackend>();
            ScriptedKeychainBackend* backend = owned.get();
            backend->items.write("uid", "before");
            KeychainAccess access(std::move(owned));
            backend->failure = status;
            // Only the next backend call fails, so the repeat further down succeeds.
            backend->failuresLeft = 1;

            EXPECT_EQ(operation.failing(access), status);
            EXPECT_FALSE(access.isMemoryOnly());
            // The item is what the keychain holds, not what the failed call left in memory.
            EXPECT_EQ(access.load("uid"), QByteArray("before"));

            EXPECT_EQ(operation.failing(access), KeychainStatus::success);
            const KeychainLookup stored = backend->items.read("uid");
            EXPECT_EQ(stored.status == KeychainStatus::success ? std::optional(stored.data) : std::nullopt,
                      operation.storedAfterRetry);
            const KeychainRead<QByteArray> loaded = access.load("uid");
            EXPECT_EQ(loaded ? std::optional(*loaded) : std::nullopt, operation.storedAfterRetry);
            EXPECT_FALSE(loaded.isUnreadable());
            // Still one probe: a failure of an operation does not push access into memory-only
            // mode.
            EXPECT_EQ(backend->probes, 1);
        }
    }
}

TEST_F(KeychainAccessTest, ARefusedDeleteKeepsTheItem)
{
    for (qint32 status : failureStatuses) {
        SCOPED_TRACE(status);
        ASSERT_EQ(access->save("refresh", "token"), KeychainStatus::success);
        backend->failure = status;
        // The failure stays set until reset, and the refused removal must leave the item both in
        // the cache and in the backend.
        EXPECT_EQ(access->remove("refresh"), status);
        EXPECT_EQ(access->load("refresh"), QByteArray("token"));
        EXPECT_EQ(backend->items.read("refresh").data, "token");
        backend->failure.reset();
        EXPECT_EQ(access->remove("refresh"), KeychainStatus::success);
        EXPECT_EQ(access->load("refresh"), std::nullopt);
    }
}

TEST_F(KeychainAccessTest, AFailedWriteIsReportedAndForgetsTheCachedValue)
{
    access->save("uid", "first");
    backend->failure = KeychainStatus::authFailed;

    EXPECT_EQ(access->save("uid", "second"), KeychainStatus::authFailed);
    EXPECT_FALSE(access->isMemoryOnly());
    // The cache no longer claims a value; the backend is asked again, and is still refusing.
    const KeychainRead<QByteArray> refused = access->load("uid");
    EXPECT_TRUE(refused.isUnreadable());
    EXPECT_EQ(refused.status(), KeychainStatus::authFailed);
    backend->failure.reset();
    EXPECT_EQ(access->load("uid"), QByteArray("first"));
}

TEST(KeychainAccessReads, TellAnAbsentItemFromOneThatCannotBeReadNow)
{
    for (qint32 status : failureStatuses) {
        SCOPED_TRACE(status);
        auto owned = std::make_unique<ScriptedKeychainBackend>();
        ScriptedKeychainBackend* backend = owned.get();
        backend->items.write("uid", "member");
        KeychainAccess access(std::move(owned));
        backend->fail(status, ScriptedKeychainBackend::reads);

        // An account the keychain holds and one it lacks both come back unreadable with the
        // failing status, neither reported as absent.
        for (const char* account : { "uid", "deviceId" }) {
            const KeychainRead<QByteArray> locked = access.load(account);
            EXPECT_TRUE(locked.isUnreadable()) << account;
            EXPECT_FALSE(locked.isAbsent()) << account;
            EXPECT_EQ(locked.status(), status) << account;
        }
        // Nothing is remembered of a failed read: once the keyring opens, the item is there.
        backend->heal();
        EXPECT_EQ(access.load("uid"), QByteArray("member"));
        EXPECT_TRUE(access.load("deviceId").isAbsent());
    }
}

TEST(KeychainAccessKept, AValueTheKeychainRefusesIsReadFromMemoryAndStoredOnceItIsTaken)
{
    auto owned = std::make_unique<ScriptedKeychainBackend>();
    ScriptedKeychainBackend* backend = owned.get();
    backend->items.write("access", "old");
    KeychainAccess access(std::move(owned));
    backend->fail(KeychainStatus::interactionNotAllowed);

    // keep returns the refusal's status but holds the value in memory. Loads in this process see
    // "new" while the keychain still holds "old".
    EXPECT_EQ(access.keep("access", "new"), KeychainStatus::interactionNotAllowed);
    EXPECT_TRUE(access.holdsKept());
    EXPECT_EQ(access.load("access"), QByteArray("new")) << "this process goes on with it";
    EXPECT_EQ(backend->stored("access"), "old");

    // Still refused: still kept. Taken: stored, and nothing waits any more.
    access.writeKept();
    EXPECT_TRUE(access.holdsKept());
    backend->heal();
    access.writeKept();
    EXPECT_FALSE(access.holdsKept());
    EXPECT_EQ(backend->stored("access"), "new");
    const int writes = backend->writeCount;
    access.writeKept();
    // With nothing kept, writeKept makes no backend write at all.
    EXPECT_EQ(backend->writeCount, writes);
}

TEST(KeychainAccessKept, ALaterWriteOrRemovalOfTheAccountDecidesWhatIsKept)
{
    struct Case {
        const char* name;
        /// Runs while the keychain refuses everything, after "uid" = "first" was kept.
        std::function<void(KeychainAccess&, ScriptedKeychainBackend&)> then;
        /// What this process reads afterwards, while the keychain still refuses.
        std::optional<QByteArray> readsMeanwhile;
        /// What the keychain holds once it takes what is kept.
        QByteArray storedAtLast;
    };
    // A second keep replaces what is kept. A refused plain save leaves the kept "first" in place,
    // so it is read and finally stored. A save the keychain takes replaces it.
    const std::vector<Case> cases {
        { "a second value kept", [](KeychainAccess& access, auto&) { access.keep("uid", "second"); },
          QByteArray("second"), "second" },
        { "a plain save refused", [](KeychainAccess& access, auto&) { access.save("uid", "second"); },
          QByteArray("first"), "first" },
        { "a save taken",
          [](KeychainAccess& access, ScriptedKeychainBackend& backend) {
              backend.heal();
              access.save("uid", "second");
              backend.fail(KeychainStatus::interactionNotAllowed);
          },
          QByteArray("second"), "second" },
        // The keychain still holds the value before the kept one, and reads are asked of it.
        { "a removal refused", [](KeychainAccess& access, auto&) { access.remove("uid"); }, std::nullopt, "before" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<ScriptedKeychainBackend>();
        ScriptedKeychainBackend* backend = owned.get();
        backend->items.write("uid", "before");
        KeychainAccess access(std::move(owned));
        backend->fail(KeychainStatus::interactionNotAllowed);
        access.keep("uid", "first");

        c.then(access, *backend);
        const KeychainRead<QByteArray> read = access.load("uid");
        EXPECT_EQ(read ? std::optional(*read) : std::nullopt, c.readsMeanwhile);
        // The read is unreadable exactly when no value is expected, as after the refused removal.
        EXPECT_EQ(read.isUnreadable(), !c.readsMeanwhile.has_value());

        backend->heal();
        // After the keychain heals, one writeKept either stores what is kept or leaves the
        // keychain as it is. Nothing stays kept afterwards.
        access.writeKept();
        EXPECT_EQ(backend->stored("uid"), c.storedAtLast);
        EXPECT_FALSE(access.holdsKept());
    }
}
