#include "EndToEnd/LibraryHostFixture.h"
#include "Platform/Ui/TableView.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Topics/TopicsViewModel.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace vimble;
using namespace vimble::test;

namespace {

const QStringList kKeychainAccounts { "access", "refresh", "push", "deviceId", "uid" };

/// The library in a host window against the local service, on a device whose keychain can be
/// made to fail as a locked keyring does, and which can be started again over the same store,
/// defaults and keychain items, as the next run of the host application would.
class IdentityScreensTest : public LibraryHostFixture {
protected:
    void SetUp() override
    {
        LibraryHostFixture::SetUp();
        if (HasFatalFailure())
            return;
        startDevice(storeFile());
    }

    void TearDown() override
    {
        stopDevice();
        LibraryHostFixture::TearDown();
    }

    QString storeFile(const QString& name = QStringLiteral("store.sqlite")) const { return folder.filePath(name); }

    /// The device starts over `store`, with the keychain items `items` held (none at a first start).
    void startDevice(const QString& store, const QHash<QString, QByteArray>& items = {})
    {
        device = std::make_unique<DeviceServices>(store, folder.filePath(QStringLiteral("defaults.json")));
        for (auto item = items.cbegin(); item != items.cend(); ++item)
            device->keychain->items.write(item.key(), item.value());
        openLibrary(*device, QStringLiteral("5A1E0B2C-0000-4000-8000-00000000D3E0"));
    }

    /// The host quits once nothing is on its way: the library's windows close; what the keychain
    /// held is returned.
    QHash<QString, QByteArray> stopDevice()
    {
        QHash<QString, QByteArray> items;
        if (!device)
            return items;
        EXPECT_TRUE(waitUntil([&] { return control().idle(); }));
        settle();
        entry->dismiss();
        closeLibrary();
        for (const QString& account : kKeychainAccounts) {
            const KeychainLookup item = device->keychain->items.read(account);
            if (item.status == KeychainStatus::success)
                items.insert(account, item.data);
        }
        device.reset();
        return items;
    }

    int rows(TopicType type, int depth = 0)
    {
        return topicsScreen(depth) ? topicsScreen(depth)->tableView(type)->numberOfRows(0) : 0;
    }
    TopicsViewModel& model(int depth = 0) { return topicsScreen(depth)->output().viewModel(); }
    /// The text of the list's empty or error message, shown when its segment is chosen; empty
    /// while it has none.
    QString stubText(TopicType type)
    {
        auto* stub = topicsScreen() ? topicsScreen()->tableView(type)->findChild<StubView*>() : nullptr;
        return stub && !stub->isHidden() ? stub->descriptionLabel()->text() : QString();
    }
    /// F5, as a person refreshes the list shown.
    void refresh() { QTest::keyClick(topicsScreen()->tableView(TopicType::all), Qt::Key_F5); }

    int registrations() { return logged(QStringLiteral("POST /v1/auth/register")).size(); }

    /// A member registered at an earlier run, who saw the first page of topics.
    QHash<QString, QByteArray> earlierRun()
    {
        entry->show();
        EXPECT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
        EXPECT_EQ(registrations(), 1);
        holder = device->cache.accountHolderId();
        EXPECT_TRUE(holder.has_value());
        return stopDevice();
    }

    std::unique_ptr<DeviceServices> device;
    std::optional<qint64> holder;
    QTemporaryDir folder;
};

TEST_F(IdentityScreensTest, ALockedKeyringKeepsTheMemberAndTheScreenTriesAgainOnceItOpens)
{
    const QHash<QString, QByteArray> items = earlierRun();
    ASSERT_TRUE(items.contains("uid") && items.contains("deviceId") && items.contains("refresh"));
    const QString somethingWrong = description(StubType::somethingWasWrong).value_or(QString());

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
                ASSERT_TRUE(waitUntil([&] { return stubText(TopicType::all) == somethingWrong; }))
                    << stubText(TopicType::all).toStdString();
            }
            EXPECT_FALSE(model().showsSpinner(TopicType::all)) << "no spinner with nothing under way";
            if (status == KeychainStatus::authFailed)
                snap(storeKept ? QStringLiteral("locked-keyring-stored-topics") : QStringLiteral("locked-keyring-empty"),
                     libraryWindow());
            EXPECT_EQ(registrations(), 1) << "no second account";
            EXPECT_EQ(device->cache.accountHolderId(), holder);

            // The keyring is unlocked; F5 asks it again and the member carries on.
            device->keychain->heal();
            refresh();
            ASSERT_TRUE(waitUntil([&] {
                return model().userState.value() == UserState::received && rows(TopicType::all) > 0;
            }));
            EXPECT_EQ(registrations(), 1);
            EXPECT_EQ(device->cache.accountHolderId(), holder);
            EXPECT_TRUE(shown.empty());
            const QHash<QString, QByteArray> after = stopDevice();
            EXPECT_EQ(after.value("uid"), items.value("uid"));
            EXPECT_EQ(after.value("deviceId"), items.value("deviceId"));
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
