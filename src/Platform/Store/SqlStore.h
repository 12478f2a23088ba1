#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Store/StoreChanges.h"
#include "Platform/Store/StoreError.h"
#include "Platform/Store/StoreSchema.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace vimble {

class SerialQueue;
class StoreContext;

/// A SQLite store with one connection, used only on the store's own serial queue. Each queued
/// block runs in one transaction: a block whose write failed is rolled back and reported, and
/// never rides along with a later one. After a commit, change observers run on the queue.
class SqlStore {
public:
    using Block = std::function<void(StoreContext&)>;
    using FailureReport = std::function<void(const StoreError&)>;
    using ChangeObserver = std::function<void(StoreContext&, const StoreChanges&)>;

    /// Opens the file at `path` (created with mode 0600), or an in-memory store when `path` is
    /// empty. A file that cannot be opened or read is reported, deleted and made anew; when that
    /// fails too, the store lives in memory. Never null for a valid schema.
    static std::shared_ptr<SqlStore> open(StoreSchema schema, const QString& path);
    ~SqlStore();

    SqlStore(const SqlStore&) = delete;
    SqlStore& operator=(const SqlStore&) = delete;

    /// Queues `block` and returns at once.
    void perform(Block block, FailureReport onFailure = printFailure);
    /// Runs `block` and waits for it; called on the store's queue, it runs at once inside the
    /// running block's transaction.
    void performAndWait(const Block& block, FailureReport onFailure = printFailure);
    bool isCurrent() const;

    /// Lets the blocks already queued finish, each whole, then closes the connection on the
    /// queue and stops its thread. Every block queued afterwards is dropped without a report.
    void close();

    Cancellable observeChanges(ChangeObserver observer);

    const StoreSchema& schema() const { return schema_; }
    /// The file in use; empty when the store lives in memory.
    QString path() const { return path_; }
    bool isInMemory() const { return path_.isEmpty(); }

    /// Prints "CDERROR: " and the error's description.
    static void printFailure(const StoreError& error);
    static void ignoreFailure(const StoreError&) { }

private:
    SqlStore(StoreSchema schema);

    void runBlock(const Block& block, const FailureReport& onFailure);
    std::optional<StoreError> openConnection(const QString& path);
    void closeConnection();

    const StoreSchema schema_;
    const QString connectionName_;
    QString path_;
    std::unique_ptr<StoreContext> context_;
    int depth_ = 0;

    struct Observers {
        std::mutex mutex;
        std::uint64_t next = 1;
        std::map<std::uint64_t, std::shared_ptr<ChangeObserver>> entries;
    };
    std::shared_ptr<Observers> observers_;

    // Last, so that its thread stops first and queued blocks still find the connection.
    std::unique_ptr<SerialQueue> queue_;
};

} // namespace vimble
