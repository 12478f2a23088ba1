#include "EndToEnd/IdentityFixture.h"
#include "Platform/Keychain/SecretServiceKeychainBackend.h"
#include "Platform/TextInput/TextField.h"
#include "Platform/Ui/AlertController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileVC.h"
#include "Presentation/Replies/RepliesVC.h"
#include "Presentation/TopicDetail/TopicDetailVC.h"
#include "Resources/Localizations.h"

#include "support/ConsoleCapture.h"
#include "support/StandInPrompter.h"
#include "support/TableCells.h"
#include "support/TextInputEvents.h"
#include "support/TestKeyring.h"

#include <QApplication>
#include <QUrlQuery>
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

    /// The thread of the first topic of the list, opened with the keys as a person opens it, once
    /// it shows rows unless told it has none to show.
    TopicDetailVC* openFirstThread(bool withRows = true)
    {
        TableView* list = topicsScreen()->tableView(TopicType::all);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Return);
        TopicDetailVC* thread = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            thread = dynamic_cast<TopicDetailVC*>(container()->topViewController());
            return thread && (!withRows || thread->tableView()->numberOfRows(0) > 0);
        }));
        return thread;
    }

    /// Writes `text` into the thread's input and sends it with Ctrl+Enter.
    void send(TopicDetailVC& thread, const QString& text)
    {
        PlaceholderTextView& input = *thread.inputTextView();
        libraryWindow()->activateWindow();
        input.setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &input; }));
        QTest::keyClicks(&input, text);
        ASSERT_TRUE(waitUntil([&] { return !thread.sendButtonContainerStackView()->isHidden(); }));
        QTest::keyClick(&input, Qt::Key_Return, Qt::ControlModifier);
    }

    /// The replies of the thread's first message, opened with its comments button.
    RepliesVC* openFirstReplies(TopicDetailVC& thread)
    {
        thread.tableView()->scrollToRow(IndexPath { 0, 0 }, TableView::ScrollPosition::none, false);
        thread.tableView()->layoutIfNeeded();
        auto* message = qobject_cast<MessageTableCell*>(thread.tableView()->cellForRow(IndexPath { 0, 0 }));
        EXPECT_NE(message, nullptr);
        if (!message)
            return nullptr;
        message->property("commentsButton").value<QAbstractButton*>()->click();
        RepliesVC* replies = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            replies = dynamic_cast<RepliesVC*>(container()->topViewController());
            return replies && replies->tableView()->numberOfRows(0) > 0;
        }));
        return replies;
    }

    /// The account holder's profile, from the list's bar, with the nickname typed over.
    ProfileVC* openProfileAndType(const QString& nickname)
    {
        QAbstractButton* item = barButton(container(), topicsScreen()->navigationItem().rightBarButtonItem());
        EXPECT_TRUE(item && waitUntil([&] { return item->isEnabled(); }));
        if (!item)
            return nullptr;
        item->click();
        ProfileVC* profile = nullptr;
        ProfileITextInputTableCell* row = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            profile = dynamic_cast<ProfileVC*>(container()->topViewController());
            row = profile ? visibleCell<ProfileITextInputTableCell>(*profile->tableView(), { 0, 0 }) : nullptr;
            return row != nullptr;
        }));
        if (!row)
            return nullptr;
        TextField* field = row->textField();
        libraryWindow()->activateWindow();
        field->setFocus();
        pressSequence(*field, QKeySequence::SelectAll);
        type(*field, nickname);
        EXPECT_TRUE(waitUntil([&] { return saveItem(*profile)->isEnabled() && !saveItem(*profile)->isHidden(); }));
        return profile;
    }
    static std::shared_ptr<BarItem> saveItem(ProfileVC& profile) { return profile.navigationItem().rightBarButtonItem(); }
    QString nicknameTyped(ProfileVC& profile)
    {
        auto* row = visibleCell<ProfileITextInputTableCell>(*profile.tableView(), { 0, 0 });
        return row ? row->textField()->text() : QString();
    }

    /// The alert the library shows now, once it shows.
    AlertController* alert()
    {
        AlertController* shown = nullptr;
        waitUntil([&] { return (shown = dynamic_cast<AlertController*>(container()->presentedViewController())); });
        return shown;
    }
    void dismissAlert()
    {
        AlertController* shown = alert();
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown->view(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return container()->presentedViewController() == nullptr; }));
    }

    /// Whether the service takes the access token the keychain holds now.
    bool storedAccessTokenWorks()
    {
        const std::optional<QString> token = KeyChain::decodeValue(keptItems().value("access"));
        return token && control().acceptsAccessToken(*token);
    }

    /// The user id of the restores the service saw since the last call.
    /// Saves `nickname` over an open keyring, which locks before the change's answer comes: the
    /// service takes the new id, the keychain refuses it. The profile, once its alert is closed.
    ProfileVC* renameAsTheKeyringLocks(const QString& nickname)
    {
        ProfileVC* profile = openProfileAndType(nickname);
        if (!profile)
            return nullptr;
        control().failNext(QStringLiteral("PUT"), QStringLiteral("/v1/auth/user"), 1, devservice::Fault::gated());
        saveItem(*profile)->trigger();
        EXPECT_TRUE(waitUntil([&] { return control().waitingAtGate() == 1; }));
        EXPECT_TRUE(TestKeyring::lock());
        control().openGates();
        AlertController* said = alert();
        EXPECT_NE(said, nullptr) << "the person hears the keyring must take it";
        if (!said)
            return nullptr;
        EXPECT_EQ(said->message().value_or(QString()), NetworkError::keychainLocked().localizedText());
        dismissAlert();
        EXPECT_EQ(control().userWithNickname(nickname), holder);
        return profile;
    }

    QStringList restoredUids()
    {
        QStringList uids;
        for (const devservice::SeenRequest& request : control().takeSeenRequests()) {
            if (request.target == QStringLiteral("/v1/auth/restore") && request.status == 200)
                uids << QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("uid"));
        }
        return uids;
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
    TopicDetailVC* thread = openFirstThread(false);
    ASSERT_NE(thread, nullptr);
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
    send(*thread, QStringLiteral("Written while locked"));
    AlertController* said = alert();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->message().value_or(QString()), NetworkError::keychainLocked().localizedText());
    EXPECT_EQ(input.toPlainText(), QStringLiteral("Written while locked"));
    snap(QStringLiteral("locked-keyring-send"), said->view()->window());
    dismissAlert();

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

TEST_F(LockedKeyringScreensTest, AKeyringLockedWhileTheLibraryIsOpenIsNoDeadEndAndAsksAtMostOnce)
{
    const QHash<QString, QByteArray> items = earlierRun();
    // The next start, over an open keyring.
    startDevice(storeFile());
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return model().userState.value() == UserState::received && rows(TopicType::all) > 0; }));
    settle();
    ASSERT_EQ(prompter->prompts(), 0);

    // The desktop locks the keyring, and the session's access token expires meanwhile.
    ASSERT_TRUE(TestKeyring::lock());
    prompter->setAnswer(StandInPrompter::Answer::unlock);
    expireAccessToken();
    const qsizetype renewals = logged(QStringLiteral("POST /v1/auth/refresh")).size();

    // F5 on the list renews the session from what this run read, and asks nothing.
    refresh();
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("POST /v1/auth/refresh")).size() > renewals; }));
    ASSERT_TRUE(waitUntil([&] { return control().idle(); }));
    settle();
    EXPECT_EQ(prompter->prompts(), 0);
    EXPECT_EQ(container()->presentedViewController(), nullptr) << "nothing went wrong for the person";
    EXPECT_TRUE(TestKeyring::isLocked());

    // A message written in a thread goes out.
    TopicDetailVC* thread = openFirstThread();
    ASSERT_NE(thread, nullptr);
    const QString draft = QStringLiteral("Written after the keyring locked");
    send(*thread, draft);
    ASSERT_TRUE(waitUntil([&] { return control().itemsWithContent(draft) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return thread->inputTextView()->toPlainText().isEmpty(); }));
    EXPECT_EQ(container()->presentedViewController(), nullptr);
    EXPECT_EQ(prompter->prompts(), 0);

    // F5 in the replies asks the keyring once to take the renewed tokens, and refreshes.
    RepliesVC* replies = openFirstReplies(*thread);
    ASSERT_NE(replies, nullptr);
    QTest::keyClick(replies->tableView(), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == 1 && !TestKeyring::isLocked(); }));
    ASSERT_TRUE(waitUntil([&] { return storedAccessTokenWorks(); })) << "the renewed tokens are stored";
    snap(QStringLiteral("keyring-locked-midway-replies"), libraryWindow());
    EXPECT_EQ(prompter->prompts(), 1);
    EXPECT_EQ(registrations(), 1) << "no second account";
    EXPECT_EQ(device->cache.accountHolderId(), holder);
    const QHash<QString, QByteArray> after = stopDevice();
    EXPECT_EQ(after.value("uid"), items.value("uid"));
    EXPECT_EQ(after.value("deviceId"), items.value("deviceId"));
}

TEST_F(LockedKeyringScreensTest, ANicknameChangeWaitsForTheKeyringAndADismissedPromptKeepsItTyped)
{
    const QHash<QString, QByteArray> items = earlierRun();
    startDevice(storeFile());
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return model().userState.value() == UserState::received && rows(TopicType::all) > 0; }));
    const QString nickname = QStringLiteral("keyring_owl");
    ProfileVC* profile = openProfileAndType(nickname);
    ASSERT_NE(profile, nullptr);

    // Locked and dismissed: nothing goes out, the profile says why, and the nickname stays typed.
    ASSERT_TRUE(TestKeyring::lock());
    prompter->setAnswer(StandInPrompter::Answer::dismiss);
    saveItem(*profile)->trigger();
    ASSERT_TRUE(waitUntil([&] { return prompter->prompts() == 1; }));
    AlertController* said = alert();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->message().value_or(QString()), localizedString(Localizations::General::vimbleErrorKeyringLockedSave));
    snap(QStringLiteral("keyring-locked-nickname"), said->view()->window());
    dismissAlert();
    EXPECT_EQ(nicknameTyped(*profile), nickname);
    EXPECT_TRUE(saveItem(*profile)->isEnabled());
    EXPECT_TRUE(logged(QStringLiteral("PUT /v1/auth/user")).isEmpty());

    // Unlocked at the next save: the service and the keychain take it.
    prompter->setAnswer(StandInPrompter::Answer::unlock);
    saveItem(*profile)->trigger();
    ASSERT_TRUE(waitUntil([&] { return control().userWithNickname(nickname) == holder; }));
    ASSERT_TRUE(waitUntil([&] { return keptItems().value("uid") == KeyChain::encodeValue(nickname); }));
    EXPECT_EQ(prompter->prompts(), 2);
    EXPECT_NE(items.value("uid"), KeyChain::encodeValue(nickname));
}

TEST_F(LockedKeyringScreensTest, AUserIdTheKeyringRefusedRestoresTheSameMemberInThisRunAndAfterARestart)
{
    earlierRun();
    startDevice(storeFile());
    control().recordRequests(true);
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return model().userState.value() == UserState::received && rows(TopicType::all) > 0; }));
    // A message of the member's own, whose page names its author.
    TopicDetailVC* thread = openFirstThread();
    ASSERT_NE(thread, nullptr);
    send(*thread, QStringLiteral("Mine"));
    ASSERT_TRUE(waitUntil([&] { return control().itemsWithContent(QStringLiteral("Mine")) == 1; }));
    QTest::keyClick(thread->tableView(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));

    const QString nickname = QStringLiteral("late_owl");
    ProfileVC* profile = renameAsTheKeyringLocks(nickname);
    ASSERT_NE(profile, nullptr);
    restoredUids();

    // In this run, a session that must be restored is restored with the id the service knows.
    QTest::keyClick(profile->tableView(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    expireAccessToken();
    control().failNext(QStringLiteral("POST"), QStringLiteral("/v1/auth/refresh"), 1, devservice::Fault::withStatus(401));
    prompter->setAnswer(StandInPrompter::Answer::dismiss);
    refresh();
    ASSERT_TRUE(waitUntil([&] { return !logged(QStringLiteral("POST /v1/auth/restore")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return control().idle(); }));
    settle();
    EXPECT_EQ(restoredUids(), QStringList { nickname });
    EXPECT_EQ(prompter->prompts(), 1) << "the F5 asked the keyring to take the new id, and went on";
    EXPECT_NE(container(), nullptr) << "the library stays open";

    // After a restart the new id is gone from memory, and the keychain holds the old one; the
    // first page that names the member brings it in line, before any restore needs it.
    stopDevice();
    ASSERT_TRUE(TestKeyring::unlock());
    EXPECT_NE(keptItems().value("uid"), KeyChain::encodeValue(nickname));
    startDevice(storeFile());
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0; }));
    ASSERT_NE(openFirstThread(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return keptItems().value("uid") == KeyChain::encodeValue(nickname); }));
    QTest::keyClick(container()->topViewController()->view(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return topicsScreen() != nullptr; }));
    expireAccessToken();
    control().failNext(QStringLiteral("POST"), QStringLiteral("/v1/auth/refresh"), 1, devservice::Fault::withStatus(401));
    refresh();
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("POST /v1/auth/restore")).size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return control().idle(); }));
    settle();
    EXPECT_EQ(restoredUids(), QStringList { nickname });
    EXPECT_EQ(registrations(), 1) << "the member was not lost";
    EXPECT_EQ(device->cache.accountHolderId(), holder);
    EXPECT_NE(container(), nullptr);
}

TEST_F(LockedKeyringScreensTest, ARunEndedBeforeTheKeyringTookANewUserIdRestoresTheSameMemberBeforeAnyPage)
{
    earlierRun();
    startDevice(storeFile());
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return model().userState.value() == UserState::received && rows(TopicType::all) > 0; }));
    const QString nickname = QStringLiteral("gone_owl");
    ASSERT_NE(renameAsTheKeyringLocks(nickname), nullptr);

    // The application quits with the keyring still locked; at the next start the session has
    // expired, so the first call restores it with the id the keychain kept from before.
    stopDevice();
    ASSERT_TRUE(TestKeyring::unlock());
    ASSERT_NE(keptItems().value("uid"), KeyChain::encodeValue(nickname));
    startDevice(storeFile());
    control().recordRequests(true);
    expireAccessToken();
    control().failNext(QStringLiteral("POST"), QStringLiteral("/v1/auth/refresh"), 1, devservice::Fault::withStatus(401));
    const qsizetype restores = logged(QStringLiteral("POST /v1/auth/restore")).size();
    entry->show();
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral("POST /v1/auth/restore")).size() == restores + 2; }))
        << "the id from before, refused, then the holder's id as stored";
    ASSERT_TRUE(waitUntil([&] { return rows(TopicType::all) > 0 && control().idle(); }));
    settle();
    EXPECT_EQ(restoredUids(), QStringList { nickname });
    EXPECT_EQ(registrations(), 1) << "the member was not lost";
    EXPECT_EQ(device->cache.accountHolderId(), holder);
    EXPECT_EQ(keptItems().value("uid"), KeyChain::encodeValue(nickname));
    EXPECT_NE(container(), nullptr);
}
