/*
 * Wraps an SQLite connection and its prepared statements so that every failing call throws
 * DatabaseError carrying SQLite's message. Statement owns one prepared statement: values bind by
 * 1-based index, next steps through rows, and the column readers decode the current row.
 * Transaction opens an immediate transaction and rolls it back on destruction unless commit
 * succeeded.
 */
#include "devservice/Database.h"

#include <sqlite3.h>

namespace vimble::devservice {

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what)
{
    // The message comes from the connection, which holds the latest error; a null handle has none
    // to give.
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

} // namespace

Statement::Statement(sqlite3* db, const char* sql)
    : db_(db)
{
    if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is freed when this function
    // returns.
    if (sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob)
{
    if (sqlite3_bind_blob(statement_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<QString>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bind(int index, const std::optional<qint64>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

bool Statement::next()
{
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        // fail never returns, so the switch needs no trailing return.
        fail(db_, "step");
    }
}

void Statement::run()
{
    while (next()) { }
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::optional<qint64> Statement::optionalInteger(int column) const
{
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    return integer(column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // Text is fetched before its byte count. A NULL column gives a null pointer and 0 bytes, hence
    // an empty string.
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

std::optional<QString> Statement::optionalText(int column) const
{
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
        return std::nullopt;
    return text(column);
}

QByteArray Statement::blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

Database::Database(const QString& path)
{
    // An empty path opens a private in-memory database that vanishes when the connection closes.
    const QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // Open can fail yet still allocate a handle, which holds the error message and must be
        // closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("open: " + message);
    }
    execute("PRAGMA foreign_keys = ON");
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::execute(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw DatabaseError("exec: " + text);
    }
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

Database::Transaction::Transaction(Database& db)
    : db_(db)
{
    // IMMEDIATE takes the write lock at the start, so a later write cannot fail to upgrade from a
    // read lock.
    db_.execute("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction()
{
    // Without a successful commit, such as while an exception unwinds, the work is rolled back.
    // Errors are swallowed so the destructor never throws.
    if (!done_) {
        try {
            db_.execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // Nothing more can be done for a connection that cannot roll back.
        }
    }
}

void Database::Transaction::commit()
{
    db_.execute("COMMIT");
    // Set only after COMMIT succeeds, so a failed COMMIT still gets a rollback attempt from the
    // destructor.
    done_ = true;
}

} // namespace vimble::devservice
