#include "Network/KeyChain.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Keychain/KeychainAccess.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"

#include "support/ChildProcess.h"
#include "support/EventLoop.h"
#include "support/ProcessThreads.h"
#include "support/StandInPrompter.h"
#include "support/TestKeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

using namespace vimble;
using namespace vimble::test;

namespace {

QString uniqueService()
{
    return QStringLiteral("org.vimble.tests.") + QUuid::createUuid().toString(QUuid::Id128);
}

/// The library's keychain stack over the test session's real keyring, under a service of its
/// own, with a stand-in prompter that counts and answers the unlock prompts. The keyring is open
/// again when each test ends.
class LockedKeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestKeyring::isThere())
            GTEST_SKIP() << "no test keyring; run through scripts/test";
        ASSERT_TRUE(prompter->isReady()) << "no prompter's name taken, or the keyring did not open";
        // What an earlier run left: written through a stack of its own, so nothing here is cached.
        KeychainAccess earlier(std::make_unique<SecretServiceKeychainBackend>(service));
        ASSERT_EQ(earlier.save("refresh", KeyChain::encodeValue("refresh-1")), KeychainStatus::success);
        ASSERT_EQ(earlier.save("uid", KeyChain::encodeValue("uid-1")), KeychainStatus::success);
    }

    void TearDown() override
    {
        TestKeyring::reopen();
    }

    const QString service = uniqueService();
    std::unique_ptr<StandInPrompter> prompter = std::make_unique<StandInPrompter>();
    SecretServiceKeychainBackend* backend = new SecretServiceKeychainBackend(service);
    KeychainAccess access { std::unique_ptr<KeychainBackend>(backend) };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
};

} // namespace

TEST_F(LockedKeychainTest, EveryLayerReadsALockedItemAsUnreadableAndTheSameObjectsReadItOnceItOpens)
{
    ASSERT_TRUE(TestKeyring::lock());

    struct Layer {
        const char* name;
        std::function<bool()> unreadable;
        std::function<bool()> readsStoredValue;
    };
    const std::vector<Layer> layers {
        { "backend", [&] { return backend->read("refresh").status == KeychainStatus::interactionNotAllowed; },
          [&] { return backend->read("refresh").data == KeyChain::encodeValue("refresh-1"); } },
        { "access", [&] { return access.load("refresh").isUnreadable(); },
          [&] { return access.load("refresh") == KeyChain::encodeValue("refresh-1"); } },
        { "keychain", [&] { return keyChain.loadValue("uid").isUnreadable(); },
          [&] { return keyChain.loadValue("uid") == QStringLiteral("uid-1"); } },
        { "tokens", [&] { return tokens.load(Token::refresh).isUnreadable(); },
          [&] { return tokens.load(Token::refresh) == TokenModel { "refresh-1" }; } },
        { "identity", [&] { return identity.load(UserDeviceData::uid).isUnreadable(); },
          [&] { return identity.load(UserDeviceData::uid) == UserDeviceModel { "uid-1" }; } },
    };
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.name);
        // Asked twice: a locked read is not remembered as anything.
        EXPECT_TRUE(layer.unreadable());
        EXPECT_TRUE(layer.unreadable());
    }
    // Nothing can be stored while it is locked, so a missing item may be waiting behind the lock.
    EXPECT_TRUE(tokens.load(Token::push).isUnreadable());
    EXPECT_FALSE(tokens.save(TokenModel { "access-2" }, Token::access));
    // A removal neither happens nor is taken for done.
    EXPECT_EQ(backend->remove("uid"), KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(access.remove("refresh"), KeychainStatus::interactionNotAllowed);
    identity.remove(UserDeviceModel { "uid-1" }, UserDeviceData::uid);
    EXPECT_TRUE(identity.load(UserDeviceData::uid).isUnreadable());
    EXPECT_EQ(prompter->prompts(), 0) << "a read, write or removal raised an unlock prompt";

    ASSERT_TRUE(TestKeyring::unlock());
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.name);
        EXPECT_TRUE(layer.readsStoredValue());
    }
    EXPECT_EQ(tokens.load(Token::push), std::nullopt);
    EXPECT_EQ(tokens.load(Token::access), std::nullopt);
}

TEST_F(LockedKeychainTest, AnUnlockAsksOnceAndTheCallerGoesOnWhileThePromptIsOpen)
{
    ASSERT_TRUE(TestKeyring::lock());
    prompter->setAnswer(StandInPrompter::Answer::hold);

    std::vector<bool> answers;
    keyChain.unlock([&](bool readable) { answers.push_back(readable); });
    keyChain.unlock([&](bool readable) { answers.push_back(readable); });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    ASSERT_TRUE(waitUntil([&] { return prompter->isWaiting(); }));
    const int ticksWhenAsked = ticks;
    EXPECT_TRUE(waitUntil([&] { return ticks >= ticksWhenAsked + 10; })) << "the caller's thread is held";
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(tokens.load(Token::refresh).isUnreadable()) << "reads answer while the prompt is open";

    prompter->answer(StandInPrompter::Answer::unlock);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool> { true, true }));
    EXPECT_EQ(prompter->prompts(), 1) << "two requests under way share one prompt";
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "refresh-1" });
}

TEST_F(LockedKeychainTest, ADismissedPromptLosesNothingAndTheNextRequestAsksAgain)
{
    ASSERT_TRUE(TestKeyring::lock());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        std::optional<bool> answer;
        keyChain.unlock([&](bool readable) { answer = readable; });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_FALSE(*answer);
        EXPECT_EQ(prompter->prompts(), attempt);
        EXPECT_TRUE(identity.load(UserDeviceData::uid).isUnreadable());
    }
    ASSERT_TRUE(TestKeyring::unlock());
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { "uid-1" });
}

TEST_F(LockedKeychainTest, AnOpenKeyringIsNotAskedAnything)
{
    std::optional<bool> answer;
    keyChain.unlock([&](bool readable) { answer = readable; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(prompter->prompts(), 0);
}

TEST_F(LockedKeychainTest, ValuesTheLockedKeyringRefusesAreReadFromMemoryAndStoredAtTheUnlockAnswer)
{
    // Read while open, as a running session has; then the keyring locks.
    ASSERT_EQ(tokens.load(Token::refresh), TokenModel { "refresh-1" });
    ASSERT_TRUE(TestKeyring::lock());

    EXPECT_EQ(tokens.keep(TokenModel { "access-2" }, Token::access), KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(tokens.keep(TokenModel { "refresh-2" }, Token::refresh), KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(tokens.load(Token::access), TokenModel { "access-2" });
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "refresh-2" });
    EXPECT_TRUE(keyChain.holdsKept());

    prompter->setAnswer(StandInPrompter::Answer::unlock);
    bool opened = false;
    keyChain.unlock([&](bool readable) {
        opened = readable;
        // Stored before the answer reaches anyone.
        EXPECT_FALSE(keyChain.holdsKept());
    });
    ASSERT_TRUE(waitUntil([&] { return opened; }));
    EXPECT_EQ(prompter->prompts(), 1);
    KeychainAccess fresh(std::make_unique<SecretServiceKeychainBackend>(service));
    EXPECT_EQ(fresh.load("access"), KeyChain::encodeValue("access-2"));
    EXPECT_EQ(fresh.load("refresh"), KeyChain::encodeValue("refresh-2"));
    EXPECT_EQ(fresh.load("uid"), KeyChain::encodeValue("uid-1"));
}

namespace {

/// The Secret Service's process, stopped as a daemon that hangs, and going on when this ends.
class StoppedKeyringDaemon {
public:
    StoppedKeyringDaemon()
        : pid_(QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets")).value())
    {
        if (pid_ > 0)
            ::kill(pid_t(pid_), SIGSTOP);
    }
    ~StoppedKeyringDaemon()
    {
        if (pid_ > 0)
            ::kill(pid_t(pid_), SIGCONT);
    }
    bool isStopped() const { return pid_ > 0; }

private:
    uint pid_;
};

} // namespace

TEST_F(LockedKeychainTest, AKeyringThatDoesNotAnswerHoldsTheCallerNoLongerThanTheLimitAndLosesNothing)
{
    using namespace std::chrono_literals;
    KeychainAccess hung(std::make_unique<SecretServiceKeychainBackend>(service, 300ms));
    ASSERT_EQ(hung.load("push"), std::nullopt) << "the keyring answers before it hangs";
    {
        StoppedKeyringDaemon daemon;
        ASSERT_TRUE(daemon.isStopped());
        const KeychainRead<QByteArray> given = hung.load("uid");
        EXPECT_TRUE(given.isUnreadable()) << "a call given up on is not an absent item";
        EXPECT_EQ(given.status(), KeychainStatus::notAvailable);
        // While its job still waits for the daemon, calls fail at once instead of behind it.
        EXPECT_TRUE(hung.load("refresh").isUnreadable());
        EXPECT_NE(hung.save("access", KeyChain::encodeValue("access-2")), KeychainStatus::success);
        EXPECT_NE(hung.remove("uid"), KeychainStatus::success);
    }
    // The daemon answers again: the job given up on ends, and the same objects read on.
    EXPECT_TRUE(waitUntil([&] { return hung.load("uid") == KeyChain::encodeValue("uid-1"); }));
    EXPECT_EQ(hung.load("refresh"), KeyChain::encodeValue("refresh-1"));
    EXPECT_EQ(hung.save("access", KeyChain::encodeValue("access-2")), KeychainStatus::success);
}

TEST_F(LockedKeychainTest, ItemsKeepTheFormEarlierVersionsStoredThemIn)
{
    // The attributes, label and base64 text that QtKeychain gave the items, so items stored before
    // read on and nothing stored now is lost to a host still on an earlier version.
    ASSERT_TRUE(tokens.save(TokenModel { "a+b/c=" }, Token::access));
    const QList<TestKeyring::Item> stored = TestKeyring::items({ { "server", service }, { "user", "access" } });
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().attributes.value("type"), QStringLiteral("base64"));
    EXPECT_EQ(stored.first().attributes.value("xdg:schema"), QStringLiteral("org.qt.keychain"));
    EXPECT_EQ(stored.first().label, service);
    EXPECT_EQ(QByteArray::fromBase64(stored.first().secret), KeyChain::encodeValue("a+b/c="));

    // Stored again, it replaces the item instead of adding one.
    ASSERT_TRUE(tokens.save(TokenModel { "second" }, Token::access));
    EXPECT_EQ(TestKeyring::items({ { "server", service }, { "user", "access" } }).size(), 1);
    KeychainAccess fresh(std::make_unique<SecretServiceKeychainBackend>(service));
    EXPECT_EQ(fresh.load("access"), KeyChain::encodeValue("second"));
}

namespace {

/// Asks for the keyring to be unlocked, and quits as a host does once the parent, whose prompter
/// holds the prompt open, says so on the standard input; the exit code tells which step went wrong.
int quitWithAPromptOpen(const QStringList&)
{
    SecretServiceKeychainBackend backend(uniqueService());
    backend.unlock([](bool) { });
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly) || input.readLine().trimmed() != "quit")
        return 3;
    ApplicationQuit::shared().run();
    if (!waitUntil([] { return !threadNames().contains(QStringLiteral("Keychain")); }, std::chrono::seconds(5)))
        return 4;
    return backend.read(QStringLiteral("uid")).status == KeychainStatus::notAvailable ? 0 : 5;
}

const bool registered = ChildProcess::registerEntry("quit-with-a-prompt-open", quitWithAPromptOpen);

} // namespace

TEST_F(LockedKeychainTest, AHostQuitsWhileAnUnlockPromptIsOpenAndTheKeyringCarriesOn)
{
    ASSERT_TRUE(registered);
    ASSERT_TRUE(TestKeyring::lock());
    prompter->setAnswer(StandInPrompter::Answer::hold);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), ChildProcess::argumentsFor("quit-with-a-prompt-open", {}));
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return prompter->isWaiting(); }));
    child.write("quit\n");
    if (!child.waitForFinished(60'000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the host did not quit with a prompt open";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // The prompt is the keyring's now; it answers on while the person has it open, and closing it
    // unlocks nothing.
    EXPECT_TRUE(tokens.load(Token::refresh).isUnreadable());
    prompter->answer(StandInPrompter::Answer::dismiss);
    EXPECT_TRUE(waitUntil([&] { return !prompter->isWaiting(); }));
    EXPECT_TRUE(tokens.load(Token::refresh).isUnreadable());
    ASSERT_TRUE(TestKeyring::unlock());
    EXPECT_EQ(tokens.load(Token::refresh), TokenModel { "refresh-1" });
}
