#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"

#include <gtest/gtest.h>

using namespace vimble;

namespace {

// Counts the calls that reach the backend and can fail on demand, for good or a number of times.
class CountingBackend final : public KeychainBackend {
public:
    bool isAvailable() override
    {
        ++probes;
        return available;
    }
    qint32 write(const QString& account, const QByteArray& data) override
    {
        ++writes;
        return failing() ? *failure : items.write(account, data);
    }
    KeychainLookup read(const QString& account) override
    {
        ++reads;
        return failing() ? KeychainLookup { *failure, {} } : items.read(account);
    }
    qint32 remove(const QString& account) override
    {
        ++removes;
        return failing() ? *failure : items.remove(account);
    }

    bool failing()
    {
        if (!failure)
            return false;
        if (failuresLeft && --*failuresLeft == 0)
            failure.reset();
        return true;
    }

    InMemoryKeychainBackend items;
    bool available = true;
    std::optional<qint32> failure;
    /// How many calls fail before the backend works again; none: all of them.
    std::optional<int> failuresLeft;
    int probes = 0;
    int writes = 0;
    int reads = 0;
    int removes = 0;
};

const std::vector<qint32> failureStatuses { KeychainStatus::ioError, KeychainStatus::notAvailable, KeychainStatus::authFailed };

class KeychainAccessTest : public ::testing::Test {
protected:
    KeychainAccessTest()
    {
        auto owned = std::make_unique<CountingBackend>();
        backend = owned.get();
        access = std::make_unique<KeychainAccess>(std::move(owned));
    }

    CountingBackend* backend = nullptr;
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
    EXPECT_EQ(backend->reads, 2);

    EXPECT_EQ(access->save("stored", "after"), KeychainStatus::success);
    EXPECT_EQ(backend->items.read("stored").data, "after");
    EXPECT_EQ(access->load("stored"), QByteArray("after"));

    EXPECT_EQ(access->remove("stored"), KeychainStatus::success);
    EXPECT_EQ(access->remove("stored"), KeychainStatus::itemNotFound);
    EXPECT_EQ(access->load("stored"), std::nullopt);
    EXPECT_EQ(backend->reads, 2);
    EXPECT_FALSE(access->isMemoryOnly());
}

TEST(KeychainAccessFallback, WithoutAnyKeychainItemsLiveInMemoryDecidedAtFirstUse)
{
    auto owned = std::make_unique<CountingBackend>();
    CountingBackend* backend = owned.get();
    backend->available = false;
    KeychainAccess access(std::move(owned));
    EXPECT_EQ(backend->probes, 0);

    EXPECT_EQ(access.load("access"), std::nullopt);
    EXPECT_TRUE(access.isMemoryOnly());
    EXPECT_EQ(access.save("access", "token"), KeychainStatus::success);
    EXPECT_EQ(access.load("access"), QByteArray("token"));
    EXPECT_EQ(access.remove("access"), KeychainStatus::success);
    EXPECT_EQ(access.remove("access"), KeychainStatus::itemNotFound);
    EXPECT_EQ(access.load("access"), std::nullopt);
    EXPECT_EQ(backend->probes, 1);
    EXPECT_EQ(backend->reads + backend->writes + backend->removes, 0);
}

TEST(KeychainAccessFailures, AFailureIsReportedForThatOperationAloneAndTheNextOneIsStored)
{
    struct Operation {
        const char* name;
        // Runs against an item "uid" = "before" held by the keychain only; returns the status seen.
        std::function<qint32(KeychainAccess&)> failing;
        bool failureReported;
        // What the keychain holds once the operation is repeated and succeeds.
        std::optional<QByteArray> storedAfterRetry;
    };
    const std::vector<Operation> operations {
        { "save", [](KeychainAccess& access) { return access.save("uid", "after"); }, true, QByteArray("after") },
        { "load", [](KeychainAccess& access) { return access.load("uid") ? KeychainStatus::success : KeychainStatus::itemNotFound; },
          false, QByteArray("before") },
        { "remove", [](KeychainAccess& access) { return access.remove("uid"); }, true, std::nullopt },
    };
    for (const Operation& operation : operations) {
        for (qint32 status : failureStatuses) {
            SCOPED_TRACE(std::string(operation.name) + " " + std::to_string(status));
            auto owned = std::make_unique<CountingBackend>();
            CountingBackend* backend = owned.get();
            backend->items.write("uid", "before");
            KeychainAccess access(std::move(owned));
            backend->failure = status;
            backend->failuresLeft = 1;

            const qint32 seen = operation.failing(access);
            EXPECT_EQ(seen, operation.failureReported ? status : KeychainStatus::itemNotFound);
            EXPECT_FALSE(access.isMemoryOnly());
            // The item is what the keychain holds, not what the failed call left in memory.
            EXPECT_EQ(access.load("uid"), QByteArray("before"));

            EXPECT_EQ(operation.failing(access), KeychainStatus::success);
            const KeychainLookup stored = backend->items.read("uid");
            EXPECT_EQ(stored.status == KeychainStatus::success ? std::optional(stored.data) : std::nullopt,
                      operation.storedAfterRetry);
            EXPECT_EQ(access.load("uid"), operation.storedAfterRetry);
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
    // The cache no longer claims a value; the backend is asked again.
    EXPECT_EQ(access->load("uid"), std::nullopt);
    backend->failure.reset();
    EXPECT_EQ(access->load("uid"), QByteArray("first"));
}
