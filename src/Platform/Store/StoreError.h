#pragma once

#include <QString>

class QSqlError;

namespace vimble {

/// A failed store operation. The description comes from the database and never carries bound values.
struct StoreError {
    QString description;

    /// The database's own words for a failure, or a generic text when it gives none.
    static StoreError from(const QSqlError& error);

    bool operator==(const StoreError&) const = default;
};

} // namespace vimble
