#include "Platform/Store/StoreContext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vimble {

namespace {


StoreError unknownColumn(const QString& entity, const QString& column)
{
    return StoreError { QStringLiteral("no column ") + column + QStringLiteral(" in ") + entity };
}

constexpr qsizetype maxCachedStatements = 64;

} // namespace

StoreContext::StoreContext(const StoreSchema& schema, const QString& connectionName)
    : schema_(schema)
    , connectionName_(connectionName)
{
}

StoreContext::~StoreContext() = default;

QSqlQuery* StoreContext::execute(const QString& sql, const std::vector<QVariant>& bindings, std::optional<StoreError>& error)
{
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        if (statements_.size() >= maxCachedStatements)
            statements_.clear();
        auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(connectionName_, false));
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            error = StoreError::from(query->lastError());
            return nullptr;
        }
        found = statements_.insert(sql, std::move(query));
    }
    QSqlQuery* query = found.value().get();
    query->finish();
    for (std::size_t i = 0; i < bindings.size(); ++i)
        query->bindValue(int(i), bindings[i]);
    if (!query->exec()) {
        error = StoreError::from(query->lastError());
        query->finish();
        return nullptr;
    }
    return query;
}

std::optional<StoreError> StoreContext::whereClause(const StoreEntityDescription& entity,
                                                    const std::vector<StoreCondition>& conditions, const QString& prefix,
                                                    QString& sql, std::vector<QVariant>& bindings) const
{
    QStringList terms;
    for (const auto& condition : conditions) {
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

StoreResult<QSqlQuery*> StoreContext::select(const StoreFetch& request, bool idsOnly)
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
        int number = 0;
        for (const auto& link : entity->links) {
            if (!link.expanded)
                continue;
            const QString alias = QStringLiteral("j") + QString::number(number++);
            addColumns(alias, *schema_.entity(link.target));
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
    order.append(QStringLiteral("t.\"id\" ASC"));
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // SQLite's LIMIT 0 returns nothing; here 0 or less means no limit.
    if (request.limit > 0 || request.offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        bindings.emplace_back(request.limit > 0 ? request.limit : qint64(-1));
        bindings.emplace_back(std::max<qint64>(request.offset, 0));
    }

    std::optional<StoreError> error;
    QSqlQuery* query = execute(sql, bindings, error);
    if (!query)
        return *error;
    return query;
}

StoreResult<std::vector<StoreRow>> StoreContext::fetch(const StoreFetch& request)
{
    auto selected = select(request, false);
    if (!selected)
        return selected.error();
    QSqlQuery* query = selected.value();
    std::vector<StoreRow> rows;
    const int width = query->record().count();
    while (query->next()) {
        std::vector<QVariant> values;
        values.reserve(width);
        for (int i = 0; i < width; ++i)
            values.push_back(query->value(i));
        rows.emplace_back(std::move(values));
    }
    const QSqlError error = query->lastError();
    query->finish();
    if (error.isValid())
        return StoreError::from(error);
    return rows;
}

StoreResult<std::vector<qint64>> StoreContext::fetchIds(const StoreFetch& request)
{
    auto selected = select(request, true);
    if (!selected)
        return selected.error();
    QSqlQuery* query = selected.value();
    std::vector<qint64> ids;
    while (query->next())
        ids.push_back(query->value(0).toLongLong());
    const QSqlError error = query->lastError();
    query->finish();
    if (error.isValid())
        return StoreError::from(error);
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
    QSqlQuery* query = execute(sql, bindings, error);
    if (!query)
        return *error;
    const qint64 result = query->next() ? query->value(0).toLongLong() : 0;
    query->finish();
    return result;
}

StoreResult<bool> StoreContext::exists(const QString& entity, qint64 id)
{
    auto counted = count(StoreFetch { entity, { StoreCondition::equals(QStringLiteral("id"), id) }, {}, 0, 0 });
    if (!counted)
        return counted.error();
    return counted.value() > 0;
}

StoreError StoreContext::writeFailed(StoreError error)
{
    if (!failure_)
        failure_ = error;
    return error;
}

StoreResult<bool> StoreContext::upsert(const QString& entityName, qint64 id, const std::vector<StoreValue>& values)
{
    if (failure_)
        return *failure_;
    const StoreEntityDescription* entity = schema_.entity(entityName);
    if (!entity)
        return writeFailed(StoreError { QStringLiteral("no entity ") + entityName });
    for (const auto& value : values) {
        if (!entity->hasColumn(value.column) || value.column == QLatin1String("id"))
            return writeFailed(unknownColumn(entityName, value.column));
    }

    auto found = exists(entityName, id);
    if (!found)
        return writeFailed(found.error());

    std::vector<QVariant> bindings;
    bindings.reserve(values.size() + 1);
    QString sql;
    if (found.value()) {
        if (values.empty())
            return false;
        QStringList assignments;
        for (const auto& value : values) {
            assignments.append(StoreSchema::quoted(value.column) + QStringLiteral(" = ?"));
            bindings.push_back(value.value);
        }
        bindings.emplace_back(id);
        sql = QStringLiteral("UPDATE ") + StoreSchema::quoted(entityName) + QStringLiteral(" SET ")
            + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"id\" = ?");
    } else {
        QStringList columns { QStringLiteral("\"id\"") };
        QStringList marks { QStringLiteral("?") };
        bindings.emplace_back(id);
        for (const auto& value : values) {
            columns.append(StoreSchema::quoted(value.column));
            marks.append(QStringLiteral("?"));
            bindings.push_back(value.value);
        }
        sql = QStringLiteral("INSERT INTO ") + StoreSchema::quoted(entityName) + QStringLiteral(" (")
            + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
            + QLatin1Char(')');
    }
    std::optional<StoreError> error;
    QSqlQuery* query = execute(sql, bindings, error);
    if (!query)
        return writeFailed(*error);
    query->finish();
    changes_.entities[entityName].upserted.insert(id);
    return !found.value();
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
    if (auto error = whereClause(*entity, request.conditions, QString(), sql, bindings))
        return writeFailed(*error);
    std::optional<StoreError> error;
    QSqlQuery* query = execute(sql, bindings, error);
    if (!query)
        return writeFailed(*error);
    const qint64 removed = query->numRowsAffected();
    query->finish();
    if (removed > 0) {
        changes_.entities[entity->name].removed = true;
        for (const auto& linking : schema_.entitiesLinkingTo(entity->name))
            changes_.entities[linking].removed = true;
    }
    return removed;
}

std::optional<StoreError> StoreContext::begin()
{
    failure_.reset();
    changes_ = {};
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    if (!database.transaction())
        return StoreError::from(database.lastError());
    return std::nullopt;
}

std::optional<StoreError> StoreContext::commit()
{
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    if (!database.commit())
        return StoreError::from(database.lastError());
    return std::nullopt;
}

void StoreContext::rollback()
{
    for (auto& statement : statements_)
        statement->finish();
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    database.rollback();
    changes_ = {};
}

StoreChanges StoreContext::takeChanges()
{
    return std::exchange(changes_, {});
}

} // namespace vimble
