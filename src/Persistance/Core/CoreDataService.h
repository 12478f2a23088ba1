#pragma once

#include <QString>

#include <memory>

namespace vimble {

class SqlStore;
struct StoreError;

/// The storage every provider, store-writing service and query stream works on.
class CoreDataService {
public:
    /// The shared storage over the shared manager's store, made on first read.
    static CoreDataService& background();

    explicit CoreDataService(std::shared_ptr<SqlStore> moc);

    const std::shared_ptr<SqlStore>& moc() const { return moc_; }

    /// Queues the deletion of every object of every entity, entity by entity in model order.
    void clearAllEntities();
    /// Queues the deletion of every object of one entity of the model.
    void clearDeepObjectEntity(const QString& entityName);

    /// The console line of a failed deletion of objects of `entityName`.
    static void printDeletionFailure(const QString& entityName, const StoreError& error);

private:
    std::shared_ptr<SqlStore> moc_;
};

} // namespace vimble
