#include "API/TopicsAPIService.h"
#include "Common/AppConstants.h"
#include "Network/AuthAPIService.h"
#include "Network/SessionRenewal.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/StoreContext.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Profile/FakeProfileView.h"
#include "Presentation/Profile/ProfileComposer.h"
#include "Presentation/TopicSettings/FakeSettingsView.h"
#include "Presentation/TopicSettings/TopicSettingsComposer.h"
#include "devservice/DevService.h"

#include "support/FakeScreenServices.h"
#include "support/NetworkTestSupport.h"
#include "support/TestCertificates.h"

#include <QBuffer>
#include <QImage>

using namespace vimble;
using namespace vimble::test;

namespace {

constexpr qint64 kSessionSeconds = 60;
const QString kSettingsDeviceId = QStringLiteral("9B2C1E77-0A44-4F6B-9C1D-2A7E5F3B8D10");

/// The settings and profile cores as their composers build them, over an in-process service:
/// one registered device, keychain and defaults in memory, the store in memory, the main loop.
class SettingsAndProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestCertificates::trustTestAuthority();
        devservice::DevServiceOptions options;
        options.certificatePath = TestCertificates::serverCertificatePath();
        options.keyPath = TestCertificates::serverKeyPath();
        options.tokenLifetimeSeconds = kSessionSeconds;
        options.seed = true;
        options.clock = [this] { return now_.load(); };
        service_ = std::make_unique<devservice::DevService>(options);
        QString error;
        ASSERT_TRUE(service_->start(&error)) << error.toStdString();

        manager_ = std::make_unique<NetworkManager>(tokens, status, requests,
                                                    NetworkManager::Configuration { .baseUrl = service_->baseUrl() });
        auth_ = std::make_shared<AuthAPIService>(std::make_shared<UsersProvider>(), storage,
                                                 AuthAPIService::Environment { .networkManager = manager_.get(),
                                                                               .tokens = &tokens,
                                                                               .identity = &identity,
                                                                               .accountHolder = &cache,
                                                                               .closeLibrary = [this] { ++closes; } });
        identity.save(UserDeviceModel { kSettingsDeviceId }, UserDeviceData::deviceId);
        auth_->register_(RegisterRequest { kSettingsDeviceId, AppConstants::operationSystem() },
                         [this](const APIAccountHolder& value) { holder = value; });
        ASSERT_TRUE(waitUntil([&] { return holder.has_value(); })) << "registration failed";
    }

    void TearDown() override
    {
        profile.reset();
        settings.reset();
        auth_.reset();
        manager_.reset();
        service_.reset();
        storage.moc()->performAndWait([](StoreContext&) { });
    }

    FailureHandlerFactory failureHandlers() { return FailureHandlerFactory { auth_, &tokens, &identity, &renewal }; }

    /// Loses both tokens' worth of session: the next call is refused and the session restored.
    void loseSession()
    {
        if (const auto refresh = tokens.load(Token::refresh))
            tokens.remove(*refresh, Token::refresh);
        now_ += kSessionSeconds * 1000 + 1;
    }

    /// A topic the account holder creates and holds, stored as the topics list would store it.
    APITopic createHeldTopic()
    {
        TopicsAPIService topics(*manager_);
        std::optional<APITopic> created;
        topics.createTopic({ .title = "Night trains", .description = "Sleepers" }, nullptr,
                           [&](const APITopic& topic) { created = topic; });
        EXPECT_TRUE(waitUntil([&] { return created.has_value(); })) << "no topic";
        const APITopic topic = created.value_or(APITopic {});
        TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
        return topic;
    }

    std::optional<Topic> storedTopic(qint64 id)
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        return TopicsProvider().get(storage, Topic::Predicate::id(id), {});
    }
    std::optional<User> storedHolder()
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        return UsersProvider().get(storage, User::Predicate::id(holder->user.id), {});
    }

    /// What the pickers would hand over, and how the resizer would encode it.
    static std::shared_ptr<const QImage> photo()
    {
        auto image = std::make_shared<QImage>(32, 32, QImage::Format_RGB32);
        image->fill(Qt::darkCyan);
        return image;
    }
    static void encodeJpeg(const std::shared_ptr<const QImage>& image, std::function<void(const QByteArray&)> done)
    {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image->save(&buffer, "JPEG");
        done(data);
    }

    std::atomic<qint64> now_ = 1'700'000'000'000;
    std::unique_ptr<devservice::DevService> service_;
    KeychainAccess access { std::make_unique<InMemoryKeychainBackend>() };
    KeyChain keyChain { access };
    TokenStorage tokens { keyChain };
    UserDeviceStorage identity { keyChain };
    FakeNetwork network;
    NetworkStatus status { network.factory() };
    NetworkRequestsStorage requests;
    CoreDataManager store { QString() };
    CoreDataService storage { store.backgroundContext() };
    UserDefaults defaults;
    AppCache cache { defaults };
    SessionRenewal renewal;
    std::unique_ptr<NetworkManager> manager_;
    std::shared_ptr<AuthAPIService> auth_;
    std::optional<APIAccountHolder> holder;
    int closes = 0;

    std::shared_ptr<RecordingContainer> container = std::make_shared<RecordingContainer>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<FakeSettingsView> settingsView = std::make_shared<FakeSettingsView>();
    std::shared_ptr<FakeProfileView> profileView = std::make_shared<FakeProfileView>();
    std::shared_ptr<TopicSettingsCore> settings;
    std::shared_ptr<ProfileCore> profile;
};

TEST_F(SettingsAndProfileTest, TheHolderEditsATopicThenMutesAndLeavesIt)
{
    cache.setSubscribedTopicsOffset(5);
    const APITopic topic = createHeldTopic();
    ASSERT_TRUE(topic.joined);

    TopicSettingsComposer::Environment environment;
    environment.storage = &storage;
    environment.appCache = &cache;
    environment.networkManager = manager_.get();
    environment.photoResizer = encodeJpeg;
    environment.core.failureHandlers = failureHandlers();
    settings = TopicSettingsComposer::composeCore({ container, topic.id }, environment);
    settings->setView(settingsView);
    settings->viewDidLoad();
    const auto& row = settings->viewModel().sectionsCellModels.topicEditCell;
    ASSERT_TRUE(waitUntil([&] { return row->isTopicHolder; }));

    // Title and photo, saved together once the photo's upload has its id.
    settings->photoPicked(photo());
    ASSERT_TRUE(waitUntil([&] { return row->avatarModel.localAvatarModel && row->avatarModel.localAvatarModel->id; }));
    settings->topicNameChanged(QStringLiteral("Sleeper trains"));
    ASSERT_TRUE(waitUntil([&] { return settings->viewModel().isValidEditModel.value(); }));
    settings->updateTopicTapped();
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->title == QStringLiteral("Sleeper trains"); }));
    EXPECT_TRUE(storedTopic(topic.id)->avatarUrl.has_value());
    ASSERT_TRUE(waitUntil([&] { return !settings->viewModel().isEditMode.value(); }));

    settings->settingsSwitchDidChanged(TopicSettingsCellType::notifications, /*isEnabled=*/false);
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted; }));

    settings->subscribeTopicButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return !storedTopic(topic.id)->joined; }));
    EXPECT_EQ(settings->viewModel().subscribedState.value(), TopicSubscribedState::unsubscribed);
    EXPECT_EQ(cache.subscribedTopicsOffset(), 4);
    EXPECT_EQ(closes, 0);
}

TEST_F(SettingsAndProfileTest, TheNicknameChangesAndTheSessionSurvivesALaterRestore)
{
    const APITopic topic = createHeldTopic();
    ProfileComposer::Environment environment;
    environment.storage = &storage;
    environment.networkManager = manager_.get();
    environment.photoResizer = encodeJpeg;
    environment.identity = &identity;
    environment.accountHolder = &cache;
    environment.core.failureHandlers = failureHandlers();
    profile = ProfileComposer::composeCore({ container, holder->user.id }, environment);
    profile->setView(profileView);
    profile->setScreen(screen);
    profile->viewDidLoad();
    const auto& cells = profile->viewModel().cellModels;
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
    EXPECT_EQ(cells->textInputCells.first().text, QStringLiteral("night_owl"));
    EXPECT_TRUE(storedHolder()->avatar.has_value());
    EXPECT_EQ(profile->viewModel().avatarModel.value()->imageUrl, storedHolder()->avatar);
    EXPECT_EQ(identity.load(UserDeviceData::uid), UserDeviceModel { QStringLiteral("night_owl") });

    // With the session lost, muting restores it under the new nickname and goes through.
    loseSession();
    profile->notificationSwitchDidChnaged(topic.id, /*isMuted=*/true);
    ASSERT_TRUE(waitUntil([&] { return storedTopic(topic.id)->muted || closes > 0; }));
    EXPECT_TRUE(storedTopic(topic.id)->muted);
    EXPECT_EQ(closes, 0) << "the restore was refused";
    EXPECT_TRUE(tokens.load(Token::refresh)) << "the session was restored";
}

} // namespace
