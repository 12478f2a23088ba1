#pragma once

#include <QString>

#include <atomic>
#include <memory>

namespace vimble {

class AppCache;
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

    /// Drops everything kept for the member the device was, so that the next one starts as on
    /// a first start: the holder, fetch times and offsets in `cache` at once, and every object of
    /// every entity in one transaction, behind the store work already queued.
    void forgetMember(AppCache& cache);
    /// Moved on by each `forgetMember`. A request sent under an earlier value was sent for a
    /// member who is gone: its answer is not written.
    quint64 memberGeneration() const { return memberGeneration_; }

    /// The console line of a failed deletion of objects of `entityName`.
    static void printDeletionFailure(const QString& entityName, const StoreError& error);

private:
    std::shared_ptr<SqlStore> moc_;
    std::atomic<quint64> memberGeneration_ = 0;
};

} // namespace vimble
