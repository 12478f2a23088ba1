/*
 * Carries the topic to join and an optional admin flag; id always goes into the JSON, admin
 * through requestBody::insert.
 */
#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// Joining topic `id`.
struct JoinTopicRequest {
    qint64 id = 0;
    std::optional<bool> admin;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("id"), id } };
        requestBody::insert(json, QStringLiteral("admin"), admin);
        return json;
    }
};

} // namespace vimble
