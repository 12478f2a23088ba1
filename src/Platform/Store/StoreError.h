#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSqlError;

namespace vimble {

/// A failed store operation. Neither the description nor the details ever carry bound values.
struct StoreError {
    QString description;
    /// Details for the console, in order: the database's result code and its general reason.
    QList<QPair<QString, QString>> userInfo = {};

    /// The database's own words for a failure, or a generic text when it gives none.
    static StoreError from(const QSqlError& error);
    /// A failure of SQLite with its own message and (extended) result code.
    static StoreError fromSqlite(const QString& message, int code);

    /// The details as one line, "{code = 19; reason = constraint failed}"; "{}" without any.
    QString userInfoText() const;

    bool operator==(const StoreError&) const = default;
};

} // namespace vimble
