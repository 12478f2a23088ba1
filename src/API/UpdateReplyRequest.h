/*
 * Holds the ids and new text of a reply edit and builds its JSON body, converting the message type
 * to its request string once, at construction.
 */
#pragma once

#include "Persistance/Models/MessageType.h"

#include <QJsonObject>

namespace vimble {

/// New text of reply `replyId` under message `messageId` of topic `chatId`.
struct UpdateReplyRequest {
    // The only constructor, so every instance is given all five values; content is moved in.
    UpdateReplyRequest(qint64 chatId, qint64 messageId, qint64 replyId, MessageType type, QString content)
        : chatId(chatId)
        , messageId(messageId)
        , replyId(replyId)
        , type(requestString(type))
        , content(std::move(content))
    {
    }

    qint64 chatId = 0;
    qint64 messageId = 0;
    qint64 replyId = 0;
    // Holds the string form rather than the MessageType, so toJson writes it without converting
    // again.
    QString type;
    QString content;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("chatId"), chatId },
                 { QStringLiteral("messageId"), messageId },
                 { QStringLiteral("replyId"), replyId },
                 { QStringLiteral("type"), type },
                 { QStringLiteral("content"), content } };
    }
};

} // namespace vimble
