#include "EndToEnd/IdentityFixture.h"

using namespace vimble;
using namespace vimble::test;

namespace {

/// The identity flows over a keychain in memory that fails as it is told.
using IdentityScreensTest = IdentityFixture;

TEST_F(IdentityScreensTest, AKeychainThatCannotBeReadKeepsTheMemberAndTheScreenCarriesOnOnceItCan)
{
    // Reads that fail other than behind a lock, as over a broken bus; the real keyring's lock is
    // tested in a session of its own.
    const QHash<QString, QByteArray> items = earlierRun();
    ASSERT_TRUE(items.contains("uid") && items.contains("deviceId") && items.contains("refresh"));
    const QString locked = description(StubType::keychainLocked).value_or(QString());

    int run = 0;
    for (qint32 status : { KeychainStatus::notAvailable, KeychainStatus::authFailed, KeychainStatus::ioError }) {
        for (bool storeKept : { true, false }) {
            SCOPED_TRACE(std::to_string(status) + (storeKept ? " with the store" : " with an empty store"));
            // A store of its own for the empty case, so the kept one stays as the member left it.
            startDevice(storeKept ? storeFile() : storeFile(QStringLiteral("empty-%1.sqlite").arg(++run)), items);
            device->keychain->fail(status, ScriptedKeychainBackend::reads);

            entry->show();
            ASSERT_TRUE(waitUntil([&] { return topicsScreen() && !stubText(TopicType::subscribed).isEmpty(); }));
            if (storeKept) {
                ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; })) << "the stored rows show";
                EXPECT_TRUE(stubText(TopicType::all).isEmpty());
            } else {
                ASSERT_TRUE(waitUntil([&] { return stubText(TopicType::all) == locked; }))
                    << stubText(TopicType::all).toStdString();
            }
            EXPECT_FALSE(model().showsSpinner(TopicType::all)) << "no spinner with nothing under way";
            EXPECT_EQ(registrations(), 1) << "no second account";
            EXPECT_EQ(device->cache.accountHolderId(), holder);
            EXPECT_EQ(device->keychain->unlockRequests, 1);

            // The keychain answers again: the member carries on, with no refresh.
            device->keychain->answerUnlock(true);
            ASSERT_TRUE(waitUntil([&] {
                return model().userState.value() == UserState::received && rows(TopicType::all) > 0;
            }));
            EXPECT_EQ(registrations(), 1);
            EXPECT_EQ(device->cache.accountHolderId(), holder);
            EXPECT_TRUE(shown.empty());
            const QHash<QString, QByteArray> after = stopDevice();
            EXPECT_EQ(after.value("uid"), items.value("uid"));
            EXPECT_EQ(after.value("deviceId"), items.value("deviceId")) << "a later run's identifier wrote over it";
        }
    }
}

TEST_F(IdentityScreensTest, AKeychainThatRefusesWritesAtAFirstStartOpensNoAccountUntilItTakesThem)
{
    device->keychain->fail(KeychainStatus::authFailed, ScriptedKeychainBackend::writes);

    entry->show();
    const QString somethingWrong = description(StubType::somethingWasWrong).value_or(QString());
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() && stubText(TopicType::all) == somethingWrong; }));
    EXPECT_FALSE(model().showsSpinner(TopicType::all));
    EXPECT_EQ(registrations(), 0);
    snap(QStringLiteral("keyring-refuses-writes"), libraryWindow());

    device->keychain->heal();
    refresh();
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
    EXPECT_EQ(registrations(), 1);
    EXPECT_TRUE(device->identity.load(UserDeviceData::uid).isPresent());
}

TEST_F(IdentityScreensTest, ScreensShownDuringTheFirstRegistrationRegisterTheDeviceOnce)
{
    for (const bool dismissFirst : { false, true }) {
        SCOPED_TRACE(dismissFirst ? "show, dismiss, show" : "show twice");
        control().failNext("POST", "/v1/auth/register", 1, devservice::Fault::gated());
        const int before = registrations();

        entry->show();
        ASSERT_TRUE(waitUntil([&] { return control().waitingAtGate() == 1; }));
        if (dismissFirst) {
            entry->dismiss();
            ASSERT_TRUE(waitUntil([&] { return !entry->isShown(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        entry->show();
        const int depth = dismissFirst ? 0 : 1;
        ASSERT_TRUE(waitUntil([&] { return topicsScreen(depth) != nullptr; }));
        control().openGates();

        ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all, depth) > 0; }));
        if (!dismissFirst)
            ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all, 0) > 0; })) << "both screens list the member";
        EXPECT_EQ(registrations(), before + 1);
        EXPECT_EQ(model(depth).state.value(), TopicsViewModel::ViewState::success);
        EXPECT_TRUE(shown.empty());

        // The next round starts as a first start again.
        stopDevice();
        startDevice(storeFile(QStringLiteral("round-%1.sqlite").arg(int(dismissFirst))));
    }
}

TEST_F(IdentityScreensTest, AnEarlierMembersLateRefreshDoesNotBecomeTheNewMembersSession)
{
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
    const std::optional<qint64> earlier = device->cache.accountHolderId();
    ASSERT_TRUE(earlier.has_value());

    // The earlier member's token expires; its renewal is kept on its way.
    control().failNext("POST", "/v1/auth/refresh", 1, devservice::Fault::gated());
    control().expireAccessTokens();
    refresh();
    ASSERT_TRUE(waitUntil([&] { return control().waitingAtGate() == 1; }));

    // Meanwhile the device becomes a new member, as after its user id was lost, in a second
    // library the host shows over the first, which stays open.
    device->identity.remove(*device->identity.load(UserDeviceData::uid), UserDeviceData::uid);
    entry->show();
    ASSERT_TRUE(waitUntil([&] {
        return topicsScreen(1) && rows(TopicType::all, 1) > 0 && device->cache.accountHolderId() != earlier;
    }));
    const std::optional<qint64> member = device->cache.accountHolderId();
    ASSERT_EQ(registrations(), 2);

    // The earlier member's renewal is answered now; then the new member refreshes its list.
    control().openGates();
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("POST /v1/auth/refresh")).size() == 1; }));
    const qsizetype updates = logged(QStringLiteral("GET /v1/chats/updates")).size();
    QTest::keyClick(topicsScreen(1)->tableView(TopicType::all), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("GET /v1/chats/updates")).size() > updates; }));
    ASSERT_TRUE(waitUntil([&] { return control().idle(); }));
    settle();

    const auto access = device->tokens.load(Token::access);
    const auto refreshToken = device->tokens.load(Token::refresh);
    ASSERT_TRUE(access.isPresent() && refreshToken.isPresent());
    EXPECT_EQ(control().accessTokenOwner(access->value), member) << "the new member acts with its own token";
    EXPECT_EQ(control().refreshTokenOwner(refreshToken->value), member);
    EXPECT_EQ(device->cache.accountHolderId(), member);
    for (const QString& line : logged(QStringLiteral("GET /v1/chats/updates")).mid(updates))
        EXPECT_TRUE(line.startsWith(QStringLiteral("200"))) << line.toStdString();
}

} // namespace
