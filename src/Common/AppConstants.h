#pragma once

#include <QString>
#include <QTimeZone>
#include <QUrl>

namespace vimble {

class Bundle;

/// Process-wide values the host application never supplies. Each is made on its first read and
/// never changes afterwards.
struct AppConstants {
    AppConstants() = delete;

    struct ApiConstants {
        ApiConstants() = delete;
        /// The service's base URL: https, the configured host and port, no path.
        static QUrl apiUrl();
    };

    /// This run's device identifier: a random version-4 UUID, upper case, 36 characters.
    static QString deviceId();
    /// The device's time zone as it was at the first read.
    static QTimeZone timeZone();
    /// The platform name sent when registering.
    static QString operationSystem();
    /// The host application's version text, "<short version> (<build number>)".
    static QString appVersion();
    /// The identifier of the library's own resource bundle.
    static QString bundleIdentifier();

    /// The version text of `bundle`; a missing part leaves its place empty.
    static QString versionText(const Bundle& bundle);
};

} // namespace vimble
