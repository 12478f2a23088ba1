#pragma once

#include <QJsonObject>
#include <QString>

namespace vimble {

/// Body of a session restore from the stored identity.
struct RestoreRequest {
    QString uid;
    QString deviceId;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("uid"), uid }, { QStringLiteral("deviceId"), deviceId } };
    }
};

} // namespace vimble
