#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vimble {

/// The kind of a stored attribute. Integers and booleans always hold a value; texts and dates may be absent.
enum class StoreType { integer, boolean, text, date };

struct StoreAttribute {
    QString name;
    StoreType type = StoreType::integer;
};

/// A to-one link: a column holding the target's id, cleared when the target row goes away.
struct StoreLink {
    QString name;
    QString target;
    /// Fetches of the owning entity carry the linked row along.
    bool expanded = false;
};

/// One entity: a table keyed by a 64-bit `id`, then its attributes and links in declaration order.
struct StoreEntityDescription {
    QString name;
    std::vector<StoreAttribute> attributes;
    std::vector<StoreLink> links;
    /// Column lists to index, for the lookups and orders the queries use. A column followed by
    /// " DESC" is kept in falling order, so a list read newest first and then by ascending id
    /// needs no sorting.
    std::vector<QStringList> indexes;

    /// Column position of an attribute or link in a fetched row; 0 is `id`.
    std::optional<int> columnIndex(const QString& column) const;
    std::optional<StoreType> attributeType(const QString& column) const;
    bool hasColumn(const QString& column) const { return columnIndex(column).has_value(); }
    int columnCount() const { return 1 + int(attributes.size() + links.size()); }
};

/// The model of a store: its entities and a version that changes whenever the tables do.
class StoreSchema {
public:
    StoreSchema(QString name, int version, std::vector<StoreEntityDescription> entities);

    const QString& name() const { return name_; }
    int version() const { return version_; }
    const std::vector<StoreEntityDescription>& entities() const { return entities_; }
    const StoreEntityDescription* entity(const QString& name) const;

    /// Entities with a link to `target`: their rows change when a target row is deleted.
    QStringList entitiesLinkingTo(const QString& target) const;

    /// Whether every name is a plain identifier and every link target exists; only such a schema
    /// is turned into SQL.
    bool isValid() const;
    /// CREATE statements for the tables and their indexes.
    QStringList createStatements() const;

    static bool isIdentifier(const QString& name);
    static QString quoted(const QString& identifier);

private:
    QString name_;
    int version_;
    std::vector<StoreEntityDescription> entities_;
};

} // namespace vimble
