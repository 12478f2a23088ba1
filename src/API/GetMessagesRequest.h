#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// The first or the last page of topic `id`'s messages.
struct GetMessagesRequest {
    qint64 id = 0;
    qint64 limit = 0;
    /// Asks for the messages' authors too.
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json { { QStringLiteral("id"), id }, { QStringLiteral("limit"), limit } };
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
