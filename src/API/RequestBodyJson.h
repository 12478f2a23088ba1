#pragma once

#include "Platform/Foundation/JsonCoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vimble::requestBody {

// Request bodies write an optional member only when it is set, never as null, and dates as the
// service's milliseconds since 1970.

inline QJsonValue date(const QDateTime& value)
{
    return encodeDate(value, DateCodingStrategy::millisecondsSince1970);
}

inline void insert(QJsonObject& json, const QString& key, const std::optional<qint64>& value)
{
    if (value)
        json.insert(key, *value);
}

inline void insert(QJsonObject& json, const QString& key, const std::optional<bool>& value)
{
    if (value)
        json.insert(key, *value);
}

inline void insert(QJsonObject& json, const QString& key, const std::optional<QString>& value)
{
    if (value)
        json.insert(key, *value);
}

inline void insert(QJsonObject& json, const QString& key, const std::optional<QDateTime>& value)
{
    if (value)
        json.insert(key, date(*value));
}

} // namespace vimble::requestBody
