#pragma once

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
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Profile/ProfileComposer.h"
#include "Presentation/Profile/ProfileCore.h"
#include "Presentation/TopicSettings/TopicSettingsComposer.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"
#include "devservice/DevService.h"

#include "support/NetworkTestSupport.h"
#include "support/TestCertificates.h"

namespace vimble::test {

/// What the settings and profile screens run on in an end-to-end test: an in-process service,
/// one registered device, keychain and defaults in memory, the store in memory, the main loop.
class SettingsAndProfileEnvironment : public ::testing::Test {
public:
    static constexpr qint64 kSessionSeconds = 60;
    static inline const QString kSettingsDeviceId = QStringLiteral("9B2C1E77-0A44-4F6B-9C1D-2A7E5F3B8D10");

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

    /// A test's screens go first.
    void TearDown() override
    {
        auth_.reset();
        manager_.reset();
        service_.reset();
        storage.moc()->performAndWait([](StoreContext&) { });
    }

    /// What the composers build the screens on here.
    ComposerEnvironment composerEnvironment()
    {
        ComposerEnvironment environment;
        environment.storage = &storage;
        environment.appCache = &cache;
        environment.networkManager = manager_.get();
        environment.tokens = &tokens;
        environment.identity = &identity;
        environment.renewal = &renewal;
        environment.closeLibrary = [this] { ++closes; };
        return environment;
    }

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
};

} // namespace vimble::test
