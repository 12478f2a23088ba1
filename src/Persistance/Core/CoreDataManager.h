#pragma once

#include <QString>

#include <memory>
#include <mutex>

namespace vimble {

class SqlStore;

/// Opens the store "VimbleDatabase" on first use and keeps it for the life of the process.
/// One SQLite connection on one serial queue serves as both the container and the background
/// context of the other platform.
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

private:
    const QString storePath_;
    std::once_flag opened_;
    std::shared_ptr<SqlStore> store_;
};

} // namespace vimble
