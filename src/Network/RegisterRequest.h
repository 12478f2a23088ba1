#pragma once

#include <QJsonObject>
#include <QString>

namespace vimble {

/// Body of the anonymous device registration.
struct RegisterRequest {
    QString deviceId;
    QString platform;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("deviceId"), deviceId }, { QStringLiteral("platform"), platform } };
    }
};

} // namespace vimble
