#include "EndToEnd/IdentityFixture.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"
#include "Platform/Ui/AlertController.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"

#include "support/ConsoleCapture.h"
#include "support/StandInPrompter.h"
#include "support/TestKeyring.h"

#include <QApplication>
#include <QTimer>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The library in a host window over the test session's real keyring, which the tests lock as a
/// time-out or the screen lock does, and whose unlock prompts a stand-in prompter counts and
/// answers as the person would.
class LockedKeyringScreensTest : public IdentityFixture {
protected:
    void SetUp() override
    {
        if (!TestKeyring::isThere())
            GTEST_SKIP() << "no test keyring; run through scripts/test";
        ASSERT_TRUE(prompter->isReady()) << "no prompter's name taken, or the keyring did not open";
        IdentityFixture::SetUp();
    }

    void TearDown() override
    {
        TestKeyring::reopen();
        IdentityFixture::TearDown();
    }

    std::unique_ptr<KeychainBackend> keychainBackend() override
    {
        return std::make_unique<SecretServiceKeychainBackend>(service);
    }

    QHash<QString, QByteArray> keptItems() override
    {
        // Read anew, past the device's cache; nothing while the keyring is locked.
        KeychainAccess fresh(std::make_unique<SecretServiceKeychainBackend>(service));
        QHash<QString, QByteArray> items;
        for (const QString& account : kKeychainAccounts) {
            const KeychainRead<QByteArray> item = fresh.load(account);
            if (item.isPresent())
                items.insert(account, *item);
        }
        return items;
    }

    /// The next run of the host over the keyring locked meanwhile, the prompter answering `answer`.
    void startLocked(StandInPrompter::Answer answer, const QString& store = {})
    {
        ASSERT_TRUE(TestKeyring::lock());
        prompter->setAnswer(answer);
        startDevice(store.isEmpty() ? storeFile() : store);
    }

    /// The items an earlier run kept, read once the keyring is open again.
    QHash<QString, QByteArray> itemsOnceOpen()
    {
        EXPECT_TRUE(TestKeyring::reopen());
        return keptItems();
    }

    static QString newService() { return QStringLiteral("org.vimble.tests.") + QUuid::createUuid().toString(QUuid::Id128); }

    /// The items of this library in the keyring; another library's when changed.
    QString service = newService();
    std::unique_ptr<StandInPrompter> prompter = std::make_unique<StandInPrompter>();
};

} // namespace

TEST_F(LockedKeyringScreensTest, AnEarlierMemberOverALockedKeyringIsAskedOnceAndCarriesOnAsSoonAsItOpens)
{
    const QHash<QString, QByteArray> items = earlierRun();
    ASSERT_TRUE(items.contains("uid") && items.contains("deviceId") && items.contains("refresh"));
    startLocked(StandInPrompter::Answer::hold);
    const qsizetype sent = answeredRequests();

    // The host's own timer keeps firing while the prompt waits for the person.
    int ticks = 0;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] { ++ticks; });
    hostTimer.start(20);
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return prompter->isWaiting(); }));
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; })) << "the stored rows show meanwhile";
    const int ticksWhenAsked = ticks;
    EXPECT_TRUE(waitUntil([&] { return ticks >= ticksWhenAsked + 5; })) << "the host's thread is held";

    // A second opening while the prompt is open asks nothing more.
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return topicsScreen(1) != nullptr; }));
    settle();
    EXPECT_EQ(prompter->prompts(), 1);
    EXPECT_EQ(model().userState.value(), UserState::notReceived) << "Profile and New topic wait for the session";
    EXPECT_EQ(answeredRequests(), sent) << "nothing goes out while the session is locked away";
    snap(QStringLiteral("locked-keyring-prompt-open"), libraryWindow());

    prompter->answer(StandInPrompter::Answer::unlock);
    for (int depth : { 0, 1 }) {
        ASSERT_TRUE(waitUntil([&] {
            return model(depth).userState.value() == UserState::received && rows(TopicType::all, depth) > 0;
        })) << "opening " << depth << " carries on without a refresh";
    }
    EXPECT_EQ(prompter->prompts(), 1);
    EXPECT_EQ(registrations(), 1) << "no second account";
    EXPECT_EQ(device->cache.accountHolderId(), holder);
    EXPECT_TRUE(shown.empty());
    const QHash<QString, QByteArray> after = stopDevice();
    EXPECT_EQ(after.value("uid"), items.value("uid"));
    EXPECT_EQ(after.value("deviceId"), items.value("deviceId"));
}

TEST_F(LockedKeyringScreensTest, ADismissedPromptLosesNothingAndEachOpeningOrF5AsksOnceMore)
{
    const QHash<QString, QByteArray> items = earlierRun();
    const QString locked = description(StubType::keychainLocked).value_or(QString());

    // Two runs in a row over the locked keyring, each with a device identifier of its own, the
    // first over the member's store and the second over an empty one.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        startLocked(StandInPrompter::Answer::dismiss, run == 1 ? storeFile() : storeFile(QStringLiteral("empty.sqlite")));
        const int promptsBefore = prompter->prompts();
        const qsizetype sent = answeredRequests();
        entry->show();
        ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == promptsBefore + 1; }));
        if (run == 1) {
            ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
        } else {
            ASSERT_TRUE(waitUntil([&] { return stubText(TopicType::all) == locked; })) << "the person is told why";
            snap(QStringLiteral("locked-keyring-empty-store"), libraryWindow());
        }
        settle();
        EXPECT_EQ(model().userState.value(), UserState::notReceived);
        EXPECT_FALSE(model().showsSpinner(TopicType::all));
        EXPECT_EQ(answeredRequests(), sent);
        EXPECT_EQ(registrations(), 1);
        if (run == 1) {
            snap(QStringLiteral("locked-keyring-dismissed"), libraryWindow());
            // F5 asks once more, and nothing else.
            refresh();
            ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == promptsBefore + 2; }));
            settle();
            EXPECT_EQ(answeredRequests(), sent);
        }
        stopDevice();
    }
    const QHash<QString, QByteArray> kept = itemsOnceOpen();
    EXPECT_EQ(kept.value("uid"), items.value("uid"));
    EXPECT_EQ(kept.value("deviceId"), items.value("deviceId")) << "a later run's identifier wrote over it";
    EXPECT_EQ(kept.value("refresh"), items.value("refresh"));

    // The next opening over the locked keyring, this time unlocked at the prompt.
    startLocked(StandInPrompter::Answer::unlock);
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return model().userState.value() == UserState::received && rows(TopicType::all) > 0; }));
    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(device->cache.accountHolderId(), holder);
}

TEST_F(LockedKeyringScreensTest, AFirstStartOverALockedKeyringAsksOnceBeforeItRegisters)
{
    // A library that never ran on this device: nothing of it in the keyring.
    stopDevice();
    service = newService();
    startLocked(StandInPrompter::Answer::dismiss);
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return stubText(TopicType::all) == description(StubType::keychainLocked); }));
    settle();
    EXPECT_EQ(registrations(), 0) << "no account the keyring could not keep";
    EXPECT_TRUE(itemsOnceOpen().isEmpty());

    ASSERT_TRUE(TestKeyring::lock());
    prompter->setAnswer(StandInPrompter::Answer::unlock);
    refresh();
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
    EXPECT_EQ(prompter->prompts(), 2);
    EXPECT_EQ(registrations(), 1);
    const QHash<QString, QByteArray> kept = keptItems();
    EXPECT_EQ(kept.value("deviceId"), KeyChain::encodeValue(runDeviceId));
    EXPECT_TRUE(kept.contains("uid") && kept.contains("refresh"));
}

TEST_F(LockedKeyringScreensTest, WhileTheSessionIsLockedAwayNoScreenSendsAndThePersonIsToldWhy)
{
    earlierRun();
    startLocked(StandInPrompter::Answer::dismiss);
    ConsoleCapture console;
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == 1 && rows(TopicType::all) > 0; }));
    settle();
    const qsizetype sent = answeredRequests();

    // A stored topic opens into its thread, which has nothing stored and says why.
    TableView* list = topicsScreen()->tableView(TopicType::all);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<TopicDetailVC*>(container()->topViewController()) != nullptr; }));
    auto* thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
    const QString locked = description(StubType::keychainLocked).value_or(QString());
    ASSERT_TRUE(waitUntil([&] {
        for (auto* stub : thread->view()->findChildren<StubView*>()) {
            if (stub->isVisible() && stub->descriptionLabel()->text() == locked)
                return true;
        }
        return false;
    }));
    snap(QStringLiteral("locked-keyring-thread"), libraryWindow());

    // A message written now stays in its input, and the alert says the keyring is locked.
    PlaceholderTextView& input = *thread->inputTextView();
    libraryWindow()->activateWindow();
    input.setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &input; }));
    QTest::keyClicks(&input, QStringLiteral("Written while locked"));
    ASSERT_TRUE(waitUntil([&] { return !thread->sendButtonContainerStackView()->isHidden(); }));
    QTest::keyClick(&input, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<AlertController*>(container()->presentedViewController()); }));
    auto* alert = dynamic_cast<AlertController*>(container()->presentedViewController());
    EXPECT_EQ(alert->message().value_or(QString()), NetworkError::keychainLocked().localizedText());
    EXPECT_EQ(input.toPlainText(), QStringLiteral("Written while locked"));
    snap(QStringLiteral("locked-keyring-send"), alert->view()->window());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : alert->view(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return container()->presentedViewController() == nullptr; }));

    // Back on the list, nothing is sent on the way either.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : thread->view(), Qt::Key_Left,
                    Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    settle();
    EXPECT_EQ(answeredRequests(), sent) << "a call went out without the session";
    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(prompter->prompts(), 1) << "only the opening, a pull or F5 asks the keyring";
    EXPECT_FALSE(console.contains(QStringLiteral("cannot present"))) << console.lines().join('\n').toStdString();
}
