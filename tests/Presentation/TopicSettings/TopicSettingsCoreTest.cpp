/*
 * Drives the topic settings core through its public actions and checks what reaches the recording
 * view, the fake APIs, the store and the view model. Parameterised suites cover how stored topics
 * turn into rows, joining and leaving, and actions whose answers overlap; the single tests cover
 * title editing, photo picking and upload, saving, muting, sharing and reporting. Network answers
 * are given by hand through each fake's recorded calls, so every test chooses when and how a
 * request ends, and settle runs the scheduler and store until their work is done.
 */
#include "Resources/Localizations.h"
#include "TopicSettingsCoreFixture.h"

using namespace vimble;
using namespace vimble::test;
using ::testing::ElementsAre;

namespace {

using Type = TopicSettingsCellType;

// The event the recording view logs for the general error alert, compared against recorded events
// below.
const std::string kGeneralError = RecordingViewInput::alertEvent(localizedString(Localizations::General::vimbleErrorGeneral));

// A stored topic's flags and what the core must show for it; switchOn is the first settings row's
// isEnabled, empty when that row is the share row.
struct RowsCase {
    const char* name;
    bool joined;
    bool muted;
    bool reported;
    TopicSubscribedState state;
    QList<Type> settings;
    std::optional<bool> switchOn;
};

void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowsTest : public TopicSettingsCoreTest, public ::testing::WithParamInterface<RowsCase> { };

TEST_P(RowsTest, RowsAndStateFollowTheStoredTopic)
{
    const RowsCase& c = GetParam();
    // Author 2 is not the holder, so the rows shown are those of a member.
    APITopic topic = settingsTopic(kTopicId, 2, c.joined);
    topic.muted = c.muted;
    topic.reported = c.reported;
    start(topic);

    EXPECT_EQ(model().subscribedState.value(), c.state);
    EXPECT_EQ(settingsRowTypes(), c.settings);
    // Each case has at least the share row, so first() is safe here.
    EXPECT_EQ(model().sectionsCellModels.topicSettingsCells.first().isEnabled, c.switchOn);
    EXPECT_EQ(model().sectionsCellModels.topicReportCell.has_value(), !c.reported);
    EXPECT_EQ(titleRow().topicName, QStringLiteral("Stored title"));
    EXPECT_FALSE(model().isEditMode.value());
    // The table is applied last after the topic arrives.
    EXPECT_FALSE(view->events.empty());
    EXPECT_EQ(view->events.back(), "apply");
}

INSTANTIATE_TEST_SUITE_P(
    TopicSettingsCore, RowsTest,
    ::testing::Values(
        RowsCase { "JoinedNotMuted", true, false, false, TopicSubscribedState::subscribed, { Type::notifications, Type::share }, true },
        RowsCase { "JoinedMuted", true, true, false, TopicSubscribedState::subscribed, { Type::notifications, Type::share }, false },
        RowsCase { "NotJoined", false, false, false, TopicSubscribedState::unsubscribed, { Type::share }, std::nullopt },
        RowsCase { "Reported", false, false, true, TopicSubscribedState::unsubscribed, { Type::share }, std::nullopt }),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// Nothing was stored, so every action below must be a no-op: subscribing, switching and tapping
// the report row at section 2.
TEST_F(TopicSettingsCoreTest, WithoutAStoredTopicNothingIsShownOrSent)
{
    start();
    EXPECT_EQ(model().subscribedState.value(), TopicSubscribedState::unsubscribed);
    EXPECT_TRUE(model().sectionsCellModels.topicSettingsCells.isEmpty());
    core->subscribeTopicButtonTapped();
    core->settingsSwitchDidChanged(Type::notifications, false);
    core->didSelectTableRow({ 2, 0 });
    EXPECT_TRUE(topicsAPI->log.empty());
    EXPECT_TRUE(reportsAPI->reports.empty());
}

TEST_F(TopicSettingsCoreTest, HidesTheBarAndCancelDismissesWithoutARequest)
{
    start(settingsTopic(kTopicId, kHolderId));
    EXPECT_TRUE(container->isNavigationBarHidden());
    // The renamed title is never saved: dismissing sends no request.
    core->topicNameChanged(QStringLiteral("Unsaved"));
    core->dismissDidTapped();
    EXPECT_EQ(container->dismissals, 1);
    EXPECT_TRUE(topicsAPI->log.empty());
}

TEST_F(TopicSettingsCoreTest, TitleEditsDecideEditModeAndValidity)
{
    start(settingsTopic(kTopicId, kHolderId));
    const struct {
        std::optional<QString> title;
        bool editMode;
        bool valid;
    } steps[] = {
        { QStringLiteral("New title"), true, true },
        { QStringLiteral("Stored title"), false, true },
        { QString(), true, false },
        { QStringLiteral("   "), true, true },
        { std::nullopt, true, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title.value_or(QStringLiteral("<none>")).toStdString());
        // Drops earlier events so the check below sees only this step's.
        view->take();
        core->topicNameChanged(step.title);
        // Edit mode and validity are published through the scheduler, so it must run before they
        // are read.
        scheduler.runUntilIdle();
        EXPECT_EQ(model().isEditMode.value(), step.editMode);
        if (step.editMode)
            EXPECT_EQ(model().isValidEditModel.value(), step.valid);
        // Typing alone does not rebuild the table.
        EXPECT_TRUE(view->take().empty());
    }
}

TEST_F(TopicSettingsCoreTest, DoneNeverShowsWhileTheFirstTopicArrives)
{
    // The topic is there at once: it reaches the core ahead of the title row's first value.
    cache.setAccountHolderId(kHolderId);
    store(settingsTopic(kTopicId, kHolderId));
    // A CurrentValueSubject gives the stored topic to the core as soon as it subscribes, during
    // viewDidLoad.
    CurrentValueSubject<QList<Topic>> stored(QList<Topic> { *storedTopic() });
    topicsPublisher = stored.publisher();
    start();
    ASSERT_EQ(titleRow().topicName, QStringLiteral("Stored title"));
    // Any true in editModes would mean the done button flashed while the title row was being
    // filled.
    EXPECT_THAT(editModes, ::testing::Each(false));
}

TEST_F(TopicSettingsCoreTest, AMemberWhoIsNotTheHolderCannotEdit)
{
    start(settingsTopic(kTopicId, 2));
    ASSERT_FALSE(titleRow().isTopicHolder);

    // Every edit entry point is tried, since a member must be refused at each one.
    core->topicNameChanged(QStringLiteral("Taken over"));
    core->addPhotoDidTapped(nullptr);
    core->photoPicked(pickedImage());
    core->updateTopicTapped();
    scheduler.runUntilIdle();

    EXPECT_EQ(titleRow().topicName, QStringLiteral("Stored title"));
    EXPECT_FALSE(picked());
    EXPECT_TRUE(sheets.empty());
    EXPECT_TRUE(filesAPI->uploads.empty());
    EXPECT_TRUE(topicsAPI->topicUpdates.empty());
    EXPECT_FALSE(model().isEditMode.value());
}

TEST_F(TopicSettingsCoreTest, HolderSavesTitleAndPhoto)
{
    start(settingsTopic(kTopicId, kHolderId));
    QWidget button;
    core->addPhotoDidTapped(&button);
    // The sheet is told there is no photo to delete: only a picked photo can be removed.
    EXPECT_THAT(sheets, ElementsAre(false)) << "the stored photo cannot be deleted";
    EXPECT_THAT(anchors, ElementsAre(&button)) << "the sources open at the button tapped";

    const auto image = pickedImage();
    core->photoPicked(image);
    core->topicNameChanged(QStringLiteral("New title"));
    scheduler.runUntilIdle();
    ASSERT_TRUE(picked());
    EXPECT_EQ(*picked(), (LocalAvatarModel { image, std::nullopt, AvatarState::loading }));
    EXPECT_TRUE(model().isEditMode.value());
    // The picked photo has no file id yet, so the edit is not valid even with a new title.
    EXPECT_FALSE(model().isValidEditModel.value()) << "the upload has not returned its id";
    ASSERT_EQ(filesAPI->uploads.size(), 1u);
    // The upload carries the bytes the fixture's resizer produced.
    EXPECT_EQ(filesAPI->uploads[0].request, (UploadFileRequest { QByteArrayLiteral("jpeg") }));

    core->updateTopicTapped();
    // Done is ignored while the photo upload is pending.
    EXPECT_TRUE(topicsAPI->topicUpdates.empty()) << "done takes no edit with a pending upload";

    // The service's file id 41 marks the photo uploaded and becomes the avatar id sent on save.
    filesAPI->uploads[0].succeed(APIFile { 41 });
    scheduler.runUntilIdle();
    EXPECT_EQ(*picked(), (LocalAvatarModel { image, 41, AvatarState::success }));
    EXPECT_TRUE(model().isValidEditModel.value());
    core->addPhotoDidTapped(nullptr);
    // With a picked photo in the row, the sheet now offers deleting it.
    EXPECT_THAT(sheets, ElementsAre(false, true));

    view->take();
    core->updateTopicTapped();
    ASSERT_EQ(topicsAPI->topicUpdates.size(), 1u);
    const UpdateTopicRequest& sent = topicsAPI->topicUpdates[0].request;
    EXPECT_EQ(sent.id, kTopicId);
    EXPECT_EQ(sent.title, QStringLiteral("New title"));
    // Description is not edited on this screen, so it is left out of the request.
    EXPECT_EQ(sent.description, std::nullopt);
    EXPECT_EQ(sent.avatarId, 41);
    EXPECT_THAT(view->take(), ElementsAre("apply", "done(loading)"));

    APITopic saved = settingsTopic(kTopicId, kHolderId);
    saved.title = QStringLiteral("New title");
    saved.avatarUrl = QStringLiteral("https://localhost/new.jpg");
    // The saved topic comes back with a new avatar URL, which the row shows in place of the picked
    // photo.
    topicsAPI->topicUpdates[0].succeed(saved);
    EXPECT_EQ(view->take().front(), "done(success)");
    // The saved photo leaves the row at once and shows from the service.
    EXPECT_FALSE(picked());
    EXPECT_EQ(titleRow().avatarModel.imageUrl, QStringLiteral("https://localhost/new.jpg"));

    // The save is written to the store and comes back through its stream, ending edit mode.
    settle();
    EXPECT_EQ(storedTopic()->title, QStringLiteral("New title"));
    EXPECT_EQ(titleRow().topicName, QStringLiteral("New title"));
    EXPECT_FALSE(model().isEditMode.value()) << "the subscribe button comes back";
}

TEST_F(TopicSettingsCoreTest, AFailedSaveKeepsTheEdit)
{
    start(settingsTopic(kTopicId, kHolderId));
    core->topicNameChanged(QStringLiteral("New title"));
    scheduler.runUntilIdle();
    core->updateTopicTapped();
    view->take();
    // The save fails after its loading state was recorded and then dropped.
    topicsAPI->topicUpdates.at(0).fail(NetworkError::somethingWasWrong());
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "done(error)"));
    EXPECT_EQ(titleRow().topicName, QStringLiteral("New title"));
    // The typed title remains in the row for another try and the store keeps the old one.
    EXPECT_EQ(storedTopic()->title, QStringLiteral("Stored title"));
}

TEST_F(TopicSettingsCoreTest, OneSaveRunsAtATimeWhateverIsTypedMeanwhile)
{
    start(settingsTopic(kTopicId, kHolderId));
    const auto typeTitle = [&](const QString& title) {
        core->topicNameChanged(title);
        scheduler.runUntilIdle();
    };
    typeTitle(QStringLiteral("New title"));
    // The first save is in flight from here.
    core->updateTopicTapped();
    // Each keystroke while the save runs makes the edit valid again.
    typeTitle(QStringLiteral("Newer title"));
    EXPECT_TRUE(model().isValidEditModel.value());
    // Ignored: a save is still running, so this tap sends nothing.
    core->updateTopicTapped();
    ASSERT_EQ(topicsAPI->topicUpdates.size(), 1u);

    view->take();
    APITopic saved = settingsTopic(kTopicId, kHolderId);
    saved.title = QStringLiteral("New title");
    topicsAPI->topicUpdates[0].succeed(saved);
    settle();
    // The success shake is shown once, for the one save that ran.
    EXPECT_THAT(view->take(), ::testing::Contains("done(success)").Times(1));

    // Once a save has ended, succeeded or failed, the next one goes out.
    core->updateTopicTapped();
    // The title typed during the first save goes out now.
    ASSERT_EQ(topicsAPI->topicUpdates.size(), 2u);
    EXPECT_EQ(topicsAPI->topicUpdates[1].request.title, QStringLiteral("Newer title"));
    // Ignored while the second save runs; its failure then frees the next tap.
    core->updateTopicTapped();
    topicsAPI->topicUpdates[1].fail(NetworkError::somethingWasWrong());
    core->updateTopicTapped();
    EXPECT_EQ(topicsAPI->topicUpdates.size(), 3u);
}

TEST_F(TopicSettingsCoreTest, AnUploadsAnswerLandsOnlyOnItsOwnPhoto)
{
    start(settingsTopic(kTopicId, kHolderId));
    const auto first = pickedImage();
    const auto second = pickedImage();
    // Each pick starts its own upload; the second pick replaces the first in the row.
    core->photoPicked(first);
    core->photoPicked(second);
    ASSERT_EQ(filesAPI->uploads.size(), 2u);

    // The first upload answers late, then fails late: the second photo is untouched.
    filesAPI->uploads[0].succeed(APIFile { 1 });
    EXPECT_EQ(*picked(), (LocalAvatarModel { second, std::nullopt, AvatarState::loading }));
    filesAPI->uploads[0].fail(NetworkError::somethingWasWrong());
    EXPECT_EQ(*picked(), (LocalAvatarModel { second, std::nullopt, AvatarState::loading }));

    filesAPI->uploads[1].succeed(APIFile { 2 });
    // Only the current photo's own upload sets its file id and success state.
    EXPECT_EQ(*picked(), (LocalAvatarModel { second, 2, AvatarState::success }));
}

TEST_F(TopicSettingsCoreTest, DeletingThePhotoDropsItsUploadsAnswer)
{
    start(settingsTopic(kTopicId, kHolderId));
    core->photoPicked(pickedImage());
    core->pickedPhotoDeleted();
    // The upload answers after the photo was deleted; the answer must not bring the photo back.
    filesAPI->uploads.at(0).succeed(APIFile { 5 });
    EXPECT_FALSE(picked());
    scheduler.runUntilIdle();
    // With the photo gone and the title unchanged, edit mode ends.
    EXPECT_FALSE(model().isEditMode.value());
}

TEST_F(TopicSettingsCoreTest, AFailedUploadRemovesThePhotoAfterTheAlert)
{
    start(settingsTopic(kTopicId, kHolderId));
    core->photoPicked(pickedImage());
    scheduler.runUntilIdle();
    view->take();
    filesAPI->uploads.at(0).fail(NetworkError::notConnected());
    // The photo leaves the row as soon as the upload fails, before the scheduler runs.
    EXPECT_FALSE(picked());
    scheduler.runUntilIdle();
    EXPECT_THAT(view->take(),
                ElementsAre("stopSpinner", RecordingViewInput::alertEvent(localizedString(Localizations::General::vimbleErrorNoNetwork)),
                            "apply"));
}

TEST_F(TopicSettingsCoreTest, APhotoThatCannotBeCompressedIsNotSent)
{
    holdCompression = true;
    start(settingsTopic(kTopicId, kHolderId));
    core->photoPicked(pickedImage());
    view->take();
    // Empty bytes mean the photo could not be compressed: no upload, a general alert, and the
    // photo is dropped.
    compressions.at(0)(QByteArray());
    EXPECT_FALSE(picked());
    EXPECT_TRUE(filesAPI->uploads.empty());
    EXPECT_THAT(view->take(), ElementsAre(kGeneralError));
}

TEST_F(TopicSettingsCoreTest, AStoreChangeKeepsATypedTitleAndAPickedPhoto)
{
    start(settingsTopic(kTopicId, kHolderId, false));
    const auto image = pickedImage();
    core->photoPicked(image);
    core->topicNameChanged(QStringLiteral("Typed"));

    // Another screen joins the topic meanwhile.
    store(settingsTopic(kTopicId, kHolderId, true));
    settle();
    EXPECT_EQ(model().subscribedState.value(), TopicSubscribedState::subscribed);
    EXPECT_EQ(titleRow().topicName, QStringLiteral("Typed"));
    ASSERT_TRUE(picked());
    EXPECT_EQ(picked()->image, image);
    EXPECT_TRUE(model().isEditMode.value());

    // An untouched title follows the store.
    core->topicNameChanged(QStringLiteral("Stored title"));
    APITopic renamed = settingsTopic(kTopicId, kHolderId, true);
    renamed.title = QStringLiteral("Renamed elsewhere");
    store(renamed);
    settle();
    EXPECT_EQ(titleRow().topicName, QStringLiteral("Renamed elsewhere"));
}

// One subscription change: the request it logs, how the test answers it with a success flag, and
// the subscribed state and subscribed-topics offset expected after success.
struct SubscriptionCase {
    const char* name;
    bool joined;
    std::string request;
    std::function<void(FakeTopicsAPI&, bool success)> answer;
    TopicSubscribedState after;
    qint64 offsetAfter;
};

void PrintTo(const SubscriptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubscriptionTest : public TopicSettingsCoreTest, public ::testing::WithParamInterface<SubscriptionCase> { };

TEST_P(SubscriptionTest, ConfirmedChangeIsStoredAndShownAtOnce)
{
    const SubscriptionCase& c = GetParam();
    // Starts the offset at 10 so a join moves it to 11 and a leave to 9.
    cache.setSubscribedTopicsOffset(10);
    start(settingsTopic(kTopicId, 2, c.joined));
    view->take();
    core->subscribeTopicButtonTapped();
    EXPECT_THAT(topicsAPI->log, ElementsAre(c.request));
    EXPECT_THAT(view->take(), ElementsAre("subscribe(loading)"));

    // The second field of the answer is the success flag the test passes in.
    c.answer(*topicsAPI, true);
    EXPECT_THAT(view->take(), ElementsAre("subscribe(success)"));
    EXPECT_EQ(model().subscribedState.value(), c.after);
    EXPECT_EQ(cache.subscribedTopicsOffset(), c.offsetAfter);
    settle();
    // The store flips joined, and the notifications row appears only for a joined topic.
    EXPECT_EQ(storedTopic()->joined, !c.joined);
    EXPECT_EQ(settingsRowTypes().contains(Type::notifications), !c.joined);
}

TEST_P(SubscriptionTest, RefusedChangeShakesAndStoresNothing)
{
    const SubscriptionCase& c = GetParam();
    cache.setSubscribedTopicsOffset(10);
    start(settingsTopic(kTopicId, 2, c.joined));
    core->subscribeTopicButtonTapped();
    view->take();
    // The service answers but with a false flag, which counts as a refusal.
    c.answer(*topicsAPI, false);
    // A refusal shakes the button before the alert; a network failure, as in
    // AFailedJoinShakesTheButton, stops the spinner and alerts first.
    EXPECT_THAT(view->take(), ElementsAre("subscribe(error)", kGeneralError));
    EXPECT_EQ(storedTopic()->joined, c.joined);
    EXPECT_EQ(cache.subscribedTopicsOffset(), 10);
    // The state must not reach its after-change value.
    EXPECT_NE(model().subscribedState.value(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    TopicSettingsCore, SubscriptionTest,
    ::testing::Values(
        SubscriptionCase { "Subscribe", false, "join(7)",
                           [](FakeTopicsAPI& api, bool ok) { api.joins.at(0).succeed({ 3, ok }); },
                           TopicSubscribedState::subscribed, 11 },
        SubscriptionCase { "Leave", true, "leave(7)",
                           [](FakeTopicsAPI& api, bool ok) { api.leaves.at(0).succeed({ 2, ok }); },
                           TopicSubscribedState::unsubscribed, 9 }),
    [](const ::testing::TestParamInfo<SubscriptionCase>& info) { return std::string(info.param.name); });

// A second action run while a join or leave is in flight, how to answer it, and how to tell it
// reached the store.
struct OverlapCase {
    const char* name;
    bool joined;
    /// Starts the second action while the subscription change runs.
    std::function<void(TopicSettingsCore&)> start;
    /// Answers it with success.
    std::function<void(FakeTopicsAPI&, FakeReportsAPI&)> answer;
    std::function<bool(const Topic&)> changed;
};

void PrintTo(const OverlapCase& c, std::ostream* os)
{
    *os << c.name;
}

class OverlapTest : public TopicSettingsCoreTest,
                    public ::testing::WithParamInterface<std::tuple<OverlapCase, bool>> { };

// Both answers are given before the store has run, in either order, and both writes must survive
// instead of one overwriting the other.
TEST_P(OverlapTest, TwoActionsAnsweredTogetherBothStay)
{
    const OverlapCase& c = std::get<0>(GetParam());
    const bool subscriptionFirst = std::get<1>(GetParam());
    start(settingsTopic(kTopicId, 2, c.joined));
    core->subscribeTopicButtonTapped();
    c.start(*core);
    // Both answers come before either write is back through the store's stream.
    auto subscription = [&] {
        if (c.joined)
            topicsAPI->leaves.at(0).succeed({ 2, true });
        else
            topicsAPI->joins.at(0).succeed({ 3, true });
    };
    if (subscriptionFirst) {
        subscription();
        c.answer(*topicsAPI, *reportsAPI);
    } else {
        c.answer(*topicsAPI, *reportsAPI);
        subscription();
    }
    settle();
    EXPECT_EQ(storedTopic()->joined, !c.joined);
    EXPECT_TRUE(c.changed(*storedTopic()));
}

INSTANTIATE_TEST_SUITE_P(
    TopicSettingsCore, OverlapTest,
    ::testing::Combine(
        ::testing::Values(
            OverlapCase { "LeaveAndMute", true,
                          [](TopicSettingsCore& core) { core.settingsSwitchDidChanged(Type::notifications, false); },
                          [](FakeTopicsAPI& api, FakeReportsAPI&) { api.mutes.at(0).succeed({ true }); },
                          [](const Topic& t) { return t.muted; } },
            OverlapCase { "JoinAndReport", false, [](TopicSettingsCore& core) { core.didSelectTableRow({ 2, 0 }); },
                          [](FakeTopicsAPI&, FakeReportsAPI& api) { api.reports.at(0).succeed({ true }); },
                          [](const Topic& t) { return t.reported; } }),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<OverlapCase, bool>>& info) {
        // Combines the case name with the answer order, giving four instantiations.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SubscriptionFirst" : "SubscriptionLast");
    });

TEST_F(TopicSettingsCoreTest, AFailedJoinShakesTheButton)
{
    start(settingsTopic(kTopicId, 2));
    core->subscribeTopicButtonTapped();
    view->take();
    topicsAPI->joins.at(0).fail(NetworkError::somethingWasWrong());
    // A network failure stops the spinner, alerts, then shakes the subscribe button.
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "subscribe(error)"));
}

TEST_F(TopicSettingsCoreTest, SwitchingNotificationsMutesAndUnmutes)
{
    start(settingsTopic(kTopicId, 2, true));
    view->take();
    // Switching notifications off asks to mute, shows the spinner, and hides it on the answer.
    core->settingsSwitchDidChanged(Type::notifications, /*isEnabled=*/false);
    EXPECT_THAT(topicsAPI->log, ElementsAre("mute(7)"));
    EXPECT_THAT(view->take(), ElementsAre("startSpinner"));
    topicsAPI->mutes.at(0).succeed({ true });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner"));
    settle();
    EXPECT_TRUE(storedTopic()->muted);
    // The switch shows the muted state from the store.
    EXPECT_EQ(model().sectionsCellModels.topicSettingsCells.first().isEnabled, false);

    core->settingsSwitchDidChanged(Type::notifications, /*isEnabled=*/true);
    topicsAPI->unmutes.at(0).succeed({ true });
    settle();
    EXPECT_FALSE(storedTopic()->muted);
    EXPECT_THAT(topicsAPI->log, ElementsAre("mute(7)", "unmute(7)"));

    // Only the notifications switch acts; other types send nothing.
    core->settingsSwitchDidChanged(Type::share, false);
    EXPECT_EQ(topicsAPI->log.size(), 2u);
}

TEST_F(TopicSettingsCoreTest, AFailedOrRefusedMuteSetsTheSwitchBack)
{
    start(settingsTopic(kTopicId, 2, true));
    const auto& rows = model().sectionsCellModels.topicSettingsCells;

    // A failed mute sets the switch back to on and reloads the table to redraw it.
    core->settingsSwitchDidChanged(Type::notifications, false);
    view->take();
    topicsAPI->mutes.at(0).fail(NetworkError::somethingWasWrong());
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "reload"));
    EXPECT_EQ(rows.first().isEnabled, true);

    core->settingsSwitchDidChanged(Type::notifications, false);
    view->take();
    // A refused mute counts as failure too and writes nothing to the store.
    topicsAPI->mutes.at(1).succeed({ false });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError, "reload"));
    EXPECT_EQ(rows.first().isEnabled, true);
    EXPECT_FALSE(storedTopic()->muted);
}

TEST_F(TopicSettingsCoreTest, OnlyTheShareAndReportRowsActOnATap)
{
    start(settingsTopic(kTopicId, 2, true));
    // Taps on the title row, the notifications row, a row and a section outside the table must all
    // do nothing.
    core->didSelectTableRow({ 0, 0 });
    core->didSelectTableRow({ 1, 0 });
    core->didSelectTableRow({ 1, 5 });
    core->didSelectTableRow({ 3, 0 });
    EXPECT_TRUE(share->shared.empty());
    EXPECT_TRUE(reportsAPI->reports.empty());
    EXPECT_TRUE(topicsAPI->log.empty());

    // For a joined topic the share row is the second row of section 1.
    core->didSelectTableRow({ 1, 1 });
    ASSERT_EQ(share->shared.size(), 1u);
    EXPECT_EQ(share->shared[0], (ShareActivityModel { QStringLiteral("Something..."), nullptr, std::nullopt }));
}

TEST_F(TopicSettingsCoreTest, ReportingSendsTheFixedReasonAndRemovesTheRow)
{
    start(settingsTopic(kTopicId, 2));
    view->take();
    core->didSelectTableRow({ 2, 0 });
    ASSERT_EQ(reportsAPI->reports.size(), 1u);
    // The reason is fixed to "bad name" with an empty list.
    EXPECT_EQ(reportsAPI->reports[0].request,
              (ReportTopicRequest { kTopicId, QStringLiteral("bad name"), QList<qint64> {} }));
    EXPECT_THAT(view->take(), ElementsAre("startSpinner"));

    reportsAPI->reports[0].succeed({ true });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", RecordingViewInput::alertEvent(localizedString(
                                                              Localizations::Topics::vimbleTopicListActionReportSuccess))));
    settle();
    EXPECT_TRUE(storedTopic()->reported);
    // Once stored as reported, the report row is gone from the model.
    EXPECT_FALSE(model().sectionsCellModels.topicReportCell);

    // The same index path no longer reaches a report row, so no second report is sent.
    core->didSelectTableRow({ 2, 0 });
    EXPECT_EQ(reportsAPI->reports.size(), 1u) << "a reported topic has no report row";
}

TEST_F(TopicSettingsCoreTest, ARefusedReportStoresNothing)
{
    start(settingsTopic(kTopicId, 2));
    core->didSelectTableRow({ 2, 0 });
    view->take();
    // The report answers with a false flag: an alert, and nothing stored.
    reportsAPI->reports.at(0).succeed({ false });
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", kGeneralError));
    EXPECT_FALSE(storedTopic()->reported);
}

TEST_F(TopicSettingsCoreTest, NothingLandsOnceTheCoreIsGone)
{
    start(settingsTopic(kTopicId, kHolderId, true));
    core->photoPicked(pickedImage());
    core->settingsSwitchDidChanged(Type::notifications, false);
    // Both an upload and a mute are in flight when the core is released.
    core.reset();
    view->take();
    filesAPI->uploads.at(0).succeed(APIFile { 1 });
    topicsAPI->mutes.at(0).succeed({ true });
    settle();
    // Answers after the core is gone reach neither the view nor the store.
    EXPECT_TRUE(view->take().empty());
    EXPECT_FALSE(storedTopic()->muted);
}

} // namespace
