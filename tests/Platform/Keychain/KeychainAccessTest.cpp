#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"

#include <gtest/gtest.h>

using namespace vimble;

namespace {

// Counts the calls that reach the backend and can stop answering on demand.
class CountingBackend final : public KeychainBackend {
public:
    qint32 write(const QString& account, const QByteArray& data) override
    {
        ++writes;
        return failure ? *failure : items.write(account, data);
    }
    KeychainLookup read(const QString& account) override
    {
        ++reads;
        return failure ? KeychainLookup { *failure, {} } : items.read(account);
    }
    qint32 remove(const QString& account) override
    {
        ++removes;
        return failure ? *failure : items.remove(account);
    }

    InMemoryKeychainBackend items;
    std::optional<qint32> failure;
    int writes = 0;
    int reads = 0;
    int removes = 0;
};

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

TEST(KeychainAccessFallback, WithoutAnAnsweringServiceItemsLiveInMemory)
{
    for (qint32 unavailable : { KeychainStatus::notAvailable, KeychainStatus::ioError }) {
        SCOPED_TRACE(unavailable);
        auto owned = std::make_unique<CountingBackend>();
        CountingBackend* backend = owned.get();
        backend->failure = unavailable;
        KeychainAccess access(std::move(owned));

        EXPECT_EQ(access.load("access"), std::nullopt);
        EXPECT_TRUE(access.isMemoryOnly());
        EXPECT_EQ(access.save("access", "token"), KeychainStatus::success);
        EXPECT_EQ(access.load("access"), QByteArray("token"));
        EXPECT_EQ(access.remove("access"), KeychainStatus::success);
        EXPECT_EQ(access.remove("access"), KeychainStatus::itemNotFound);
        EXPECT_EQ(access.load("access"), std::nullopt);
        // Once memory-only, the service is not asked again.
        EXPECT_EQ(backend->reads + backend->writes + backend->removes, 1);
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
