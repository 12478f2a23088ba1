/*
 * Maps column names to row positions and types, checks that a schema's names are plain identifiers
 * and its links point at known entities, and renders CREATE TABLE and CREATE INDEX statements.
 * Column positions follow one layout throughout: id at 0, then attributes, then links. That is the
 * order in which the table columns are created, so fetched rows can be read by those positions.
 * Index column names may carry a trailing " DESC", which is stripped for validation and put back
 * after quoting.
 */
#include "Platform/Store/StoreSchema.h"

#include <utility>

namespace vimble {

namespace {

// Matched with its leading space, so a column named like "xDESC" is not taken as descending.
const QString kDescendingSuffix = QStringLiteral(" DESC");

// An index column's name, and whether the index keeps it in falling order.
std::pair<QString, bool> indexedColumn(const QString& column)
{
    // Example: "createdAt DESC" gives {"createdAt", true} and "createdAt" gives {"createdAt",
    // false}. The match is case-sensitive, so with " desc" the suffix stays part of the name, and
    // isValid then finds no such column.
    if (column.endsWith(kDescendingSuffix))
        return { column.chopped(kDescendingSuffix.size()), true };
    return { column, false };
}

} // namespace

std::optional<int> StoreEntityDescription::columnIndex(const QString& column) const
{
    // id is matched first, so an attribute also named id would never be found; isValid rejects
    // such a schema.
    if (column == QLatin1String("id"))
        return 0;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name == column)
            return int(1 + i);
    }
    // Example: with attributes title and done and a link owner, owner sits at 1 + 2 + 0 = 3.
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i].name == column)
            return int(1 + attributes.size() + i);
    }
    return std::nullopt;
}

std::optional<StoreType> StoreEntityDescription::attributeType(const QString& column) const
{
    if (column == QLatin1String("id"))
        return StoreType::integer;
    for (const auto& attribute : attributes) {
        if (attribute.name == column)
            return attribute.type;
    }
    // A link reports integer because its column holds the target's id.
    for (const auto& link : links) {
        if (link.name == column)
            return StoreType::integer;
    }
    return std::nullopt;
}

StoreSchema::StoreSchema(QString name, int version, std::vector<StoreEntityDescription> entities)
    : name_(std::move(name))
    , version_(version)
    , entities_(std::move(entities))
{
}

const StoreEntityDescription* StoreSchema::entity(const QString& name) const
{
    for (const auto& entity : entities_) {
        if (entity.name == name)
            return &entity;
    }
    return nullptr;
}

QStringList StoreSchema::entitiesLinkingTo(const QString& target) const
{
    QStringList result;
    for (const auto& entity : entities_) {
        for (const auto& link : entity.links) {
            // The contains check lists an entity once even when several of its links point at the
            // same target.
            if (link.target == target && !result.contains(entity.name))
                result.append(entity.name);
        }
    }
    return result;
}

bool StoreSchema::isIdentifier(const QString& name)
{
    // Accepts 1 to 64 ASCII letters, digits and underscores with no leading digit: "_tag2" passes,
    // while "2tag" and "due-date" fail. Because of this, quoted only has to wrap a name in double
    // quotes.
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString StoreSchema::quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool StoreSchema::isValid() const
{
    // A zero or negative version, or a schema with no entities, is rejected outright.
    if (version_ <= 0 || entities_.empty())
        return false;
    QStringList seen;
    for (const auto& entity : entities_) {
        if (!isIdentifier(entity.name) || seen.contains(entity.name))
            return false;
        seen.append(entity.name);
        // Columns are gathered in fetch order; the count check catches an attribute and a link
        // that share a name, or either one named id.
        QStringList columns { QStringLiteral("id") };
        for (const auto& attribute : entity.attributes)
            columns.append(attribute.name);
        for (const auto& link : entity.links)
            columns.append(link.name);
        for (const auto& column : columns) {
            if (!isIdentifier(column) || columns.count(column) != 1)
                return false;
        }
        for (const auto& index : entity.indexes) {
            if (index.isEmpty())
                return false;
            for (const auto& column : index) {
                // Index columns are compared without their DESC suffix, so "title DESC" needs a
                // column named title.
                if (!columns.contains(indexedColumn(column).first))
                    return false;
            }
        }
    }
    // A second pass is needed because a link may name an entity declared later in the list.
    for (const auto& entity : entities_) {
        for (const auto& link : entity.links) {
            if (!this->entity(link.target))
                return false;
        }
    }
    return true;
}

QStringList StoreSchema::createStatements() const
{
    QStringList statements;
    for (const auto& entity : entities_) {
        // Every table starts with the id key, matching position 0 in columnIndex.
        QStringList columns { QStringLiteral("\"id\" INTEGER PRIMARY KEY NOT NULL") };
        for (const auto& attribute : entity.attributes) {
            switch (attribute.type) {
            case StoreType::integer:
            case StoreType::boolean:
                // Integers and booleans get NOT NULL DEFAULT 0, so a row never holds NULL in them.
                columns.append(quoted(attribute.name) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
                break;
            case StoreType::text:
                columns.append(quoted(attribute.name) + QStringLiteral(" TEXT"));
                break;
            case StoreType::date:
                // Milliseconds since 1970 in UTC.
                columns.append(quoted(attribute.name) + QStringLiteral(" INTEGER"));
                break;
            }
        }
        for (const auto& link : entity.links) {
            // ON DELETE SET NULL clears the link when the target row is deleted; this is the
            // change entitiesLinkingTo reports.
            columns.append(quoted(link.name) + QStringLiteral(" INTEGER REFERENCES ") + quoted(link.target)
                           + QStringLiteral("(\"id\") ON DELETE SET NULL"));
        }
        statements.append(QStringLiteral("CREATE TABLE ") + quoted(entity.name) + QStringLiteral(" (")
                          + columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
        int number = 0;
        for (const auto& index : entity.indexes) {
            QStringList quotedColumns;
            for (const auto& column : index) {
                const auto [name, descending] = indexedColumn(column);
                quotedColumns.append(quoted(name) + (descending ? kDescendingSuffix : QString()));
            }
            // Index names are the entity name plus a running number, so the second index of Task
            // is "Task_index2"; reordering indexes renames them.
            statements.append(QStringLiteral("CREATE INDEX ")
                              + quoted(entity.name + QStringLiteral("_index") + QString::number(++number))
                              + QStringLiteral(" ON ") + quoted(entity.name) + QStringLiteral(" (")
                              + quotedColumns.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }
    return statements;
}

} // namespace vimble
