#pragma once

#include "ServiceClient.h"
#include "devservice/DevService.h"
#include "devservice/ServiceControl.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <atomic>
#include <memory>

namespace vimble::test {

/// A fresh in-memory service over TLS per test, on a free port, with a clock the test moves.
class ServiceFixture : public ::testing::Test {
protected:
    static constexpr qint64 kTokenLifetimeSeconds = 60;

    void SetUp() override
    {
        TestCertificates::trustTestAuthority();
        devservice::DevServiceOptions options;
        options.certificatePath = TestCertificates::serverCertificatePath();
        options.keyPath = TestCertificates::serverKeyPath();
        options.tokenLifetimeSeconds = kTokenLifetimeSeconds;
        options.clock = [this] { return now_.load(); };
        service_ = std::make_unique<devservice::DevService>(options);
        QString error;
        ASSERT_TRUE(service_->start(&error)) << error.toStdString();
    }

    void TearDown() override { service_.reset(); }

    qint64 now() const { return now_.load(); }
    void advance(qint64 milliseconds) { now_ += milliseconds; }

    /// A client with a freshly registered device, signed in.
    std::unique_ptr<ServiceClient> signedInClient(const QString& deviceId = QStringLiteral("device"))
    {
        auto client = std::make_unique<ServiceClient>(service_->baseUrl());
        client->registerDevice(deviceId);
        return client;
    }

    QUrl baseUrl() const { return service_->baseUrl(); }
    devservice::ServiceControl& control() { return service_->control(); }

    /// The ids of a JSON array of records, in order.
    static std::vector<qint64> ids(const QJsonArray& records, const char* key = "id")
    {
        std::vector<qint64> result;
        for (const auto& record : records)
            result.push_back(record.toObject().value(QLatin1String(key)).toInteger());
        return result;
    }

private:
    std::atomic<qint64> now_ = 1'700'000'000'000;
    std::unique_ptr<devservice::DevService> service_;
};

} // namespace vimble::test
