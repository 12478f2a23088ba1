/*
 * Builds the column and value pairs for writes, encoding each kind the way the schema's tables
 * store it: booleans as 0 or 1, dates as milliseconds since the epoch, and absent values as a null
 * QVariant.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace vimble {

/// One column to write. Absent texts and dates are written as NULL.
struct StoreValue {
    QString column;
    QVariant value;

    static StoreValue integer(QString column, qint64 value) { return { std::move(column), QVariant(value) }; }
    static StoreValue boolean(QString column, bool value) { return { std::move(column), QVariant(qint64(value ? 1 : 0)) }; }
    static StoreValue text(QString column, const std::optional<QString>& value)
    {
        return { std::move(column), value ? QVariant(*value) : QVariant() };
    }
    static StoreValue date(QString column, const std::optional<QDateTime>& value)
    {
        // An invalid date is written as NULL, just like an absent one.
        return { std::move(column), value && value->isValid() ? QVariant(value->toMSecsSinceEpoch()) : QVariant() };
    }
    static StoreValue link(QString column, std::optional<qint64> targetId)
    {
        return { std::move(column), targetId ? QVariant(*targetId) : QVariant() };
    }
};

} // namespace vimble
