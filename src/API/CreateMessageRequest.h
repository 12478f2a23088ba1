/*
 * Carries a new message's topic id, type and text, and renders all three as one JSON object.
 */
#pragma once

#include "Persistance/Models/MessageType.h"

#include <QJsonObject>

namespace vimble {

/// A new message in topic `id`.
struct CreateMessageRequest {
    CreateMessageRequest(qint64 id, MessageType type, QString content)
        : id(id)
        , type(requestString(type))
        , content(std::move(content))
    {
    }

    qint64 id = 0;
    // Already the request string made by `requestString`, so `toJson` writes it unchanged.
    QString type;
    QString content;

    QJsonObject toJson() const
    {
        return { { QStringLiteral("id"), id },
                 { QStringLiteral("type"), type },
                 { QStringLiteral("content"), content } };
    }
};

} // namespace vimble
