#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vimble {

/// What one committed transaction changed, by entity.
struct StoreChanges {
    struct EntityChanges {
        /// Rows inserted or updated.
        QSet<qint64> upserted;
        /// Rows deleted, or rows whose links the database cleared.
        bool removed = false;
    };

    QHash<QString, EntityChanges> entities;

    bool isEmpty() const { return entities.isEmpty(); }
    bool touches(const QString& entity) const { return entities.contains(entity); }
    QSet<qint64> upserted(const QString& entity) const { return entities.value(entity).upserted; }
};

} // namespace vimble
