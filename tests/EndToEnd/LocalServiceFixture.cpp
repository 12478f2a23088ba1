/*
 * Starts a local development service with test certificates, seeded data, a log sink and a clock
 * the test controls, then builds every API service over one network manager pointed at it.
 * TearDown destroys those services before the manager and the service they use. Helpers register a
 * device and wait for the account, pick service log lines by prefix, and read a stored user back.
 * Log lines are appended and read under the same logMutex_.
 */
#include "EndToEnd/LocalServiceFixture.h"

#include "Common/AppConstants.h"
#include "Network/APIFailureHandler.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/DataProvider.h"
#include "support/TestCertificates.h"

namespace vimble::test {

void LocalServiceFixture::SetUp()
{
    TestCertificates::trustTestAuthority();
    devservice::DevServiceOptions options;
    options.certificatePath = TestCertificates::serverCertificatePath();
    options.keyPath = TestCertificates::serverKeyPath();
    options.tokenLifetimeSeconds = kTokenLifetimeSeconds;
    options.seed = true;
    // The service reads time through serviceClock, so a test moves service time, for example past
    // kTokenLifetimeSeconds, by storing into now_.
    options.clock = serviceClock();
    options.log = [this](const QString& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    service_ = std::make_unique<devservice::DevService>(options);
    QString error;
    // On failure ASSERT_TRUE leaves SetUp with the error text, and no API service is built.
    ASSERT_TRUE(service_->start(&error)) << error.toStdString();
    connect(service_->baseUrl());

    // Every service below is built on manager_, so it must be set by this point.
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
}

void LocalServiceFixture::TearDown()
{
    // Answers still under way must find no service.
    files.reset();
    reports.reset();
    profiles.reset();
    replies.reset();
    messages.reset();
    topics.reset();
    auth.reset();
    // The manager and the service go last, after every object that holds them.
    manager_.reset();
    service_.reset();
}

std::function<qint64()> LocalServiceFixture::serviceClock()
{
    // Reads now_ on each call, so later stores are seen, not the value at creation.
    return [this] { return now_.load(); };
}

LocalServiceFixture::Handler LocalServiceFixture::failureHandler()
{
    // The alert action records each error kind in shown instead of displaying it.
    auto action = std::make_shared<ViewAlertAction>(screen, [this](const NetworkError& error) {
        shown.push_back(error.kind());
    });
    return std::make_shared<APIFailureHandler>(screen, action, auth, tokens, identity, renewal);
}

APIAccountHolder LocalServiceFixture::registerDevice()
{
    // The entry object keeps the device id before it registers.
    identity.save(UserDeviceModel { kDeviceId }, UserDeviceData::deviceId);
    // Shared ownership keeps the result slot alive for the callback, which holds its own copy.
    auto holder = std::make_shared<std::optional<APIAccountHolder>>();
    auth->register_(RegisterRequest { kDeviceId, AppConstants::operationSystem() }, failureHandler(),
                    [holder](const APIAccountHolder& value) { *holder = value; }, {});
    EXPECT_TRUE(waitUntil([&] { return holder->has_value(); })) << "registration failed";
    // If registration never completes, the test is marked failed and an empty holder is returned.
    return holder->value_or(APIAccountHolder {});
}

QStringList LocalServiceFixture::logged(const QString& prefix)
{
    std::lock_guard lock(logMutex_);
    QStringList lines;
    for (const QString& line : log_) {
        // A line matches only as prefix plus a space: prefix "GET" takes "GET /topics" as
        // "/topics" but skips "GETX /a".
        if (line.startsWith(prefix + QLatin1Char(' ')))
            lines.push_back(line.mid(prefix.size() + 1));
    }
    return lines;
}

std::optional<User> LocalServiceFixture::storedUser(qint64 id)
{
    // Runs an empty block on moc() and waits for it before the read.
    storage.moc()->performAndWait([](StoreContext&) { });
    return DataProvider<User>().get(storage, User::Predicate::id(id), {});
}

} // namespace vimble::test
