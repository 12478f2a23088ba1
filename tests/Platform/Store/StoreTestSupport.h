#pragma once

#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace vimble::test {

inline const QString post = QStringLiteral("Post");
inline const QString author = QStringLiteral("Author");

/// Authors and their posts: enough model to show every store rule.
inline StoreSchema blogSchema(int version = 1)
{
    return StoreSchema(QStringLiteral("Blog"), version,
                       {
                           { QStringLiteral("Post"),
                             { { QStringLiteral("title"), StoreType::text },
                               { QStringLiteral("likes"), StoreType::integer },
                               { QStringLiteral("hidden"), StoreType::boolean },
                               { QStringLiteral("postedAt"), StoreType::date } },
                             { { QStringLiteral("author"), QStringLiteral("Author"), true } },
                             { { QStringLiteral("author") } } },
                           { QStringLiteral("Author"), { { QStringLiteral("name"), StoreType::text } }, {}, {} },
                       });
}

/// Runs `sql` on a second connection to the file, as another program would.
inline QString runOnSideConnection(const QString& path, const QString& sql)
{
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        database.setDatabaseName(path);
        database.open();
        QSqlQuery query(database);
        if (!query.exec(sql))
            error = query.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("side"));
    return error;
}

/// Waits until every block queued so far has run.
inline void drain(SqlStore& store)
{
    store.performAndWait([](StoreContext&) { });
}

} // namespace vimble::test
