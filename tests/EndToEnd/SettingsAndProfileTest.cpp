/*
 * Runs the same settings and profile flows against the cores directly, with no widgets involved.
 * composeCore builds each core over a recording container, and fake views stand in for the
 * screens. Each test calls the core's handlers in place of taps, then polls the view model, the
 * stored topic or user, the cache's subscribed-topics offset and the stored identity, since
 * answers from the local service arrive later.
 */
#include "EndToEnd/SettingsAndProfileFixture.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Profile/FakeProfileView.h"
#include "Presentation/TopicSettings/FakeSettingsView.h"
#include "support/FakeScreenServices.h"

#include <QImage>

using namespace vimble;
using namespace vimble::test;

namespace {

/// The settings and profile cores as their composers build them, with views that record.
class SettingsAndProfileTest : public SettingsAndProfileEnvironment {
protected:
    void TearDown() override
    {
        // The cores are released before the environment's teardown runs.
        profile.reset();
        settings.reset();
        SettingsAndProfileEnvironment::TearDown();
    }

    /// What the pickers would hand over.
    static std::shared_ptr<const QImage> photo()
    {
        // A small 32x32 image is enough here, because only the upload's id and the stored URL are
        // checked.
        auto image = std::make_shared<QImage>(32, 32, QImage::Format_RGB32);
        image->fill(Qt::darkCyan);
        return image;
    }

    // The recording container stands where a navigation container would be.
    std::shared_ptr<RecordingContainer> container = std::make_shared<RecordingContainer>();
    // The profile core places its save item on this screen's navigation item, which the test
    // reads.
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<FakeSettingsView> settingsView = std::make_shared<FakeSettingsView>();
    std::shared_ptr<FakeProfileView> profileView = std::make_shared<FakeProfileView>();
    // Each core is created by a test, stays null until then, and is reset in TearDown.
    std::shared_ptr<TopicSettingsCore> settings;
    std::shared_ptr<ProfileCore> profile;
};

TEST_F(SettingsAndProfileTest, TheHolderEditsATopicThenMutesAndLeavesIt)
{
    // Starting from an offset of 5, leaving the joined topic should bring it to 4.
    cache.setSubscribedTopicsOffset(5);
    const APITopic topic = createHeldTopic();
    ASSERT_TRUE(topic.joined);

    settings = TopicSettingsComposer::composeCore({ container, topic.id }, composerEnvironment());
    // The view is attached before viewDidLoad, so the first view-model updates already have a view
    // to reach.
    settings->setView(settingsView);
    settings->viewDidLoad();
    const auto& row = settings->viewModel().sectionsCellModels.topicEditCell;
    // isTopicHolder is only set once the topic has loaded, so edits are made after it turns true.
    ASSERT_TRUE(waitUntil([&] { return row->isTopicHolder; }));

    // Title and photo, saved together once the photo's upload has its id.
    settings->photoPicked(photo());
    ASSERT_TRUE(waitUntil([&] { return row->avatarModel.localAvatarModel && row->avatarModel.localAvatarModel->id; }));
    settings->topicNameChanged(QStringLiteral("Sleeper trains"));
    ASSERT_TRUE(waitUntil([&] { return settings->viewModel().isValidEditModel.value(); }));
    settings->updateTopicTapped();
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->title == QStringLiteral("Sleeper trains"); }));
    EXPECT_TRUE(storedTopic(topic.id)->avatarUrl.has_value());
    // A successful save turns edit mode off.
    ASSERT_TRUE(waitUntil([&] { return !settings->viewModel().isEditMode.value(); }));

    // Passing false turns notifications off, which the store records as muted.
    settings->settingsSwitchDidChanged(TopicSettingsCellType::notifications, /*isEnabled=*/false);
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted; }));

    settings->subscribeTopicButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return !storedTopic(topic.id)->joined; }));
    EXPECT_EQ(settings->viewModel().subscribedState.value(), TopicSubscribedState::unsubscribed);
    // Leaving the topic lowered the cache's offset by one: 5 becomes 4.
    EXPECT_EQ(cache.subscribedTopicsOffset(), 4);
    EXPECT_EQ(closes, 0);
}

TEST_F(SettingsAndProfileTest, TheNicknameChangesAndTheSessionSurvivesALaterRestore)
{
    const APITopic topic = createHeldTopic();
    profile = ProfileComposer::composeCore({ container, holder.user.id }, composerEnvironment());
    profile->setView(profileView);
    // The screen is set so the core has a navigation item to put the save button on.
    profile->setScreen(screen);
    profile->viewDidLoad();
    const auto& cells = profile->viewModel().cellModels;
    // Both lists are filled as the user and their topics load, and the rest of the test depends on
    // both.
    ASSERT_TRUE(waitUntil([&] { return !cells->textInputCells.isEmpty() && !cells->topicNotificationsCells.isEmpty(); }));
    const auto saveEnabled = [&] {
        const auto item = screen->navigationItem().rightBarButtonItem();
        return item && !item->isHidden() && item->isEnabled();
    };

    // A nickname another user has comes back as a 409 and marks the row.
    profile->updateTextInputModel({ ProfileTextInputCellType::name, QStringLiteral("anna"), TextInputViewState::input() });
    ASSERT_TRUE(waitUntil(saveEnabled));
    profile->saveProfileButtonTapped();
    ASSERT_TRUE(waitUntil([&] {
        // The first text-input cell is the name cell, and it shows the already-taken error.
        return cells->textInputCells.first().inputState == TextInputViewState::error(ValidationError::alreadyTaken);
    }));

    // A free nickname with a new avatar.
    profile->updateTextInputModel({ ProfileTextInputCellType::name, QStringLiteral("night_owl"), TextInputViewState::input() });
    profile->photoPicked(photo());
    const auto uploaded = [&] {
        const auto& avatar = profile->viewModel().avatarModel.value();
        return avatar && avatar->localAvatarModel && avatar->localAvatarModel->id;
    };
    ASSERT_TRUE(waitUntil([&] { return uploaded() && saveEnabled(); })) << "the upload's id makes the save possible";
    profile->saveProfileButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return storedHolder()->uid == QStringLiteral("night_owl"); }));
    // The stored answer resets the row to the new name and takes the saved photo from the service.
    ASSERT_TRUE(waitUntil([&] { return !uploaded(); }));
    // The stored answer resets the name cell to the new name.
    EXPECT_EQ(cells->textInputCells.first().text, QStringLiteral("night_owl"));
    EXPECT_TRUE(storedHolder()->avatar.has_value());
    // The avatar now points at the URL the service stored, not at the local upload.
    EXPECT_EQ(profile->viewModel().avatarModel.value()->imageUrl, storedHolder()->avatar);
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { QStringLiteral("night_owl") });

    // With the session lost, muting restores it under the new nickname and goes through.
    loseSession();
    // true here means muted.
    profile->notificationSwitchDidChnaged(topic.id, /*isMuted=*/true);
    // Either outcome ends the wait: a mute or a counted logout. The checks that follow tell which
    // one happened.
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted || closes > 0; }));
    EXPECT_TRUE(storedTopic(topic.id)->muted);
    EXPECT_EQ(closes, 0) << "the restore was refused";
    EXPECT_TRUE(tokens.load(Token::refresh)) << "the session was restored";
}

} // namespace
