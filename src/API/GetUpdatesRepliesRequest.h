#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// What changed since `time` among replies `startId` to `endId` under message `messageId` of topic
/// `chatId`.
struct GetUpdatesRepliesRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    QDateTime time;
    qint64 startId = 0;
    qint64 endId = 0;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("chatId"), chatId },
                           { QStringLiteral("messageId"), messageId },
                           { QStringLiteral("time"), requestBody::date(time) },
                           { QStringLiteral("startId"), startId },
                           { QStringLiteral("endId"), endId } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
