/*
 * Builds the process-wide constants, most of them cached in function-local statics on their first
 * call. The API URL comes from the build's host and port settings and stops the process when it
 * does not parse. The version text joins the main bundle's short version and build number.
 */
#include "Common/AppConstants.h"

#include "Common/FoundationExtensions.h"
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Foundation/Clock.h"
#include "VimbleConfig.h"

#include <QUuid>

namespace vimble {

QUrl AppConstants::ApiConstants::apiUrl()
{
    // The lambda runs once, and C++ makes this static's initialisation thread-safe.
    static const QUrl url = [] {
        QUrl parsed(QStringLiteral("https://%1:%2").arg(QStringLiteral(VIMBLE_SERVICE_HOST)).arg(VIMBLE_SERVICE_PORT),
                    QUrl::StrictMode);
        // A host that does not parse is a fault of the build, not of the run.
        Q_ASSERT_X(parsed.isValid() && !parsed.host().isEmpty(), "AppConstants", "VIMBLE_SERVICE_HOST is not a host");
        // qFatal also stops release builds, where Q_ASSERT_X compiles to nothing.
        if (!parsed.isValid() || parsed.host().isEmpty())
            qFatal("The service host setting is not a valid host");
        return parsed;
    }();
    return url;
}

QString AppConstants::deviceId()
{
    // A new UUID per process, so the value differs between runs.
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return id;
}

QTimeZone AppConstants::timeZone()
{
    // Captured once: a later change of the device's zone is not seen here.
    static const QTimeZone zone = Clock::system().timeZone();
    return zone;
}

QString AppConstants::operationSystem()
{
    return QStringLiteral("ios");
}

QString AppConstants::appVersion()
{
    static const QString version = versionText(*BundleRegistry::shared().mainBundle());
    return version;
}

QString AppConstants::versionText(const Bundle& bundle)
{
    // Version "2.1" with build "37" gives "2.1 (37)"; with no build entry it gives "2.1 ()".
    return stringValue(versionNumber(bundle)) + QStringLiteral(" (") + stringValue(buildNumber(bundle))
        + QStringLiteral(")");
}

QString AppConstants::bundleIdentifier()
{
    return QStringLiteral(VIMBLE_BUNDLE_ID);
}

} // namespace vimble
