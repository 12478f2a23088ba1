#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace vimble;

// Runs against the Secret Service that scripts/test starts in a private D-Bus session.
TEST(SecretServiceKeychain, StoresReplacesReadsAndDeletesItems)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session; run through scripts/test";

    const QString service = QStringLiteral("org.vimble.tests.") + QUuid::createUuid().toString(QUuid::Id128);
    SecretServiceKeychainBackend backend(service);
    EXPECT_TRUE(backend.isAvailable());
    const QByteArray secret = QByteArrayLiteral("{\"value\":\"a+b/c=\"}");

    EXPECT_EQ(backend.read("access").status, KeychainStatus::itemNotFound);
    ASSERT_EQ(backend.write("access", "first"), KeychainStatus::success);
    ASSERT_EQ(backend.write("access", secret), KeychainStatus::success);
    const KeychainLookup lookup = backend.read("access");
    EXPECT_EQ(lookup.status, KeychainStatus::success);
    EXPECT_EQ(lookup.data, secret);

    // Another facade over the same service sees the item: it is not only in memory.
    KeychainAccess fresh(std::make_unique<SecretServiceKeychainBackend>(service));
    EXPECT_EQ(fresh.load("access"), secret);
    EXPECT_FALSE(fresh.isMemoryOnly());

    EXPECT_EQ(backend.remove("access"), KeychainStatus::success);
    EXPECT_EQ(backend.read("access").status, KeychainStatus::itemNotFound);
    EXPECT_EQ(backend.remove("access"), KeychainStatus::itemNotFound);
}
