#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// The first or the last page of the replies to message `messageId` of topic `chatId`.
struct GetRepliesRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    qint64 limit = 0;
    /// Asks for the replies' authors too.
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("chatId"), chatId },
                           { QStringLiteral("messageId"), messageId },
                           { QStringLiteral("limit"), limit } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
