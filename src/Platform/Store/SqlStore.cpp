/*
 * Implements a store that keeps one named QtSql SQLite connection and runs its work on its own
 * serial queue. open builds the store and, on the queue, tries the file, then a freshly made file,
 * then memory; openConnection configures the connection, rebuilds the tables when the recorded
 * schema version differs, and creates the StoreContext that blocks work through. runBlock wraps
 * each outermost block in a transaction, reports failures, and after a commit with changes passes
 * them to the observers, while depth_ makes nested calls join the running work. The observer list
 * sits behind its own mutex and shared pointer so cancelling works from any thread.
 */
#include "Platform/Store/SqlStore.h"

#include "Platform/Dispatch/SerialQueue.h"
#include "Platform/Foundation/Console.h"
#include "Platform/Store/StoreContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vimble {

namespace {

QString nextConnectionName()
{
    // One counter for every store in the process, so each store gets its own name, as QtSql keeps
    // connections by name.
    static std::atomic<int> counter { 0 };
    return QStringLiteral("vimble-store-") + QString::number(++counter);
}


void removeStoreFiles(const QString& path)
{
    // Besides the main file this removes SQLite's write-ahead log, shared-memory and rollback
    // journal files, so none of a broken store's side files reach the new one.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") })
        QFile::remove(path + suffix);
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

SqlStore::SqlStore(StoreSchema schema)
    : schema_(std::move(schema))
    , connectionName_(nextConnectionName())
    , observers_(std::make_shared<Observers>())
    , queue_(std::make_unique<SerialQueue>("vimble.store"))
{
}

std::shared_ptr<SqlStore> SqlStore::open(StoreSchema schema, const QString& path)
{
    // An invalid schema is the only case that yields null.
    if (!schema.isValid())
        return nullptr;
    // Built with new because the constructor is private and make_shared cannot reach it.
    std::shared_ptr<SqlStore> store(new SqlStore(std::move(schema)));
    // Waiting here makes open synchronous: the returned store already has its connection, or has
    // fallen back to memory.
    store->queue_->performAndWait([&] {
        if (path.isEmpty()) {
            if (auto error = store->openConnection(QString()))
                printFailure(*error);
            return;
        }
        auto error = store->openConnection(path);
        if (!error)
            return;
        // The store only caches what the service sent, so a broken file is replaced.
        printFailure(*error);
        // The connection is closed before the files are deleted so it no longer holds the old
        // file.
        store->closeConnection();
        removeStoreFiles(path);
        error = store->openConnection(path);
        if (!error)
            return;
        printFailure(*error);
        store->closeConnection();
        // Last resort: an in-memory database, which leaves path_ empty so isInMemory reports true.
        if (auto memoryError = store->openConnection(QString()))
            printFailure(*memoryError);
    });
    return store;
}

SqlStore::~SqlStore()
{
    // Inline when released by a block of its own; the queue then finishes on its own thread.
    queue_->performAndWait([this] { closeConnection(); });
}

std::optional<StoreError> SqlStore::openConnection(const QString& path)
{
    // path_ is set before any step can fail, so after a failed attempt it still names the file
    // that was tried.
    path_ = path;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        if (!QDir().mkpath(info.absolutePath()))
            return StoreError { QStringLiteral("cannot make the store's folder") };
        // The file is created up front so its permissions can be restricted before SQLite writes
        // to it.
        if (!info.exists()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return StoreError { QStringLiteral("cannot create the store file") };
            file.close();
        }
        QFile::setPermissions(path, ownerOnly);
    }

    {
        // The QSqlDatabase and QSqlQuery objects live only in this scope, so none outlives the
        // checks.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        database.setDatabaseName(path.isEmpty() ? QStringLiteral(":memory:") : path);
        if (!database.open())
            return StoreError::from(database.lastError());

        QSqlQuery query(database);
        auto run = [&query](const QString& sql) -> std::optional<StoreError> {
            if (!query.exec(sql))
                return StoreError::from(query.lastError());
            return std::nullopt;
        };
        // Every open enforces foreign keys, chooses WAL journaling and relaxes syncing to NORMAL.
        for (const char* pragma : { "PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL" }) {
            if (auto error = run(QString::fromLatin1(pragma)))
                return error;
        }
        if (auto error = run(QStringLiteral("PRAGMA user_version")))
            return error;
        // user_version is 0 on a fresh file, so any schema version other than 0 triggers the
        // rebuild below.
        const int version = query.next() ? query.value(0).toInt() : 0;
        query.finish();

        if (version != schema_.version()) {
            // A new file, or an older layout that is dropped: the store only caches server data.
            if (auto error = run(QStringLiteral("PRAGMA foreign_keys = OFF")))
                return error;
            QStringList tables;
            if (auto error = run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
                return error;
            while (query.next())
                tables.append(query.value(0).toString());
            query.finish();
            if (!database.transaction())
                return StoreError::from(database.lastError());
            QStringList statements;
            for (const QString& table : tables)
                statements.append(QStringLiteral("DROP TABLE \"") + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
            statements += schema_.createStatements();
            // The version is written in the same transaction, so a failed rebuild keeps the old
            // version and the rebuild runs again on the next open.
            statements.append(QStringLiteral("PRAGMA user_version = ") + QString::number(schema_.version()));
            for (const QString& statement : statements) {
                if (auto error = run(statement)) {
                    database.rollback();
                    return error;
                }
            }
            if (!database.commit())
                return StoreError::from(database.lastError());
            if (auto error = run(QStringLiteral("PRAGMA foreign_keys = ON")))
                return error;
        }
        // Reading every table proves the file is whole enough to serve.
        for (const auto& entity : schema_.entities()) {
            if (auto error = run(QStringLiteral("SELECT COUNT(*) FROM ") + StoreSchema::quoted(entity.name)))
                return error;
            query.finish();
        }
    }
    // Permissions are applied again once SQLite has opened and written the file.
    if (!path.isEmpty())
        QFile::setPermissions(path, ownerOnly);
    // The context exists only after every check passed; runBlock treats a missing context as a
    // closed store.
    context_ = std::make_unique<StoreContext>(schema_, connectionName_);
    return std::nullopt;
}

void SqlStore::closeConnection()
{
    // The context goes first, since its prepared statements belong to the connection being closed.
    context_.reset();
    if (QSqlDatabase::contains(connectionName_)) {
        {
            // Fetched without opening it, and scoped so this handle is released before
            // removeDatabase.
            QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

void SqlStore::close()
{
    // A block queued while this runs finds the connection closed and does nothing.
    queue_->perform([this] { closeConnection(); });
    queue_->close();
}

void SqlStore::perform(Block block, FailureReport onFailure)
{
    // The block and its failure report are moved into the queued closure, which owns them until it
    // runs.
    queue_->perform([this, block = std::move(block), onFailure = std::move(onFailure)] { runBlock(block, onFailure); });
}

void SqlStore::performAndWait(const Block& block, FailureReport onFailure)
{
    // Capturing by reference works because this call returns only after the block has run.
    queue_->performAndWait([&] { runBlock(block, onFailure); });
}

bool SqlStore::isCurrent() const
{
    return queue_->isCurrent();
}

void SqlStore::runBlock(const Block& block, const FailureReport& onFailure)
{
    // With no context the store is closed or never opened: the block is dropped and onFailure is
    // not called.
    if (!context_)
        return;
    // A nested call, from a block or an observer through performAndWait, runs directly without its
    // own transaction; its writes' failures surface through the outer block's failure check, and
    // this onFailure is not used.
    if (depth_ > 0) {
        block(*context_);
        return;
    }
    if (auto error = context_->begin()) {
        if (onFailure)
            onFailure(*error);
        return;
    }
    ++depth_;
    block(*context_);
    --depth_;

    // A write that failed earlier in the block is held by the context, so the commit is skipped
    // and all is rolled back even if later writes succeeded.
    std::optional<StoreError> failure = context_->failure();
    if (!failure)
        failure = context_->commit();
    if (failure) {
        context_->rollback();
        if (onFailure)
            onFailure(*failure);
        return;
    }
    // takeChanges also empties the context's record, so the next transaction starts with none.
    const StoreChanges changes = context_->takeChanges();
    if (changes.isEmpty())
        return;
    // Observers are copied under the lock and called after releasing it, so an observer may add or
    // cancel observers without deadlocking.
    std::vector<std::shared_ptr<ChangeObserver>> observers;
    {
        std::lock_guard lock(observers_->mutex);
        for (const auto& [id, observer] : observers_->entries)
            observers.push_back(observer);
    }
    // Raising depth_ makes a performAndWait from an observer run its block directly rather than
    // starting another transaction and notifying observers again.
    ++depth_;
    for (const auto& observer : observers)
        (*observer)(*context_, changes);
    --depth_;
}

Cancellable SqlStore::observeChanges(ChangeObserver observer)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(observers_->mutex);
        // Ids start at 1 and only grow, so a cancelled observer's id is never reused.
        id = observers_->next++;
        observers_->entries.emplace(id, std::make_shared<ChangeObserver>(std::move(observer)));
    }
    // Only a weak pointer is captured, so cancelling after the store is destroyed does nothing.
    std::weak_ptr<Observers> weak = observers_;
    return Cancellable([weak, id] {
        if (auto observers = weak.lock()) {
            std::lock_guard lock(observers->mutex);
            observers->entries.erase(id);
        }
    });
}

void SqlStore::printFailure(const StoreError& error)
{
    consolePrint(QStringLiteral("CDERROR: ") + error.description);
}

} // namespace vimble
