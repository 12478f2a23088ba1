/*
 * Checks the library's fixed values: the device identifier, the service address, the time zone,
 * the platform text, the resource bundle and the version text built from bundle information. Two
 * tests rerun this same test binary as a child process. The child runs a single disabled test, and
 * the parent reads a tagged line from its standard output to compare values across processes.
 */
#include "Common/AppConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/BundleRegistry.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <ctime>
#include <iostream>

using namespace vimble;

TEST(AppConstants, DeviceIdIsAnUpperCaseVersionFourUuidStableWithinTheProcess)
{
    const QString id = AppConstants::deviceId();
    // The identifier is uppercase hex in 8-4-4-4-12 groups, with the version nibble 4 and a
    // variant nibble of 8, 9, A or B.
    static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(id.size(), 36);
    // A second read in the same process returns the identical text.
    EXPECT_EQ(AppConstants::deviceId(), id);
}

// Run in a child process by the next test.
TEST(AppConstants, DISABLED_PrintDeviceId)
{
    std::cout << "DEVICE-ID:" << AppConstants::deviceId().toStdString() << std::endl;
}

TEST(AppConstants, AnotherProcessGetsAnotherDeviceId)
{
    QProcess child;
    // The filter picks only the disabled printer test, and --gtest_also_run_disabled_tests is
    // needed because a filter alone does not run DISABLED_ tests.
    child.start(QCoreApplication::applicationFilePath(),
                { "--gtest_also_run_disabled_tests", "--gtest_filter=AppConstants.DISABLED_PrintDeviceId" });
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const auto match = QRegularExpression("DEVICE-ID:([0-9A-F-]{36})").match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    // A different identifier in the child shows the value is made once per process and not carried
    // over between runs.
    EXPECT_NE(match.captured(1), AppConstants::deviceId());
}

TEST(AppConstants, ApiUrlIsHttpsOnTheServicePortWithoutAPath)
{
    const QUrl url = AppConstants::ApiConstants::apiUrl();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), VIMBLE_TEST_SERVICE_HOST);
    EXPECT_EQ(url.port(), VIMBLE_TEST_SERVICE_PORT);
    EXPECT_TRUE(url.path().isEmpty());
    // Because the base has an empty path, resolving a relative path gives /v1/chats on the same
    // host.
    const QUrl chats = url.resolved(QUrl("v1/chats"));
    EXPECT_EQ(chats.path(), "/v1/chats");
    EXPECT_EQ(chats.host(), url.host());
}

TEST(AppConstants, TimeZoneIsASnapshotOfTheFirstRead)
{
    const QByteArray previous = qgetenv("TZ");
    const QTimeZone first = AppConstants::timeZone();
    // Switches to whichever of the two zones differs from the first read, so the change is real
    // whatever zone the machine uses; tzset makes the C library reread TZ.
    qputenv("TZ", first.id() == "America/Lima" ? "Asia/Tokyo" : "America/Lima");
    tzset();
    EXPECT_EQ(AppConstants::timeZone(), first);
    // Puts the caller's TZ back, unsetting it if it was empty before, so later tests see the
    // original zone.
    if (previous.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

TEST(AppConstants, FixedTextsAndVersionText)
{
    EXPECT_EQ(AppConstants::operationSystem(), "ios");
    // The library finds its own resources by this identifier.
    const auto bundle = BundleRegistry::shared().bundle(AppConstants::bundleIdentifier());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->path(), QStringLiteral(":/vimble"));

    const std::vector<std::pair<QJsonObject, QString>> cases {
        { { { "CFBundleShortVersionString", "1.4" }, { "CFBundleVersion", "27" } }, "1.4 (27)" },
        { { { "CFBundleShortVersionString", "1.4" } }, "1.4 ()" },
        { {}, " ()" },
        { { { "CFBundleShortVersionString", 1.4 }, { "CFBundleVersion", "27" } }, " (27)" },
    };
    // A missing entry, or one whose value is not text (such as the number 1.4), contributes an
    // empty part while the space and parentheses stay.
    for (const auto& [info, expected] : cases)
        EXPECT_EQ(AppConstants::versionText(*Bundle::withInfo(info)), expected);
}
