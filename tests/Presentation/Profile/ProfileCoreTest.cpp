/*
 * Checks ProfileCore through the fixture: how the stored user fills the avatar and nickname row,
 * when the save item is hidden, enabled or disabled, what a save sends and how each answer is
 * shown, how photo uploads tie to the photo they were started for, and how notification switches
 * are sent and written back to the store. Every fake request stays open until a test completes it
 * with succeed or fail, so tests choose the order of answers. view->take() drains the events
 * recorded since the previous take, so each expectation sees only the events of the steps after
 * it.
 */
#include "API/UsersAPI.h"
#include "Common/UserDataUtilityService.h"
#include "ProfileCoreFixture.h"
#include "Resources/Localizations.h"

using namespace vimble;
using namespace vimble::test;
using ::testing::ElementsAre;

namespace {

// The event the view records for an alert with the general error text, which every failed or
// refused switch shows.
const std::string kGeneralError = RecordingViewInput::alertEvent(localizedString(Localizations::General::vimbleErrorGeneral));

NetworkError nicknameTaken()
{
    // The users API's "already exists" answer, which the core shows on the nickname row instead of
    // as an alert.
    return NetworkError::customRequestError(std::make_shared<UsersAPI::Error>(UsersAPI::Error::Case::userAlreadyExist));
}

TEST_F(ProfileCoreTest, ShowsTheStoredUserAndPlacesTheBarItems)
{
    storeUser(holderRecord());
    start();
    // The avatar colour comes from user id 1, and no local avatar exists before a pick.
    EXPECT_EQ(model().avatarModel.value(),
              (AvatarModel { UserDataUtilityService::getAvatarColor(1), QStringLiteral("Ann Bell"),
                             QStringLiteral("https://localhost/ann.jpg"), std::nullopt }));
    EXPECT_EQ(nicknameRow(), (ProfileITextInputTableCellModel { ProfileTextInputCellType::name,
                                                                QStringLiteral("Ann Bell"), TextInputViewState::input() }));
    EXPECT_EQ(screen->navigationItem().title(), localizedString(Localizations::Profile::vimbleProfileTitle));
    EXPECT_TRUE(screen->navigationItem().backBarButtonItem() || screen->navigationItem().leftBarButtonItem());
    // Hidden because nothing differs yet from the stored user.
    EXPECT_EQ(saveItem(), "hidden");
    EXPECT_EQ(view->events.back(), "apply");
}

TEST_F(ProfileCoreTest, WithoutAStoredUserSaveStaysHiddenAndStartsNothing)
{
    start();
    EXPECT_EQ(saveItem(), "hidden") << "the state computed before the item existed is applied to it";
    EXPECT_TRUE(model().cellModels->textInputCells.isEmpty());
    // Drops the start-up events so only the save's events are checked.
    view->take();
    save();
    EXPECT_THAT(view->take(), ElementsAre("apply")) << "no spinner that nothing would stop";
    EXPECT_TRUE(usersAPI->profileUpdates.empty());
}

TEST_F(ProfileCoreTest, TheFirstStateReachesTheSaveItemPlacedAfterIt)
{
    // Streams that send nothing: no later state would hide the item.
    usersStream = Publisher<QList<User>>();
    topicsStream = Publisher<QList<Topic>>();
    start(false);
    // start(false) skipped viewDidLoad, so no item has been placed yet.
    EXPECT_EQ(saveItem(), "none");
    core->viewDidLoad();
    EXPECT_EQ(saveItem(), "hidden");
}

// One row of the save-item table; item is the expected saveItem() string.
struct SaveItemCase {
    const char* name;
    QString nickname;
    TextInputViewState state;
    /// 0: no photo picked, 1: uploading, 2: uploaded.
    int photo;
    std::string item;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const SaveItemCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveItemTest : public ProfileCoreTest, public ::testing::WithParamInterface<SaveItemCase> { };

TEST_P(SaveItemTest, ShowsForAChangeAndTakesTapsForAValidOne)
{
    const SaveItemCase& c = GetParam();
    storeUser(holderRecord());
    start();
    // photo 1 leaves the upload open; photo 2 also answers it with file id 9.
    if (c.photo > 0) {
        core->photoPicked(std::make_shared<const QImage>(2, 2, QImage::Format_RGB32));
        if (c.photo == 2)
            filesAPI->uploads.at(0).succeed(APIFile { 9 });
    }
    typeNickname(c.nickname, c.state);
    EXPECT_EQ(saveItem(), c.item);
}

// Read together the rows show the rule: hidden when neither the nickname nor the photo changed
// (even with an error on the row), disabled while an upload runs or when a changed nickname has an
// error, and enabled otherwise.
INSTANTIATE_TEST_SUITE_P(
    ProfileCore, SaveItemTest,
    ::testing::Values(
        SaveItemCase { "Unchanged", QStringLiteral("Ann Bell"), TextInputViewState::input(), 0, "hidden" },
        SaveItemCase { "UnchangedButTaken", QStringLiteral("Ann Bell"),
                       TextInputViewState::error(ValidationError::alreadyTaken), 0, "hidden" },
        SaveItemCase { "NewAndValid", QStringLiteral("Ann Belle"), TextInputViewState::input(), 0, "enabled" },
        SaveItemCase { "NewAndTooShort", QStringLiteral("An"), TextInputViewState::error(ValidationError::tooShort), 0,
                       "disabled" },
        SaveItemCase { "PhotoUploading", QStringLiteral("Ann Bell"), TextInputViewState::input(), 1, "disabled" },
        SaveItemCase { "PhotoUploaded", QStringLiteral("Ann Bell"), TextInputViewState::input(), 2, "enabled" },
        SaveItemCase { "PhotoUploadedNameTooShort", QStringLiteral("An"),
                       TextInputViewState::error(ValidationError::tooShort), 2, "disabled" }),
    [](const ::testing::TestParamInfo<SaveItemCase>& info) { return std::string(info.param.name); });

// With no display name the row and the comparison use the uid; an empty display name still counts
// as present.
TEST_F(ProfileCoreTest, TheNicknameComparedIsTheDisplayNameElseTheUid)
{
    storeUser(holderRecord(std::nullopt));
    start();
    EXPECT_EQ(nicknameRow().text, QStringLiteral("ann-uid"));
    typeNickname(QStringLiteral("ann-uid"));
    EXPECT_EQ(saveItem(), "hidden");

    storeUser(holderRecord(QStringLiteral("")));
    // Lets the core's user stream deliver the second record.
    settle();
    EXPECT_TRUE(nicknameRow().text.isEmpty()) << "an empty display name still wins";
    typeNickname(QStringLiteral("ann-uid"));
    // "ann-uid" now differs from the empty display name, so it counts as a change.
    EXPECT_EQ(saveItem(), "enabled");
}

TEST_F(ProfileCoreTest, ATakenNicknameShowsOnTheRowUntilTheNextEdit)
{
    storeUser(holderRecord());
    start();
    typeNickname(QStringLiteral("Bob"));
    view->take();
    save();
    ASSERT_EQ(usersAPI->profileUpdates.size(), 1u);
    // A default request with only uid set, so a save without a new photo sends no avatar id.
    UpdateProfileRequest expected;
    expected.uid = QStringLiteral("Bob");
    EXPECT_EQ(usersAPI->profileUpdates[0].request, expected) << "the nickname alone, without an avatar id";
    EXPECT_THAT(view->take(), ElementsAre("apply", "startSpinner"));

    // The taken answer makes no alert; it marks the row, and the save stays disabled until the
    // next edit.
    usersAPI->profileUpdates[0].fail(nicknameTaken());
    scheduler.runUntilIdle();
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", "apply")) << "no alert";
    EXPECT_EQ(nicknameRow(), (ProfileITextInputTableCellModel { ProfileTextInputCellType::name, QStringLiteral("Bob"),
                                                                TextInputViewState::error(ValidationError::alreadyTaken) }));
    EXPECT_EQ(saveItem(), "disabled");
    save();
    EXPECT_EQ(usersAPI->profileUpdates.size(), 1u) << "a disabled save takes no tap";

    typeNickname(QStringLiteral("Bobby"));
    EXPECT_EQ(saveItem(), "enabled");
}

// While a save runs, further taps send nothing, and a taken answer marks the row only if it still
// holds the nickname that was sent.
TEST_F(ProfileCoreTest, OneSaveRunsAtATimeAndATakenAnswerMarksOnlyTheNicknameSent)
{
    storeUser(holderRecord());
    start();
    typeNickname(QStringLiteral("Bob"));
    save();
    // A retry after a renewed session runs without the spinner: the user types on and taps again.
    typeNickname(QStringLiteral("Bobby"));
    save();
    ASSERT_EQ(usersAPI->profileUpdates.size(), 1u);

    usersAPI->profileUpdates[0].fail(nicknameTaken());
    scheduler.runUntilIdle();
    // The row keeps the text typed after the tap, not the one sent.
    EXPECT_EQ(nicknameRow().text, QStringLiteral("Bobby"));
    EXPECT_EQ(nicknameRow().inputState, TextInputViewState::input()) << "Bobby was never asked about";
    EXPECT_EQ(saveItem(), "enabled");
    save();
    ASSERT_EQ(usersAPI->profileUpdates.size(), 2u) << "the answer frees the save";
    EXPECT_EQ(usersAPI->profileUpdates[1].request.uid, QStringLiteral("Bobby"));
}

// Any failure other than a taken nickname gives an alert and leaves the typed nickname in place.
TEST_F(ProfileCoreTest, AnyOtherSaveFailureAlertsAndKeepsTheEdit)
{
    storeUser(holderRecord());
    start();
    typeNickname(QStringLiteral("Bob"));
    save();
    view->take();
    usersAPI->profileUpdates.at(0).fail(NetworkError::notConnected());
    // The view's events are checked before the scheduler runs, so the spinner stop and the alert
    // follow the failure at once.
    EXPECT_THAT(view->take(),
                ElementsAre("stopSpinner", RecordingViewInput::alertEvent(localizedString(Localizations::General::vimbleErrorNoNetwork))));
    EXPECT_EQ(nicknameRow().text, QStringLiteral("Bob"));
    // The save item reflects the finished save only once the queued work runs.
    scheduler.runUntilIdle();
    EXPECT_EQ(saveItem(), "enabled");
}

// End to end: the sheet offers deletion only for a photo picked here, the upload id goes into the
// save, and the answer, once stored, replaces the local pick and hides the save item.
TEST_F(ProfileCoreTest, SavingANicknameAndAnAvatarStoresTheAnswer)
{
    storeUser(holderRecord());
    start();
    const auto image = std::make_shared<const QImage>(2, 2, QImage::Format_RGB32);
    QWidget button;
    core->addPhotoDidTapped(&button);
    core->photoPicked(image);
    // Loading with no file id until the upload answers.
    EXPECT_EQ(picked(), (LocalAvatarModel { image, std::nullopt, AvatarState::loading }));
    ASSERT_EQ(filesAPI->uploads.size(), 1u);
    EXPECT_EQ(filesAPI->uploads[0].request.file, QByteArrayLiteral("jpeg"));
    filesAPI->uploads[0].succeed(APIFile { 9 });
    EXPECT_EQ(picked(), (LocalAvatarModel { image, 9, AvatarState::success }));
    // After the upload the sheet is asked again, now with a photo to delete.
    core->addPhotoDidTapped(nullptr);
    EXPECT_THAT(sheets, ElementsAre(false, true)) << "only a photo picked here can be deleted";
    EXPECT_THAT(anchors, ElementsAre(&button, nullptr)) << "the sources open at the button tapped";

    typeNickname(QStringLiteral("Ann Belle"));
    save();
    ASSERT_EQ(usersAPI->profileUpdates.size(), 1u);
    EXPECT_EQ(usersAPI->profileUpdates[0].request.uid, QStringLiteral("Ann Belle"));
    EXPECT_EQ(usersAPI->profileUpdates[0].request.avatarId, 9);
    // Only uid and avatarId are sent; displayName stays unset.
    EXPECT_EQ(usersAPI->profileUpdates[0].request.displayName, std::nullopt);

    view->take();
    // The answer has no display name, so the row then falls back to its uid "Ann Belle".
    APIUser saved = holderRecord(std::nullopt);
    saved.uid = QStringLiteral("Ann Belle");
    saved.avatar = QStringLiteral("https://localhost/new.jpg");
    saved.avatarId = 9;
    usersAPI->profileUpdates[0].succeed(saved);
    // Success shows no alert; the row and avatar change only once the stored answer comes back
    // through the stream.
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner"));
    settle();
    EXPECT_EQ(nicknameRow().text, QStringLiteral("Ann Belle"));
    EXPECT_FALSE(picked());
    EXPECT_EQ(model().avatarModel.value()->imageUrl, QStringLiteral("https://localhost/new.jpg"));
    EXPECT_EQ(saveItem(), "hidden");
}

// A second pick replaces the first, so both answers to the first upload leave the second photo
// loading; after deletion, the second upload's success restores nothing.
TEST_F(ProfileCoreTest, AnUploadsAnswerLandsOnlyOnItsOwnPhoto)
{
    storeUser(holderRecord());
    start();
    const auto first = std::make_shared<const QImage>(2, 2, QImage::Format_RGB32);
    const auto second = std::make_shared<const QImage>(2, 2, QImage::Format_RGB32);
    core->photoPicked(first);
    core->photoPicked(second);
    filesAPI->uploads.at(0).succeed(APIFile { 1 });
    filesAPI->uploads.at(0).fail(NetworkError::somethingWasWrong());
    EXPECT_EQ(picked(), (LocalAvatarModel { second, std::nullopt, AvatarState::loading }));

    core->pickedPhotoDeleted();
    filesAPI->uploads.at(1).succeed(APIFile { 2 });
    EXPECT_FALSE(picked());
}

// Each switch sends its own mute or unmute and shows its own spinner; a confirmation writes the
// flag to the store, and the rows follow.
TEST_F(ProfileCoreTest, EachSwitchMutesOrUnmutesItsTopic)
{
    storeUser(holderRecord());
    storeTopic(joinedTopic(10, 1));
    storeTopic(joinedTopic(11, 2, true));
    start();
    ASSERT_EQ(model().cellModels->topicNotificationsCells.size(), 2);
    // Topic 11 changed 2 minutes after creation and topic 10 after 1, so 11 is listed first.
    EXPECT_EQ(model().cellModels->topicNotificationsCells[0].topicId, 11) << "newest content first";

    view->take();
    core->notificationSwitchDidChnaged(10, /*isMuted=*/true);
    core->notificationSwitchDidChnaged(11, /*isMuted=*/false);
    EXPECT_THAT(topicsAPI->log, ElementsAre("mute(10)", "unmute(11)"));
    EXPECT_THAT(view->take(), ElementsAre("startSpinner", "startSpinner"));
    topicsAPI->mutes.at(0).succeed({ true });
    topicsAPI->unmutes.at(0).succeed({ true });
    settle();
    EXPECT_TRUE(storedTopic(10)->muted);
    EXPECT_FALSE(storedTopic(11)->muted);
    // Index 1 is topic 10, given the newest-first order.
    EXPECT_TRUE(model().cellModels->topicNotificationsCells[1].isMuted);
}

TEST_F(ProfileCoreTest, AConfirmedSwitchChangesOnlyTheFlagOfTheTopicAsStoredNow)
{
    storeUser(holderRecord());
    storeTopic(joinedTopic(10, 1));
    storeTopic(joinedTopic(11, 2, true));
    start();

    // Round one mutes topic 10, round two unmutes topic 11; each pulls the first request from its
    // own list.
    for (const bool muted : { true, false }) {
        const qint64 id = muted ? 10 : 11;
        core->notificationSwitchDidChnaged(id, muted);
        // A refresh stores newer content while the request runs; the rows have not seen it yet.
        APITopic refreshed = joinedTopic(id, 30, !muted);
        refreshed.title = QStringLiteral("Renamed %1").arg(id);
        refreshed.messagesCount = 12;
        storeTopic(refreshed);
        (muted ? topicsAPI->mutes : topicsAPI->unmutes).at(0).succeed({ true });
        settle();

        const auto stored = storedTopic(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->muted, muted) << id;
        EXPECT_EQ(stored->title, refreshed.title) << id;
        EXPECT_EQ(stored->messageCount, 12) << id;
        EXPECT_EQ(stored->contentUpdatedAt, refreshed.contentUpdatedAt) << id;
    }
}

// A failed request, a refusal ({ false }) and a topic left before the answer all give the alert
// and a reload, and leave the stored flag as it was.
TEST_F(ProfileCoreTest, AFailedOrRefusedSwitchGoesBack)
{
    storeUser(holderRecord());
    storeTopic(joinedTopic(10, 1));
    start();

    core->notificationSwitchDidChnaged(10, true);
    view->take();
    topicsAPI->mutes.at(0).fail(NetworkError::somethingWasWrong());
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "reload"));

    core->notificationSwitchDidChnaged(10, true);
    view->take();
    // Each switch adds a request, so the second attempt is mutes.at(1) and the third mutes.at(2).
    topicsAPI->mutes.at(1).succeed({ false });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "reload"));
    EXPECT_FALSE(storedTopic(10)->muted);
    EXPECT_FALSE(model().cellModels->topicNotificationsCells[0].isMuted);

    // A topic left meanwhile is not written back, even when the service agreed.
    core->notificationSwitchDidChnaged(10, true);
    APITopic left = joinedTopic(10, 1);
    left.joined = false;
    storeTopic(left);
    settle();
    view->take();
    topicsAPI->mutes.at(2).succeed({ true });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "reload"));
    EXPECT_FALSE(storedTopic(10)->muted);
}

// A newer stored user replaces the typed text, and with nothing left to save the item hides.
TEST_F(ProfileCoreTest, AStoreChangeOfTheUserResetsTheNicknameRow)
{
    storeUser(holderRecord());
    start();
    typeNickname(QStringLiteral("Typed"));
    APIUser renamed = holderRecord(QStringLiteral("Renamed"));
    storeUser(renamed);
    settle();
    EXPECT_EQ(nicknameRow().text, QStringLiteral("Renamed"));
    EXPECT_EQ(saveItem(), "hidden");
}

} // namespace

// With the keychain failing, a new nickname waits for an unlock answer; a refusal shows the
// keyring alert and keeps the typed text, and the next save asks again.
TEST_F(ProfileCoreTest, ANewNicknameGoesOutOnlyOnceTheKeychainCanTakeItAndADismissedPromptKeepsItTyped)
{
    storeUser(holderRecord());
    start();
    keychain->fail(KeychainStatus::interactionNotAllowed);
    typeNickname(QStringLiteral("Bob"));
    view->take();

    save();
    EXPECT_EQ(keychain->unlockRequests, 1) << "the keyring is asked first";
    EXPECT_TRUE(usersAPI->profileUpdates.empty());
    keychain->answerUnlock(false);
    scheduler.runUntilIdle();
    EXPECT_TRUE(usersAPI->profileUpdates.empty()) << "the service would take an id the keychain cannot";
    EXPECT_THAT(view->take(), ElementsAre("apply", "startSpinner", "stopSpinner",
                                          RecordingViewInput::alertEvent(localizedString(Localizations::General::vimbleErrorKeyringLockedSave))));
    EXPECT_EQ(nicknameRow().text, QStringLiteral("Bob"));
    EXPECT_EQ(saveItem(), "enabled");

    // The next save asks again; unlocked, the nickname goes.
    save();
    EXPECT_EQ(keychain->unlockRequests, 2);
    keychain->answerUnlock(true);
    scheduler.runUntilIdle();
    ASSERT_EQ(usersAPI->profileUpdates.size(), 1u);
    EXPECT_EQ(usersAPI->profileUpdates[0].request.uid, QStringLiteral("Bob"));
}

// A photo-only save sends the unchanged uid, so the failing keychain is never asked to unlock.
TEST_F(ProfileCoreTest, ASaveThatKeepsTheUserIdAsksTheKeyringNothing)
{
    storeUser(holderRecord(std::nullopt));
    start();
    keychain->fail(KeychainStatus::interactionNotAllowed);
    core->photoPicked(std::make_shared<const QImage>(2, 2, QImage::Format_RGB32));
    filesAPI->uploads.at(0).succeed(APIFile { 9 });
    scheduler.runUntilIdle();
    save();
    EXPECT_EQ(keychain->unlockRequests, 0);
    ASSERT_EQ(usersAPI->profileUpdates.size(), 1u);
    EXPECT_EQ(usersAPI->profileUpdates[0].request.uid, QStringLiteral("ann-uid"));
}
