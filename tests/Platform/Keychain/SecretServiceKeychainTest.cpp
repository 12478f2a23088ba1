#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"

#include "support/ChildProcess.h"
#include "support/EventLoop.h"
#include "support/ProcessThreads.h"

#include <QCoreApplication>
#include <QProcess>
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

namespace {

/// Starts the keychain's worker with a read, quits as the application does, and reads again; the
/// exit code tells which step went wrong.
int readAcrossTheQuit(const QStringList&)
{
    const QString worker = QStringLiteral("Keychain");
    // Longer than the parent waits: a call that waited for a stopped worker would show as a hang.
    SecretServiceKeychainBackend backend(QStringLiteral("org.vimble.tests.quit"), std::chrono::minutes(5));
    backend.read(QStringLiteral("missing"));
    if (!vimble::test::threadNames().contains(worker))
        return 4;
    ApplicationQuit::shared().run();
    // The system lets go of a finished thread a moment after it ended.
    if (!vimble::test::waitUntil([&] { return !vimble::test::threadNames().contains(worker); }, std::chrono::seconds(5)))
        return 5;
    return backend.read(QStringLiteral("missing")).status == KeychainStatus::notAvailable ? 0 : 6;
}

const bool registered = vimble::test::ChildProcess::registerEntry("keychain-quit", readAcrossTheQuit);

} // namespace

TEST(SecretServiceKeychain, ItsWorkerStopsWhenTheApplicationQuitsAndLaterCallsAnswerAtOnce)
{
    ASSERT_TRUE(registered);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), vimble::test::ChildProcess::argumentsFor("keychain-quit", {}));
    ASSERT_TRUE(child.waitForStarted());
    if (!child.waitForFinished(60'000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "a keychain call waited for the stopped worker";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}
