#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// A new topic; `avatarId` names an uploaded photo.
struct CreateTopicRequest {
    QString title;
    std::optional<QString> description;
    std::optional<qint64> avatarId;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("title"), title } };
        requestBody::insert(json, QStringLiteral("description"), description);
        requestBody::insert(json, QStringLiteral("avatarId"), avatarId);
        return json;
    }
};

} // namespace vimble
