/*
 * Holds a filtered page query for one topic, keeping the filter as its raw string; `toJson` always
 * writes id, filter, limit and offset, and passes time and authors to requestBody::insert.
 */
#pragma once

#include "API/RequestBodyJson.h"
#include "Persistance/Models/RequestMessageFilterType.h"

namespace vimble {

/// A page of topic `id`'s messages under a filter, `offset` messages into the filtered list.
struct GetFilteredMessagesRequest {
    // The filter is converted with rawValue once, here; time and authors default to empty, so
    // callers may leave them out.
    GetFilteredMessagesRequest(qint64 id, RequestMessageFilterType filter, qint64 limit, qint64 offset,
                               std::optional<QDateTime> time = std::nullopt, std::optional<bool> authors = std::nullopt)
        : id(id)
        , filter(rawValue(filter))
        , limit(limit)
        , offset(offset)
        , time(std::move(time))
        , authors(authors)
    {
    }

    qint64 id = 0;
    QString filter;
    qint64 limit = 0;
    qint64 offset = 0;
    std::optional<QDateTime> time;
    std::optional<bool> authors;

    QJsonObject toJson() const
    {
        // The four required members go in first; the optional ones are added after, through
        // requestBody::insert.
        QJsonObject json { { QStringLiteral("id"), id },
                           { QStringLiteral("filter"), filter },
                           { QStringLiteral("limit"), limit },
                           { QStringLiteral("offset"), offset } };
        requestBody::insert(json, QStringLiteral("time"), time);
        requestBody::insert(json, QStringLiteral("authors"), authors);
        return json;
    }
};

} // namespace vimble
