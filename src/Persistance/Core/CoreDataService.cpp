/*
 * Gives the shared storage over the manager's one store and queues deletions on it. Clearing
 * entity by entity queues one job per entity and prints each failure to the console. Forgetting a
 * member first bumps the generation and clears the cache at once, then queues a single job for all
 * entities.
 */
#include "Persistance/Core/CoreDataService.h"

#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Platform/Foundation/Console.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <QStringList>

namespace vimble {

CoreDataService& CoreDataService::background()
{
    // Made on the first call; the manager's store is opened then if it is not open already.
    static CoreDataService service(CoreDataManager::shared().backgroundContext());
    return service;
}

CoreDataService::CoreDataService(std::shared_ptr<SqlStore> moc)
    : moc_(std::move(moc))
{
}

void CoreDataService::clearAllEntities()
{
    for (const auto& entity : moc_->schema().entities())
        clearDeepObjectEntity(entity.name);
}

void CoreDataService::clearDeepObjectEntity(const QString& entityName)
{
    moc_->perform([entityName](StoreContext& context) { context.deleteWhere(StoreFetch { entityName, {}, {}, 0, 0 }); },
                  [entityName](const StoreError& error) { printDeletionFailure(entityName, error); });
}

void CoreDataService::forgetMember(AppCache& cache)
{
    // Bumped before anything else, so an answer that arrives during the deletion already sees the
    // new value.
    ++memberGeneration_;
    cache.removeAll();
    QStringList entities;
    for (const auto& entity : moc_->schema().entities())
        entities.append(entity.name);
    // One transaction: a reader sees the old member's records or none, never a part of them.
    moc_->perform([entities](StoreContext& context) {
        for (const QString& entity : entities)
            context.deleteWhere(StoreFetch { entity, {}, {}, 0, 0 });
    });
}

void CoreDataService::printDeletionFailure(const QString& entityName, const StoreError& error)
{
    consolePrint(QStringLiteral("Detele all data in ") + entityName + QStringLiteral(" error: ") + error.description
                 + QLatin1Char(' ') + error.userInfoText());
}

} // namespace vimble
