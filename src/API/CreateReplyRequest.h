/*
 * Carries a new reply's topic id, parent message id, type and text, converting the type to its
 * request string once, and renders all four as one JSON object.
 */
#pragma once

#include "Persistance/Models/MessageType.h"

#include <QJsonObject>

namespace vimble {

/// A new reply to message `messageId` of topic `chatId`.
struct CreateReplyRequest {
    CreateReplyRequest(qint64 chatId, qint64 messageId, MessageType type, QString content)
        : chatId(chatId)
        , messageId(messageId)
        , type(requestString(type))
        , content(std::move(content))
    {
    }

    qint64 chatId = 0;
    qint64 messageId = 0;
    // Holds the converted string, not the MessageType, so `toJson` writes it as is.
    QString type;
    QString content;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("chatId"), chatId },
                 { QStringLiteral("messageId"), messageId },
                 { QStringLiteral("type"), type },
                 { QStringLiteral("content"), content } };
    }
};

} // namespace vimble
