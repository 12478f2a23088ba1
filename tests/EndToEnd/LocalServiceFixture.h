#pragma once

#include "API/FilesAPIService.h"
#include "API/MessagesAPIService.h"
#include "API/RepliesAPIService.h"
#include "API/ReportsAPIService.h"
#include "API/TopicsAPIService.h"
#include "API/UsersAPIService.h"
#include "EndToEnd/DeviceServices.h"
#include "Network/AuthAPIService.h"
#include "Persistance/Models/APIAccountHolder.h"
#include "Persistance/Core/User.h"
#include "Persistance/Models/UsersProvider.h"
#include "devservice/DevService.h"
#include "support/FakeScreen.h"
#include "support/NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vimble::test {

/// The local service in this process, seeded, on a free port, and a device of its own that talks
/// to it through the library's services. The service's clock is the test's to move unless a test
/// asks for the real one.
class LocalServiceFixture : public ::testing::Test, protected DeviceServices {
protected:
    using Handler = std::shared_ptr<APIFailureHandable>;

    static constexpr qint64 kTokenLifetimeSeconds = 60;
    static inline const QString kDeviceId = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

    void SetUp() override;
    void TearDown() override;

    /// The service's clock; empty for the system's.
    virtual std::function<qint64()> serviceClock();

    /// A failure handler of its own per call, as each screen passes one; failures shown land in
    /// `shown`.
    Handler failureHandler();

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

    /// Registers this device anonymously; the account holder.
    APIAccountHolder registerDevice();

    /// The answered requests matching `prefix` ("POST /v1/auth/refresh"), with their status.
    QStringList logged(const QString& prefix);

    void expireAccessToken() { now_ += kTokenLifetimeSeconds * 1000 + 1; }

    /// The stored user, once every queued write is done.
    std::optional<User> storedUser(qint64 id);

    std::atomic<qint64> now_ = 1'700'000'000'000;
    std::mutex logMutex_;
    QStringList log_;
    std::unique_ptr<devservice::DevService> service_;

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
