#pragma once

#include <QJsonObject>
#include <QString>

namespace vimble {

/// New text of message `messageId` in topic `chatId`.
struct UpdateMessageRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    QString content;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("chatId"), chatId },
                 { QStringLiteral("messageId"), messageId },
                 { QStringLiteral("content"), content } };
    }
};

} // namespace vimble
