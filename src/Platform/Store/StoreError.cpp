/*
 * Builds StoreError values from a Qt SQL error or from an SQLite result code and its message, and
 * renders their details as one braced line. Both builders use a generic description when they get
 * no text.
 */
#include "Platform/Store/StoreError.h"

#include <QSqlError>
#include <QStringList>

#include <sqlite3.h>

namespace vimble {

StoreError StoreError::from(const QSqlError& error)
{
    // The database's own text wins; the driver text is only the fallback, yet it is still added as
    // "reason" below, so it can appear twice.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    StoreError made { text.isEmpty() ? QStringLiteral("unknown database error") : text };
    if (!error.nativeErrorCode().isEmpty())
        made.userInfo.append({ QStringLiteral("code"), error.nativeErrorCode() });
    if (!error.driverText().isEmpty())
        made.userInfo.append({ QStringLiteral("reason"), error.driverText() });
    return made;
}

StoreError StoreError::fromSqlite(const QString& message, int code)
{
    StoreError made { message.isEmpty() ? QStringLiteral("unknown database error") : message };
    made.userInfo.append({ QStringLiteral("code"), QString::number(code) });
    // sqlite3_errstr gives SQLite's general text for the code, independent of the connection's
    // last message.
    made.userInfo.append({ QStringLiteral("reason"), QString::fromUtf8(sqlite3_errstr(code)) });
    return made;
}

QString StoreError::userInfoText() const
{
    QStringList entries;
    for (const auto& [key, value] : userInfo)
        entries.append(key + QStringLiteral(" = ") + value);
    // With no entries the join is empty, giving "{}".
    return QLatin1Char('{') + entries.join(QStringLiteral("; ")) + QLatin1Char('}');
}

} // namespace vimble
