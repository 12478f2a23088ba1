/*
 * Holds a topic-list changes query whose four members are all optional; `toJson` starts from an
 * empty object and passes limit, time, joined and authors to requestBody::insert in that order.
 */
#pragma once

#include "API/RequestBodyJson.h"

namespace vimble {

/// The changes of a topic list since `time`.
struct GetUpdateTopicsRequest {
    std::optional<qint64> limit;
    std::optional<QDateTime> time;
    std::optional<bool> joined;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        QJsonObject json;
        requestBody::insert(json, QStringLiteral("limit"), limit);
        requestBody::insert(json, QStringLiteral("time"), time);
        requestBody::insert(json, QStringLiteral("joined"), joined);
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
