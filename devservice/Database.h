#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vimble::devservice {

/// A failed SQLite call. It never leaves the service: the router answers it with 500.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One prepared statement. Values bind by position (1-based, as in SQLite).
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bind(int index, const std::optional<QString>& value);
    Statement& bind(int index, const std::optional<qint64>& value);
    Statement& bindNull(int index);

    /// Binds the values to ?1, ?2, ... in order.
    template <typename... Values>
    Statement& bindAll(const Values&... values)
    {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }

    /// Advances to the next row; false when there is none.
    bool next();
    /// Runs a statement that yields no rows.
    void run();

    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

/// The one SQLite connection of the service. Callers serialise access.
class Database {
public:
    /// An empty path opens a private in-memory database.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const char* sql);
    Statement prepare(const char* sql) { return Statement(db_, sql); }
    qint64 lastInsertId() const;
    int changes() const;

    /// Rolls back unless committed, so a failed request leaves no half-written rows.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();

    private:
        Database& db_;
        bool done_ = false;
    };

private:
    sqlite3* db_ = nullptr;
};

} // namespace vimble::devservice
