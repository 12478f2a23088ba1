#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// The page of replies before or after reply `replyId`, under message `messageId` of topic `chatId`.
struct GetRepliesBeforeAfterReplyRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    qint64 replyId = 0;
    qint64 limit = 0;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("chatId"), chatId },
                           { QStringLiteral("messageId"), messageId },
                           { QStringLiteral("replyId"), replyId },
                           { QStringLiteral("limit"), limit } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
