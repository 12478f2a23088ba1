/*
 * Runs the store's reads and writes directly on the SQLite handle under a named QtSql connection.
 * SQL is built as text from the schema's entity descriptions, prepared once and cached by its
 * text, with separate lists for existence checks and upserts that share the same statement
 * objects. Reads go through select or count, binding values gathered by whereClause; writes go
 * through upsert and deleteWhere, which keep the first failure and record the entities they
 * touched. begin, commit and rollback bracket a transaction, and takeChanges hands the recorded
 * changes over once it commits.
 */
#include "Platform/Store/StoreContext.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace vimble {

namespace {

StoreError unknownColumn(const QString& entity, const QString& column)
{
    return StoreError { QStringLiteral("no column ") + column + QStringLiteral(" in ") + entity };
}

// At this size a cache is emptied whole rather than trimmed; statements still referenced elsewhere
// live on through their shared pointers.
constexpr qsizetype maxCachedStatements = 64;

// Statements run on the SQLite handle under the connection: QtSql's binding costs more than the
// database's own work for the short statements the providers write with.
sqlite3* handleOf(const QString& connectionName)
{
    // Fetched without opening, so a closed connection gives no handle.
    const QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // Any driver other than QtSql's SQLite one gives a null handle; preparing and executing then
    // report that no database is open.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds a sqlite3* value, so its data is read as a pointer to that pointer.
    return *static_cast<sqlite3* const*>(handle.constData());
}

int bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    // Booleans are stored as integers 0 or 1, matching the = 0 and != 0 tests whereClause builds.
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(value.constData());
        // A null QString binds NULL; a non-null one, even with no characters, binds text.
        if (text->isNull())
            return sqlite3_bind_null(statement, index);
        const QByteArray bytes = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is freed when this
        // branch ends.
        return sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Any other type is bound as the text its QVariant::toString gives.
        const QByteArray bytes = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    // Values come back by the storage class of the stored value, not the declared column type:
    // integers as qint64, text as QString, blobs as QByteArray, NULL as an invalid QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default:
        return QVariant();
    }
}

} // namespace

/// One prepared statement, finalized with the last reference to it.
class StoreContext::Statement {
public:
    explicit Statement(sqlite3_stmt* statement)
        : statement_(statement)
    {
    }
    // The statement is finalized with the last shared pointer, including copies kept by the exists
    // and upsert lists after the main cache was cleared.
    ~Statement() { sqlite3_finalize(statement_); }

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }

    /// Starts the statement over with `bindings`.
    int bindAll(const std::vector<QVariant>& bindings)
    {
        // Reset first so a statement left mid-run can be rebound; parameters past the list keep
        // their earlier bindings.
        sqlite3_reset(statement_);
        return bindFrom(1, bindings, [](const QVariant& value) -> const QVariant& { return value; });
    }
    /// Binds what `valueOf` gives for each element, from parameter `first` on; the next free
    /// parameter through `next`.
    template <class List, class ValueOf>
    int bindFrom(int first, const List& list, ValueOf valueOf, int* next = nullptr)
    {
        // For two values, bindFrom(1, …, &next) binds parameters 1 and 2 and sets next to 3.
        int index = first;
        for (const auto& element : list) {
            if (const int code = bind(statement_, index++, valueOf(element)); code != SQLITE_OK)
                return code;
        }
        if (next)
            *next = index;
        return SQLITE_OK;
    }
    int bindId(int index, qint64 id) { return sqlite3_bind_int64(statement_, index, id); }
    int step() { return sqlite3_step(statement_); }
    /// Starts over, letting go of the rows and locks of the last run.
    void reset() { sqlite3_reset(statement_); }

private:
    sqlite3_stmt* statement_;
};

StoreContext::StoreContext(const StoreSchema& schema, const QString& connectionName)
    : schema_(schema)
    , db_(handleOf(connectionName))
{
}

StoreContext::~StoreContext() = default;

// Without a handle only SQLite's generic text for the code is available; with one, its last
// message and extended code are used.
StoreError StoreContext::lastError(int code) const
{
    if (!db_)
        return StoreError::fromSqlite(QString::fromUtf8(sqlite3_errstr(code)), code);
    return StoreError::fromSqlite(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
}

StoreContext::StatementPointer StoreContext::prepared(const QString& sql, std::optional<StoreError>& error)
{
    // The SQL text is the key, so identical queries share one prepared statement.
    if (const auto found = statements_.constFind(sql); found != statements_.cend())
        return found.value();
    if (!db_) {
        error = StoreError { QStringLiteral("the store has no open database") };
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is meant to be reused many times.
    const int code = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        error = lastError(code);
        // sqlite3_finalize accepts the null statement SQLite leaves after a failed prepare.
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (statements_.size() >= maxCachedStatements)
        statements_.clear();
    auto made = std::make_shared<Statement>(statement);
    statements_.insert(sql, made);
    return made;
}

std::optional<StoreError> StoreContext::run(Statement& statement, const std::vector<QVariant>& bindings)
{
    // A single step is taken, which completes a write; a first result row also counts as success.
    int code = statement.bindAll(bindings);
    if (code == SQLITE_OK)
        code = statement.step();
    std::optional<StoreError> error;
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        error = lastError(code);
    // Resetting after every run releases the statement's locks and readies it for reuse.
    statement.reset();
    return error;
}

std::optional<StoreError> StoreContext::execute(const char* sql)
{
    if (!db_)
        return StoreError { QStringLiteral("the store has no open database") };
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return lastError(code);
    return std::nullopt;
}

std::optional<StoreError> StoreContext::whereClause(const StoreEntityDescription& entity,
                                                    const std::vector<StoreCondition>& conditions, const QString& prefix,
                                                    QString& sql, std::vector<QVariant>& bindings) const
{
    // Terms are joined with AND: equals on name and isTrue on done with prefix t. give WHERE
    // t."name" = ? AND t."done" != 0, binding one value.
    QStringList terms;
    for (const auto& condition : conditions) {
        // Columns are checked against the schema before entering the SQL, so only described names
        // are quoted into it.
        if (!entity.hasColumn(condition.column))
            return unknownColumn(entity.name, condition.column);
        const QString column = prefix + StoreSchema::quoted(condition.column);
        switch (condition.kind) {
        case StoreCondition::Kind::equals:
            terms.append(column + QStringLiteral(" = ?"));
            bindings.emplace_back(condition.value);
            break;
        case StoreCondition::Kind::isTrue:
            terms.append(column + QStringLiteral(" != 0"));
            break;
        case StoreCondition::Kind::isFalse:
            terms.append(column + QStringLiteral(" = 0"));
            break;
        case StoreCondition::Kind::isIn: {
            // An empty id list becomes the constant term 0, so the condition matches no row.
            if (condition.values.empty()) {
                terms.append(QStringLiteral("0"));
                break;
            }
            QStringList marks;
            for (qint64 value : condition.values) {
                marks.append(QStringLiteral("?"));
                bindings.emplace_back(value);
            }
            terms.append(column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
            break;
        }
        }
    }
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return std::nullopt;
}

StoreResult<StoreContext::StatementPointer> StoreContext::select(const StoreFetch& request, bool idsOnly)
{
    const StoreEntityDescription* entity = schema_.entity(request.entity);
    if (!entity)
        return StoreError { QStringLiteral("no entity ") + request.entity };

    QStringList columns;
    QString joins;
    auto addColumns = [&columns](const QString& alias, const StoreEntityDescription& description) {
        columns.append(alias + QStringLiteral(".\"id\""));
        for (const auto& attribute : description.attributes)
            columns.append(alias + QLatin1Char('.') + StoreSchema::quoted(attribute.name));
        for (const auto& link : description.links)
            columns.append(alias + QLatin1Char('.') + StoreSchema::quoted(link.name));
    };
    if (idsOnly) {
        columns.append(QStringLiteral("t.\"id\""));
    } else {
        addColumns(QStringLiteral("t"), *entity);
        // Each expanded link adds a LEFT JOIN aliased j0, j1 and so on, with the target's columns
        // after the base ones: attributes a, b and one expanded link c give t.id, t.a, t.b, t.c,
        // then j0's id, attributes and links.
        int number = 0;
        for (const auto& link : entity->links) {
            if (!link.expanded)
                continue;
            const QString alias = QStringLiteral("j") + QString::number(number++);
            addColumns(alias, *schema_.entity(link.target));
            // A LEFT JOIN keeps rows whose link is null, with null values in the target's columns.
            joins += QStringLiteral(" LEFT JOIN ") + StoreSchema::quoted(link.target) + QLatin1Char(' ') + alias
                + QStringLiteral(" ON ") + alias + QStringLiteral(".\"id\" = t.") + StoreSchema::quoted(link.name);
        }
    }

    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + StoreSchema::quoted(entity->name) + QStringLiteral(" t") + joins;
    std::vector<QVariant> bindings;
    if (auto error = whereClause(*entity, request.conditions, QStringLiteral("t."), sql, bindings))
        return *error;

    QStringList order;
    for (const auto& key : request.sortKeys) {
        if (!entity->hasColumn(key.column))
            return unknownColumn(entity->name, key.column);
        order.append(QStringLiteral("t.") + StoreSchema::quoted(key.column)
                     + (key.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    }
    // Ordering by id last fixes the order of rows with equal sort keys, which paging with LIMIT
    // and OFFSET relies on.
    order.append(QStringLiteral("t.\"id\" ASC"));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // SQLite's LIMIT 0 returns nothing; here 0 or less means no limit.
    if (request.limit > 0 || request.offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // SQLite reads a limit of -1 as no limit, so limit 0 with offset 20 skips 20 rows and
        // returns the rest.
        bindings.emplace_back(request.limit > 0 ? request.limit : qint64(-1));
        // A negative offset is clamped to 0.
        bindings.emplace_back(std::max<qint64>(request.offset, 0));
    }

    std::optional<StoreError> error;
    StatementPointer statement = prepared(sql, error);
    if (!statement)
        return *error;
    // The statement is returned bound but not stepped; eachRow steps and then resets it.
    if (const int code = statement->bindAll(bindings); code != SQLITE_OK) {
        statement->reset();
        return lastError(code);
    }
    return statement;
}

std::optional<StoreError> StoreContext::eachRow(Statement& statement, const std::function<void(sqlite3_stmt*)>& row)
{
    int code = SQLITE_ROW;
    // Every row is handed over while the statement sits on it; SQLITE_DONE ends the loop without
    // error.
    while ((code = statement.step()) == SQLITE_ROW)
        row(statement.get());
    std::optional<StoreError> error;
    if (code != SQLITE_DONE)
        error = lastError(code);
    statement.reset();
    return error;
}

StoreResult<std::vector<StoreRow>> StoreContext::fetch(const StoreFetch& request)
{
    auto selected = select(request, false);
    if (!selected)
        return selected.error();
    Statement& statement = *selected.value();
    std::vector<StoreRow> rows;
    // The column count is read once, since every row of one statement has the same width.
    const int width = sqlite3_column_count(statement.get());
    auto error = eachRow(statement, [&](sqlite3_stmt* row) {
        std::vector<QVariant> values;
        values.reserve(width);
        for (int i = 0; i < width; ++i)
            values.push_back(columnValue(row, i));
        rows.emplace_back(std::move(values));
    });
    if (error)
        return *error;
    return rows;
}

StoreResult<std::vector<qint64>> StoreContext::fetchIds(const StoreFetch& request)
{
    auto selected = select(request, true);
    if (!selected)
        return selected.error();
    std::vector<qint64> ids;
    auto error = eachRow(*selected.value(), [&](sqlite3_stmt* row) { ids.push_back(sqlite3_column_int64(row, 0)); });
    if (error)
        return *error;
    return ids;
}

StoreResult<qint64> StoreContext::count(const StoreFetch& request)
{
    const StoreEntityDescription* entity = schema_.entity(request.entity);
    if (!entity)
        return StoreError { QStringLiteral("no entity ") + request.entity };
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + StoreSchema::quoted(entity->name) + QStringLiteral(" t");
    std::vector<QVariant> bindings;
    if (auto error = whereClause(*entity, request.conditions, QStringLiteral("t."), sql, bindings))
        return *error;
    std::optional<StoreError> error;
    StatementPointer statement = prepared(sql, error);
    if (!statement)
        return *error;
    int code = statement->bindAll(bindings);
    if (code == SQLITE_OK)
        code = statement->step();
    // COUNT(*) yields one row on success, so anything else is an error and the result stays 0.
    const qint64 result = code == SQLITE_ROW ? sqlite3_column_int64(statement->get(), 0) : 0;
    if (code != SQLITE_ROW)
        error = lastError(code);
    statement->reset();
    if (error)
        return *error;
    return result;
}

StoreResult<bool> StoreContext::exists(const QString& entityName, qint64 id)
{
    // The reference into existsStatements_ lets a newly prepared statement be stored in place; a
    // failed prepare leaves a null entry that is retried on the next call.
    StatementPointer& statement = existsStatements_[entityName];
    if (!statement) {
        const StoreEntityDescription* entity = schema_.entity(entityName);
        if (!entity)
            return StoreError { QStringLiteral("no entity ") + entityName };
        std::optional<StoreError> error;
        statement = prepared(QStringLiteral("SELECT 1 FROM ") + StoreSchema::quoted(entity->name) + QStringLiteral(" WHERE \"id\" = ?"),
                             error);
        if (!statement)
            return *error;
    }
    int code = statement->bindAll({ QVariant(id) });
    if (code == SQLITE_OK)
        code = statement->step();
    statement->reset();
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        return lastError(code);
    // A row means the id exists; SQLITE_DONE means it does not.
    return code == SQLITE_ROW;
}

StoreError StoreContext::writeFailed(StoreError error)
{
    // Only the first write failure is kept, so the error the transaction reports is the earliest
    // one.
    if (!failure_)
        failure_ = error;
    return error;
}

const StoreContext::UpsertStatements* StoreContext::upsertStatements(const QString& entityName,
                                                                     const std::vector<StoreValue>& values,
                                                                     std::optional<StoreError>& error)
{
    // Writers repeat one column list row after row, so its statements are made once.
    for (const UpsertStatements& known : upsertStatements_) {
        // Matching needs the same entity and the same columns in the same order; a different order
        // gets statements of its own.
        if (known.entity != entityName || known.columns.size() != values.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < values.size() && same; ++i)
            same = known.columns[i] == values[i].column;
        if (same)
            return &known;
    }

    const StoreEntityDescription* entity = schema_.entity(entityName);
    if (!entity) {
        error = StoreError { QStringLiteral("no entity ") + entityName };
        return nullptr;
    }
    UpsertStatements made { entityName, {}, nullptr, nullptr };
    QStringList columns { QStringLiteral("\"id\"") };
    QStringList marks { QStringLiteral("?") };
    QStringList assignments;
    QStringList differences;
    for (const auto& value : values) {
        // id is refused as a value because it is bound separately, as the insert's first column
        // and the update's key.
        if (!entity->hasColumn(value.column) || value.column == QLatin1String("id")) {
            error = unknownColumn(entityName, value.column);
            return nullptr;
        }
        made.columns.push_back(value.column);
        columns.append(StoreSchema::quoted(value.column));
        marks.append(QStringLiteral("?"));
        assignments.append(columns.back() + QStringLiteral(" = ?"));
        // IS NOT treats NULL as comparable, so a change to or from NULL still counts as a
        // difference.
        differences.append(columns.back() + QStringLiteral(" IS NOT ?"));
    }
    made.insert = prepared(QStringLiteral("INSERT INTO ") + StoreSchema::quoted(entity->name) + QStringLiteral(" (")
                               + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                               + marks.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (\"id\") DO NOTHING"),
                           error);
    if (!made.insert)
        return nullptr;
    // A row that already holds these values is left alone, so its pages are not written again.
    if (!values.empty()) {
        // With no values there is nothing to update, so only the insert is made and update stays
        // null.
        made.update = prepared(QStringLiteral("UPDATE ") + StoreSchema::quoted(entity->name) + QStringLiteral(" SET ")
                                   + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"id\" = ? AND (")
                                   + differences.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                               error);
        if (!made.update)
            return nullptr;
    }
    // The list is cleared whole at the cap; the pointer returned is used at once by upsert, before
    // any later call can clear or grow the list.
    if (qsizetype(upsertStatements_.size()) >= maxCachedStatements)
        upsertStatements_.clear();
    upsertStatements_.push_back(std::move(made));
    return &upsertStatements_.back();
}

StoreResult<bool> StoreContext::upsert(const QString& entityName, qint64 id, const std::vector<StoreValue>& values)
{
    // Once a write in this transaction has failed, each later one is refused with that same error.
    if (failure_)
        return *failure_;
    std::optional<StoreError> error;
    const UpsertStatements* statements = upsertStatements(entityName, values, error);
    if (!statements)
        return writeFailed(*error);
    const auto valueOf = [](const StoreValue& value) -> const QVariant& { return value.value; };

    // Insert: the id, then the values; nothing happens when the id is taken.
    Statement& insert = *statements->insert;
    insert.reset();
    // For values a and b the insert binds the id at 1, a at 2 and b at 3.
    int code = insert.bindId(1, id);
    if (code == SQLITE_OK)
        code = insert.bindFrom(2, values, valueOf);
    if (code == SQLITE_OK)
        code = insert.step();
    insert.reset();
    if (code != SQLITE_DONE)
        return writeFailed(lastError(code));
    // sqlite3_changes64 counts rows changed by the most recent insert, so a conflict that did
    // nothing gives 0 and the existing row gets the update.
    const bool created = sqlite3_changes64(db_) > 0;

    if (!created && statements->update) {
        // Update: the values, the id, then the values again to compare with.
        Statement& update = *statements->update;
        update.reset();
        int next = 0;
        // For values a and b: a and b go to 1 and 2, next becomes 3 for the id, and a and b are
        // bound again at 4 and 5 for the IS NOT tests.
        code = update.bindFrom(1, values, valueOf, &next);
        if (code == SQLITE_OK)
            code = update.bindId(next, id);
        if (code == SQLITE_OK)
            code = update.bindFrom(next + 1, values, valueOf);
        if (code == SQLITE_OK)
            code = update.step();
        update.reset();
        if (code != SQLITE_DONE)
            return writeFailed(lastError(code));
    }
    // Written counts even when nothing differed: the rows a caller writes join the lists showing them.
    changes_.entities[entityName].upserted.insert(id);
    // true only when a new row was inserted; an updated or unchanged row gives false.
    return created;
}

StoreResult<qint64> StoreContext::deleteWhere(const StoreFetch& request)
{
    if (failure_)
        return *failure_;
    const StoreEntityDescription* entity = schema_.entity(request.entity);
    if (!entity)
        return writeFailed(StoreError { QStringLiteral("no entity ") + request.entity });
    QString sql = QStringLiteral("DELETE FROM ") + StoreSchema::quoted(entity->name);
    std::vector<QVariant> bindings;
    // No prefix, since this DELETE has no t alias; with no conditions every row of the table is
    // deleted.
    if (auto error = whereClause(*entity, request.conditions, QString(), sql, bindings))
        return writeFailed(*error);
    std::optional<StoreError> error;
    StatementPointer statement = prepared(sql, error);
    if (!statement)
        return writeFailed(*error);
    if (auto failed = run(*statement, bindings))
        return writeFailed(*failed);
    // The count of deleted rows is read right after the run, before any other statement can change
    // it.
    const qint64 removed = sqlite3_changes64(db_);
    if (removed > 0) {
        changes_.entities[entity->name].removed = true;
        // Entities linking to this one are marked too, since the database may have cleared their
        // links to the deleted rows.
        for (const auto& linking : schema_.entitiesLinkingTo(entity->name))
            changes_.entities[linking].removed = true;
    }
    return removed;
}

std::optional<StoreError> StoreContext::begin()
{
    // The last transaction's failure and changes are cleared, so each transaction is judged only
    // by its own writes.
    failure_.reset();
    changes_ = {};
    return execute("BEGIN");
}

std::optional<StoreError> StoreContext::commit()
{
    return execute("COMMIT");
}

void StoreContext::rollback()
{
    // Each cached statement is reset first so none still holds a read in progress during the
    // rollback.
    for (const auto& statement : std::as_const(statements_))
        statement->reset();
    execute("ROLLBACK");
    // Changes recorded before the failure are dropped, so observers never learn of rolled-back
    // writes.
    changes_ = {};
}

StoreChanges StoreContext::takeChanges()
{
    // The changes are moved out and the record left empty.
    return std::exchange(changes_, {});
}

} // namespace vimble
