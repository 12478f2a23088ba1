#pragma once

#include <QJsonObject>

namespace vimble {

/// Deleting message `messageId` of topic `chatId`.
struct DeleteMessageRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("chatId"), chatId }, { QStringLiteral("messageId"), messageId } };
    }
};

} // namespace vimble
