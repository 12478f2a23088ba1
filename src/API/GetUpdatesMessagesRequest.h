#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// What changed since `time` among topic `id`'s messages `startId` to `endId`.
struct GetUpdatesMessagesRequest {
    qint64 id = 0;
    QDateTime time;
    qint64 startId = 0;
    qint64 endId = 0;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("id"), id },
                           { QStringLiteral("time"), requestBody::date(time) },
                           { QStringLiteral("startId"), startId },
                           { QStringLiteral("endId"), endId } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
