#pragma once

#include "Platform/Store/StoreChanges.h"
#include "Platform/Store/StoreFetch.h"
#include "Platform/Store/StoreResult.h"
#include "Platform/Store/StoreRow.h"
#include "Platform/Store/StoreSchema.h"
#include "Platform/Store/StoreValue.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vimble {

/// The store's one connection as seen by a queued block, on the store's thread only. Reads
/// return their error; a failed write marks the block's transaction failed, and every later
/// write of that block is refused.
class StoreContext {
public:
    /// Over the open SQLite connection of that name.
    StoreContext(const StoreSchema& schema, const QString& connectionName);
    ~StoreContext();

    StoreContext(const StoreContext&) = delete;
    StoreContext& operator=(const StoreContext&) = delete;

    const StoreSchema& schema() const { return schema_; }

    StoreResult<std::vector<StoreRow>> fetch(const StoreFetch& request);
    /// Ids of the matching rows, in the fetch's order.
    StoreResult<std::vector<qint64>> fetchIds(const StoreFetch& request);
    /// Rows matching the conditions; sort keys, limit and offset do not count.
    StoreResult<qint64> count(const StoreFetch& request);
    StoreResult<bool> exists(const QString& entity, qint64 id);

    /// Updates the row with `id`, or inserts it when there is none. Columns not given keep their
    /// values (or their defaults on insert). Returns whether the row was created.
    StoreResult<bool> upsert(const QString& entity, qint64 id, const std::vector<StoreValue>& values);
    /// Deletes the rows matching the request's conditions. Returns how many went.
    StoreResult<qint64> deleteWhere(const StoreFetch& request);

    bool failed() const { return failure_.has_value(); }
    const std::optional<StoreError>& failure() const { return failure_; }

    // Used by the store around each block.
    std::optional<StoreError> begin();
    std::optional<StoreError> commit();
    void rollback();
    StoreChanges takeChanges();

private:
    class Statement;
    using StatementPointer = std::shared_ptr<Statement>;

    /// The cached prepared statement for `sql`, made on first use.
    StatementPointer prepared(const QString& sql, std::optional<StoreError>& error);
    /// Runs `statement` with `bindings` to its end: for statements that return no rows.
    std::optional<StoreError> run(Statement& statement, const std::vector<QVariant>& bindings);
    std::optional<StoreError> execute(const char* sql);
    std::optional<StoreError> whereClause(const StoreEntityDescription& entity, const std::vector<StoreCondition>& conditions,
                                          const QString& prefix, QString& sql, std::vector<QVariant>& bindings) const;
    /// Steps `statement` through its rows, handing each to `row`; the error that ended it early.
    std::optional<StoreError> eachRow(Statement& statement, const std::function<void(sqlite3_stmt*)>& row);
    /// The prepared SELECT of `request`, bound and ready to step.
    StoreResult<StatementPointer> select(const StoreFetch& request, bool idsOnly);
    StoreError writeFailed(StoreError error);
    StoreError lastError(int code) const;

    /// The statements that write one column list of one entity.
    struct UpsertStatements {
        QString entity;
        std::vector<QString> columns;
        StatementPointer insert;
        /// None when there is nothing to update.
        StatementPointer update;
    };
    const UpsertStatements* upsertStatements(const QString& entity, const std::vector<StoreValue>& values,
                                             std::optional<StoreError>& error);

    const StoreSchema& schema_;
    sqlite3* db_ = nullptr;
    QHash<QString, StatementPointer> statements_;
    QHash<QString, StatementPointer> existsStatements_;
    std::vector<UpsertStatements> upsertStatements_;
    std::optional<StoreError> failure_;
    StoreChanges changes_;
};

} // namespace vimble
