#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <optional>
#include <vector>

namespace vimble {

/// The values of one fetched row in schema order (`id`, attributes, links), followed by the
/// columns of each expanded link's row.
class StoreRow {
public:
    StoreRow() = default;
    explicit StoreRow(std::vector<QVariant> values)
        : values_(std::move(values))
    {
    }

    qint64 integer(int column) const { return values_.at(column).toLongLong(); }
    bool boolean(int column) const { return values_.at(column).toLongLong() != 0; }
    std::optional<qint64> optionalInteger(int column) const
    {
        const QVariant& value = values_.at(column);
        if (value.isNull())
            return std::nullopt;
        return value.toLongLong();
    }
    std::optional<QString> text(int column) const
    {
        const QVariant& value = values_.at(column);
        if (value.isNull())
            return std::nullopt;
        return value.toString();
    }
    std::optional<QDateTime> date(int column) const
    {
        const QVariant& value = values_.at(column);
        if (value.isNull())
            return std::nullopt;
        // The zone is looked up by name each time it is asked for; a list reads hundreds of dates.
        static const QTimeZone utc = QTimeZone::utc();
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), utc);
    }
    bool isNull(int column) const { return values_.at(column).isNull(); }
    int size() const { return int(values_.size()); }

private:
    std::vector<QVariant> values_;
};

} // namespace vimble

namespace vimble {

/// Reads a row's columns one after another, in the order the schema declares them.
class StoreRowReader {
public:
    explicit StoreRowReader(const StoreRow& row, int start = 0)
        : row_(row)
        , next_(start)
    {
    }

    qint64 integer() { return row_.integer(next_++); }
    bool boolean() { return row_.boolean(next_++); }
    std::optional<qint64> optionalInteger() { return row_.optionalInteger(next_++); }
    std::optional<QString> text() { return row_.text(next_++); }
    std::optional<QDateTime> date() { return row_.date(next_++); }
    /// Whether the next column is NULL, without moving on.
    bool nextIsNull() const { return row_.isNull(next_); }
    void skip(int count) { next_ += count; }
    int position() const { return next_; }

private:
    const StoreRow& row_;
    int next_;
};

} // namespace vimble
