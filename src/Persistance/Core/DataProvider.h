/*
 * Gives typed, synchronous access to one entity's objects. Each read builds a store fetch from a
 * predicate, a sort order and a limit, waits on the store's queue, and turns rows into values
 * through `EntityTraits`. Deletions are queued and report failures to the console. Subclasses may
 * override any of these virtual methods.
 */
#pragma once

#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/StoreModel.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <QList>

#include <optional>

namespace vimble {

/// Counts, reads and deletes the objects of one entity. Reads wait for the store's queue (and
/// run at once on it) and answer 0, an empty list or none when the store fails; deletions are
/// queued.
template <class EntityType>
class DataProvider {
public:
    using Entity = EntityType;
    using PersistentStorage = CoreDataService;
    using Predicate = typename Entity::Predicate;
    using SortDescriptors = QList<SortDescriptor<Entity>>;

    virtual ~DataProvider() = default;

    virtual qint64 count(CoreDataService& storage) const
    {
        qint64 result = 0;
        // Waits for the queue; a failed count leaves `result` at 0, the same as an empty entity.
        storage.moc()->performAndWait([&](StoreContext& context) {
            auto counted = context.count(StoreFetch { EntityTraits<Entity>::entityName(), {}, {}, 0, 0 });
            if (counted)
                result = counted.value();
        }, SqlStore::ignoreFailure);
        return result;
    }

    // Queued through the storage, not performed before this returns.
    virtual void clearAll(CoreDataService& storage) const { storage.clearDeepObjectEntity(EntityTraits<Entity>::entityName()); }

    /// A limit or offset of 0 or less, or none, does not restrict.
    virtual QList<Entity> allObjects(CoreDataService& storage, const Predicate& selectionPredicate,
                                     const SortDescriptors& sortDescriptors, std::optional<qint64> fetchLimit = std::nullopt,
                                     std::optional<qint64> offset = std::nullopt) const
    {
        FetchRequest<Entity> request { selectionPredicate, sortDescriptors, fetchLimit };
        // The offset goes to the store fetch separately, because the request carries only the
        // limit.
        return fetch(storage, storeFetch(request, offset));
    }

    virtual void deleteObjects(CoreDataService& storage, const Predicate& deletePredicate) const
    {
        const QString name = EntityTraits<Entity>::entityName();
        // The predicate's conditions select what is deleted; the sort is left empty.
        StoreFetch fetch { name, EntityTraits<Entity>::conditions(deletePredicate), {}, 0, 0 };
        // The fetch is copied into the job because the job runs after this method returns.
        storage.moc()->perform([fetch](StoreContext& context) { context.deleteWhere(fetch); },
                               [name](const StoreError& error) { CoreDataService::printDeletionFailure(name, error); });
    }

    /// The first match in the sort order, or none.
    virtual std::optional<Entity> get(CoreDataService& storage, const Predicate& selectionPredicate,
                                      const SortDescriptors& sortDescriptors) const
    {
        // Limited to 1 before fetching, so only the first row in the sort order is converted.
        FetchRequest<Entity> request { selectionPredicate, sortDescriptors, 1 };
        auto found = fetch(storage, storeFetch(request));
        if (found.isEmpty())
            return std::nullopt;
        return found.first();
    }

private:
    static QList<Entity> fetch(CoreDataService& storage, const StoreFetch& request)
    {
        QList<Entity> result;
        storage.moc()->performAndWait([&](StoreContext& context) {
            auto rows = context.fetch(request);
            // A failed fetch returns early and leaves `result` empty, the same as no matches.
            if (!rows)
                return;
            // Reserves once for the row count before converting each row.
            result.reserve(qsizetype(rows.value().size()));
            for (const auto& row : rows.value())
                result.append(EntityTraits<Entity>::fromRow(row));
        }, SqlStore::ignoreFailure);
        return result;
    }
};

} // namespace vimble
