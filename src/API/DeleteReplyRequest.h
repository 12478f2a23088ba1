#pragma once

#include <QJsonObject>

namespace vimble {

/// Deleting reply `replyId` under message `messageId` of topic `chatId`.
struct DeleteReplyRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    qint64 replyId = 0;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("chatId"), chatId },
                 { QStringLiteral("messageId"), messageId },
                 { QStringLiteral("replyId"), replyId } };
    }
};

} // namespace vimble
