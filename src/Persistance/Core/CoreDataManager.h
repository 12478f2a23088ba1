#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace vimble {

class SqlStore;

/// Opens the store "VimbleDatabase" on first use and keeps it until it is closed; the shared
/// manager's store is closed when the application quits. One SQLite connection on one serial
/// queue serves as both the container and the background context of the other platform.
class CoreDataManager {
public:
    /// The store file "VimbleDatabase.sqlite" in the host application's data folder.
    static CoreDataManager& shared();

    /// A manager over the file at `storePath`; an empty path keeps the store in memory.
    explicit CoreDataManager(QString storePath);
    ~CoreDataManager();

    const QString& model() const;
    const QString& storePath() const { return storePath_; }

    /// The store, opened on the first read.
    std::shared_ptr<SqlStore> persistentContainer();
    /// The store's one queue and connection; every read and write goes through it.
    std::shared_ptr<SqlStore> backgroundContext() { return persistentContainer(); }

    /// Lets the store's queued work finish and closes it; later work on it is dropped.
    void close();

private:
    const QString storePath_;
    std::once_flag opened_;
    std::atomic<bool> closed_ = false;
    std::shared_ptr<SqlStore> store_;
};

} // namespace vimble
