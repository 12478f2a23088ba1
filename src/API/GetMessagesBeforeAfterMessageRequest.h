#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// The page of topic `id`'s messages before or after message `messageId`.
struct GetMessagesBeforeAfterMessageRequest {
    qint64 id = 0;
    qint64 messageId = 0;
    qint64 limit = 0;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("id"), id },
                           { QStringLiteral("messageId"), messageId },
                           { QStringLiteral("limit"), limit } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
