#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace vimble {

/// One comparison of a fetch. The column is a fixed name of the schema; the value is always bound.
struct StoreCondition {
    enum class Kind { equals, isTrue, isFalse, isIn };

    Kind kind = Kind::equals;
    QString column;
    qint64 value = 0;
    std::vector<qint64> values;

    static StoreCondition equals(QString column, qint64 value) { return { Kind::equals, std::move(column), value, {} }; }
    static StoreCondition isTrue(QString column) { return { Kind::isTrue, std::move(column), 0, {} }; }
    static StoreCondition isFalse(QString column) { return { Kind::isFalse, std::move(column), 0, {} }; }
    /// The column holds one of `values`; none matches nothing.
    static StoreCondition isIn(QString column, std::vector<qint64> values)
    {
        return { Kind::isIn, std::move(column), 0, std::move(values) };
    }

    bool operator==(const StoreCondition&) const = default;
};

struct StoreSortKey {
    QString column;
    bool ascending = true;

    bool operator==(const StoreSortKey&) const = default;
};

/// A query of one entity: every condition must hold (none: every row). Rows come in the order of
/// the sort keys, ties broken by id. A limit of 0 or less means no limit.
struct StoreFetch {
    QString entity;
    std::vector<StoreCondition> conditions;
    std::vector<StoreSortKey> sortKeys;
    qint64 limit = 0;
    qint64 offset = 0;

    bool operator==(const StoreFetch&) const = default;
};

} // namespace vimble
