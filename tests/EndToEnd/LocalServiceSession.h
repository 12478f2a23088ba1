#pragma once

#include "API/FilesAPIService.h"
#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "API/UsersAPIService.h"
#include "Common/AppConstants.h"
#include "EndToEnd/DeviceServices.h"
#include "Network/AuthAPIService.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Core/User.h"
#include "Persistance/Models/APIAccountHolder.h"
#include "Persistance/Models/UsersProvider.h"
#include "devservice/DevService.h"
#include "devservice/ServiceControl.h"

#include "support/FakeScreen.h"
#include "support/NetworkTestSupport.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vimble::test {

struct LocalServiceOptions {
    /// Empty keeps the store in memory.
    QString storePath;
    /// Empty keeps the defaults in memory.
    QString defaultsPath;
    std::chrono::milliseconds requestTimeout = NetworkManager::Configuration {}.requestTimeout;
    qint64 tokenLifetimeSeconds = 60;
    bool seed = true;
};

/// The local service in this process, on a free port, and a device of its own that talks to it
/// through the library's services, one session service for every failure handler. The service's
/// clock is the test's to move unless `serviceClock` says otherwise.
class LocalServiceSession : public DeviceServices {
public:
    using Options = LocalServiceOptions;
    using Handler = std::shared_ptr<APIFailureHandable>;

    static inline const QString kDeviceId = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

    explicit LocalServiceSession(Options options = {})
        : DeviceServices(options.storePath, options.defaultsPath)
        , options_(std::move(options))
    {
    }

    virtual ~LocalServiceSession() { stop(); }

    LocalServiceSession(const LocalServiceSession&) = delete;
    LocalServiceSession& operator=(const LocalServiceSession&) = delete;

    /// Starts the service and builds the services over it; false with the reason in `error`.
    bool start(QString* error)
    {
        TestCertificates::trustTestAuthority();
        devservice::DevServiceOptions options;
        options.certificatePath = TestCertificates::serverCertificatePath();
        options.keyPath = TestCertificates::serverKeyPath();
        options.tokenLifetimeSeconds = options_.tokenLifetimeSeconds;
        options.seed = options_.seed;
        options.clock = serviceClock();
        options.log = [this](const QString& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        service_ = std::make_unique<devservice::DevService>(options);
        if (!service_->start(error))
            return false;
        connect(service_->baseUrl(), options_.requestTimeout);

        auth = std::make_shared<AuthAPIService>(users, storage,
                                                AuthAPIService::Environment { .networkManager = manager_.get(),
                                                                              .tokens = &tokens,
                                                                              .identity = &identity,
                                                                              .accountHolder = &cache,
                                                                              .closeLibrary = [this] { ++closes; } });
        topics = std::make_unique<TopicsAPIService>(*manager_);
        messages = std::make_unique<MessagesAPIService>(*manager_);
        replies = std::make_unique<RepliesAPIService>(*manager_);
        profiles = std::make_unique<UsersAPIService>(users, storage,
                                                     UsersAPIService::Environment { .networkManager = manager_.get(),
                                                                                    .identity = &identity,
                                                                                    .accountHolder = &cache });
        reports = std::make_unique<ReportsAPIService>(*manager_);
        files = std::make_unique<FilesAPIService>(*manager_);
        return true;
    }

    /// Answers still under way find no service; the service stops last.
    void stop()
    {
        files.reset();
        reports.reset();
        profiles.reset();
        replies.reset();
        messages.reset();
        topics.reset();
        auth.reset();
        manager_.reset();
        service_.reset();
    }

    devservice::ServiceControl& control() { return service_->control(); }

    void expireAccessToken() { now_ += options_.tokenLifetimeSeconds * 1000 + 1; }

    /// Failure handlers over this session, as the screens' cores make them.
    FailureHandlerFactory failureHandlers() { return environment().failureHandlers(auth); }

    /// A failure handler of its own per call, as each screen passes one; failures shown land in
    /// `shown`.
    Handler failureHandler()
    {
        auto action = std::make_shared<ViewAlertAction>(screen, [this](const NetworkError& error) {
            shown.push_back(error.kind());
        });
        return failureHandlers().make(screen, action);
    }

    /// Makes one call and waits for its answer; none when it failed or never came.
    template <class Record>
    std::optional<Record> await(const std::function<void(Handler, std::function<void(const Record&)>)>& send)
    {
        // Shared, so that an answer after a timeout writes nowhere harmful.
        auto answer = std::make_shared<std::optional<Record>>();
        const std::size_t failures = shown.size();
        const int closed = closes;
        send(failureHandler(), [answer](const Record& record) { *answer = record; });
        const bool settled
            = waitUntil([&] { return answer->has_value() || shown.size() > failures || closes > closed; });
        EXPECT_TRUE(settled) << "no answer in time";
        return *answer;
    }

    /// Registers this device anonymously, calling `completion` with the account holder.
    void registerDevice(Handler handler, std::function<void(const APIAccountHolder&)> completion)
    {
        // The entry object keeps the device id before it registers.
        identity.save(UserDeviceModel { kDeviceId }, UserDeviceData::deviceId);
        auth->register_(RegisterRequest { kDeviceId, AppConstants::operationSystem() }, std::move(handler),
                        std::move(completion), {});
    }

    /// Registers this device anonymously; the account holder.
    APIAccountHolder registerDevice()
    {
        auto holder = std::make_shared<std::optional<APIAccountHolder>>();
        registerDevice(failureHandler(), [holder](const APIAccountHolder& value) { *holder = value; });
        EXPECT_TRUE(waitUntil([&] { return holder->has_value(); })) << "registration failed";
        return holder->value_or(APIAccountHolder {});
    }

    /// The answered requests matching `prefix` ("POST /v1/auth/refresh"), with their status.
    QStringList logged(const QString& prefix)
    {
        std::lock_guard lock(logMutex_);
        QStringList lines;
        for (const QString& line : log_) {
            if (line.startsWith(prefix + QLatin1Char(' ')))
                lines.push_back(line.mid(prefix.size() + 1));
        }
        return lines;
    }

    /// How many requests the service has answered so far.
    qsizetype answeredRequests()
    {
        std::lock_guard lock(logMutex_);
        return log_.size();
    }

    /// The stored user, once every queued write is done.
    std::optional<User> storedUser(qint64 id)
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        return DataProvider<User>().get(storage, User::Predicate::id(id), {});
    }

protected:
    /// The service's clock; empty for the system's.
    virtual std::function<qint64()> serviceClock()
    {
        return [this] { return now_.load(); };
    }

private:
    Options options_;

protected:
    std::atomic<qint64> now_ = 1'700'000'000'000;
    std::mutex logMutex_;
    QStringList log_;
    std::unique_ptr<devservice::DevService> service_;

public:
    std::shared_ptr<UsersProvider> users = std::make_shared<UsersProvider>();
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    std::vector<NetworkError::Kind> shown;
    int closes = 0;

    std::shared_ptr<AuthAPIService> auth;
    std::unique_ptr<TopicsAPIService> topics;
    std::unique_ptr<MessagesAPIService> messages;
    std::unique_ptr<RepliesAPIService> replies;
    std::unique_ptr<UsersAPIService> profiles;
    std::unique_ptr<ReportsAPIService> reports;
    std::unique_ptr<FilesAPIService> files;
};

} // namespace vimble::test
