#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// New title, description or photo of topic `id`; what is unset stays as it is.
struct UpdateTopicRequest {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<qint64> avatarId;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("id"), id } };
        requestBody::insert(json, QStringLiteral("title"), title);
        requestBody::insert(json, QStringLiteral("description"), description);
        requestBody::insert(json, QStringLiteral("avatarId"), avatarId);
        return json;
    }
};

} // namespace vimble
