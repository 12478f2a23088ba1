#pragma once

#include <QJsonObject>
#include <QString>

namespace vimble {

/// Body of an access-token refresh.
struct RefreshTokenRequest {
    QString refreshToken;

    QJsonObject toJson() const { return { { QStringLiteral("refreshToken"), refreshToken } }; }
};

} // namespace vimble
