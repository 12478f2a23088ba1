#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// A page of a topic list: the all-topics list, or with `joined` the subscribed one.
struct GetTopicsRequest {
    std::optional<qint64> limit;
    /// How many topics the list already holds.
    std::optional<qint64> offset;
    /// The list's stored fetch time.
    std::optional<QDateTime> time;
    std::optional<bool> joined;
    /// Asks for the topics' authors too.
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json;
        requestBody::insert(json, QStringLiteral("limit"), limit);
        requestBody::insert(json, QStringLiteral("offset"), offset);
        requestBody::insert(json, QStringLiteral("time"), time);
        requestBody::insert(json, QStringLiteral("joined"), joined);
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
