// Store throughput: provider upserts, query-stream re-evaluation and first emission, against
// raw prepared SQLite statements as the floor.
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/StoreModel.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Store/StoreContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <condition_variable>
#include <memory>

using namespace vimble;

namespace {

constexpr qint64 topicId = 1;
constexpr int authorCount = 50;

// Every author gets the same fixed timestamps, so writing the same author again on a later page
// stores the same values.
APIUser author(qint64 id)
{
    APIUser user;
    user.id = id;
    user.uid = QStringLiteral("uid-") + QString::number(id);
    user.displayName = QStringLiteral("Author ") + QString::number(id);
    user.createdAt = user.updatedAt = QDateTime::fromMSecsSinceEpoch(1000, QTimeZone::utc());
    return user;
}

// The author cycles through all 50 users, for example id 1 gives author 2, id 49 gives 50 and id
// 50 gives 1. createdAt rises one second per id, so sorting by createdAt sorts by id. prevId is
// always set, to 0 for message 1.
APIMessage message(qint64 id)
{
    APIMessage value;
    value.id = id;
    value.authorId = 1 + id % authorCount;
    value.type = QStringLiteral("text");
    value.content = QStringLiteral("A message of ordinary length, about as long as people write them.");
    value.chatId = topicId;
    value.likesCount = id % 7;
    value.createdAt = value.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + id * 1000, QTimeZone::utc());
    value.prevId = id - 1;
    return value;
}

/// The distinct authors of the messages `first` to `first + count - 1`.
std::vector<qint64> authorsOfPage(qint64 first, qint64 count)
{
    // Authors repeat every 50 ids, so the loop stops once all 50 are found. A page of 30 gives 30
    // authors; a page of 10,000 gives all 50 after reading its first 50 ids, not all 10,000.
    std::vector<qint64> ids;
    for (qint64 id = first; id < first + count && qint64(ids.size()) < authorCount; ++id) {
        const qint64 authorId = message(id).authorId;
        if (std::find(ids.begin(), ids.end(), authorId) == ids.end())
            ids.push_back(authorId);
    }
    return ids;
}

/// A fresh store file with the topic of every message.
struct Fixture {
    // Members are built in declaration order, so the directory exists before the manager opens its
    // file there, and the storage takes the manager's context. They are destroyed in reverse, so
    // the directory is removed last.
    QTemporaryDir directory;
    CoreDataManager manager { directory.filePath(QStringLiteral("VimbleDatabase.sqlite")) };
    CoreDataService storage { manager.backgroundContext() };

    Fixture()
    {
        APITopic topic;
        topic.id = topicId;
        // The topic is written first, so every message written later has its topic row.
        TopicsProvider().update({ topic, 1 }, storage);
        drain();
    }
    // Runs an empty block on the store's context and waits for it. Callers use it where earlier
    // writes must have had their turn before timing or reading stops.
    void drain() { storage.moc()->performAndWait([](StoreContext&) { }); }

    /// A page as the screens write it: its authors, then its messages, each list in one go.
    void writePage(qint64 first, qint64 count)
    {
        QList<APIUser> users;
        for (qint64 id : authorsOfPage(first, count))
            users.append(author(id));
        // Users go in before messages, so every message's author exists when the message is
        // written.
        UsersProvider().updateAll(users, storage);
        QList<MessageUpdate> messages;
        for (qint64 id = first; id < first + count; ++id)
            messages.append({ message(id), topicId });
        MessagesProvider().updateAll(messages, storage);
    }

    /// The same page one record at a time, as a caller of `update` writes it.
    void writePageOneByOne(qint64 first, qint64 count)
    {
        UsersProvider users;
        for (qint64 id : authorsOfPage(first, count))
            users.update(author(id), storage);
        MessagesProvider messages;
        for (qint64 id = first; id < first + count; ++id)
            messages.update({ message(id), topicId }, storage);
    }
};

/// Waits for a stream's next list on the store's thread.
struct Emissions {
    // The sink runs on another thread, so count and lastSize are read and written only under this
    // mutex, and changed wakes a waiter after each list.
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    qsizetype lastSize = 0;

    template <class T>
    Cancellable attach(const Publisher<QList<T>>& publisher)
    {
        return publisher.sink([this](const QList<T>& list) {
            std::lock_guard lock(mutex);
            ++count;
            lastSize = list.size();
            changed.notify_all();
        });
    }
    void waitFor(int wanted)
    {
        std::unique_lock lock(mutex);
        // wanted is an absolute count since attach, so callers read count before the call that
        // causes a list and wait for that value plus one.
        changed.wait(lock, [&] { return count >= wanted; });
    }
};

/// 10,000 messages written page by page (page size, then 1 to write each record on its own).
void BM_UpsertMessages(benchmark::State& state)
{
    const qint64 total = 10'000;
    // range(0) is the page size and range(1) is nonzero for one record per call. The Args below
    // run 30 per page, the whole 10,000 as one page, and 30 per page one by one.
    const qint64 page = state.range(0);
    const bool oneByOne = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Building and removing the store file are left out of the time, so only the writes are
        // measured.
        auto fixture = std::make_unique<Fixture>();
        state.ResumeTiming();
        for (qint64 first = 1; first <= total; first += page) {
            // The last page may be short. With pages of 30, pages start at 1, 31, …, 9991, and the
            // last holds min(30, 10,000 − 9991 + 1) = 10 messages.
            const qint64 count = std::min(page, total - first + 1);
            if (oneByOne)
                fixture->writePageOneByOne(first, count);
            else
                fixture->writePage(first, count);
        }
        // Drained inside the timed part, so writes still queued on the store's context count in
        // the figure.
        fixture->drain();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_UpsertMessages)->Args({ 30, 0 })->Args({ 10'000, 0 })->Args({ 30, 1 })->Unit(benchmark::kMillisecond)->Iterations(5);

/// How long the calling thread waits for one synchronous `update` of a message in a filled topic.
void BM_UpdateOneMessage(benchmark::State& state)
{
    Fixture fixture;
    fixture.writePage(1, 1'000);
    fixture.drain();
    MessagesProvider messages;
    qint64 likes = 0;
    for (auto _ : state) {
        APIMessage changed = message(500);
        // likesCount changes on every pass, so each update differs from the row already stored.
        changed.likesCount = ++likes;
        messages.update({ changed, topicId }, fixture.storage);
    }
}
BENCHMARK(BM_UpdateOneMessage)->Unit(benchmark::kMicrosecond);

/// A file with the store's own tables and settings, written through SQLite directly.
struct RawStore {
    QTemporaryDir directory;
    sqlite3* db = nullptr;

    RawStore()
    {
        // foreign_keys is on, so the Topic row with id 1 inserted below must exist before any
        // message refers to it.
        sqlite3_open(directory.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
        for (const char* pragma : { "PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL" })
            sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        for (const QString& statement : StoreModel::schema().createStatements())
            sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO Topic (id) VALUES (1)", nullptr, nullptr, nullptr);
    }
    // The connection is closed in the destructor body, before the directory member is destroyed
    // and removes the file.
    ~RawStore() { sqlite3_close(db); }
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `bytes` is freed when
    // this function returns.
    sqlite3_bind_text(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

/// The floor: the same pages (authors upserted, then messages) with prepared statements and
/// nothing around them, in one transaction (argument 0) or one per page (argument 1).
void BM_RawSqliteInsertMessages(benchmark::State& state)
{
    const qint64 total = 10'000;
    const qint64 page = 30;
    const bool transactionPerPage = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawStore>();
        state.ResumeTiming();
        // The statements are prepared inside the timed part, as the store must prepare its own.
        sqlite3_exec(raw->db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* user = nullptr;
        sqlite3_prepare_v2(raw->db,
                           "INSERT INTO User (id, uid, createdAt, updatedAt, displayName, role) VALUES (?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (id) DO UPDATE SET uid = excluded.uid, createdAt = excluded.createdAt, "
                           "updatedAt = excluded.updatedAt, displayName = excluded.displayName, role = excluded.role",
                           -1, &user, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw->db,
                           "INSERT INTO Message (id, authorId, type, content, chatId, isDeletedMessage, repliesCount, likesCount, "
                           "updatedAt, createdAt, isLiked, isReported, prevId, topic, user) "
                           "VALUES (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, 0, ?, ?, ?)",
                           -1, &insert, nullptr);
        for (qint64 first = 1; first <= total; first += page) {
            if (transactionPerPage && first > 1)
                sqlite3_exec(raw->db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
            // The same page bounds as BM_UpsertMessages, so both sides write the same authors and
            // messages.
            for (qint64 id : authorsOfPage(first, std::min(page, total - first + 1))) {
                const APIUser a = author(id);
                sqlite3_bind_int64(user, 1, a.id);
                bindText(user, 2, a.uid);
                sqlite3_bind_int64(user, 3, a.createdAt.toMSecsSinceEpoch());
                sqlite3_bind_int64(user, 4, a.updatedAt.toMSecsSinceEpoch());
                bindText(user, 5, *a.displayName);
                sqlite3_bind_int64(user, 6, a.role);
                sqlite3_step(user);
                sqlite3_reset(user);
            }
            for (qint64 id = first; id < std::min(first + page, total + 1); ++id) {
                const APIMessage m = message(id);
                sqlite3_bind_int64(insert, 1, m.id);
                sqlite3_bind_int64(insert, 2, m.authorId);
                bindText(insert, 3, m.type);
                bindText(insert, 4, m.content);
                sqlite3_bind_int64(insert, 5, m.chatId);
                sqlite3_bind_int64(insert, 6, m.likesCount);
                sqlite3_bind_int64(insert, 7, m.updatedAt.toMSecsSinceEpoch());
                sqlite3_bind_int64(insert, 8, m.createdAt.toMSecsSinceEpoch());
                sqlite3_bind_int64(insert, 9, *m.prevId);
                sqlite3_bind_int64(insert, 10, topicId);
                // The user column takes the author's id, the same value as authorId.
                sqlite3_bind_int64(insert, 11, m.authorId);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(user);
        sqlite3_finalize(insert);
        sqlite3_exec(raw->db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_RawSqliteInsertMessages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

/// A topic of 10,000 messages whose thread stream is subscribed and has sent its first fetch.
struct WatchedThread {
    Fixture fixture;
    // fixture is declared first, so its storage exists when the publisher takes its context.
    CDPublisher<Message> thread { { Message::Predicate::topicId(topicId), { { Message::SortKey::createdAt, true } }, std::nullopt },
                                  fixture.storage.moc() };
    Emissions emissions;
    // Declared last, so the subscription is cancelled first on destruction, before emissions and
    // the publisher it feeds are destroyed.
    Cancellable subscription;

    WatchedThread()
    {
        fixture.writePage(1, 10'000);
        fixture.drain();
        subscription = emissions.attach(thread.publisher());
        // The count starts at the subscription; the second list is the one the struct's comment
        // calls the first fetch.
        emissions.waitFor(2);
    }
};

void BM_StreamAfterOneUpsertIn10kTopic(benchmark::State& state)
{
    WatchedThread watched;
    // Starts above any value message() gives (0 to 6), so even the first update changes the stored
    // row.
    qint64 likes = 100;
    MessagesProvider messages;
    for (auto _ : state) {
        APIMessage changed = message(5'000);
        changed.likesCount = ++likes;
        // Read before the update, so a list sent while update runs still ends the wait.
        const int before = watched.emissions.count;
        messages.update({ changed, topicId }, watched.fixture.storage);
        watched.emissions.waitFor(before + 1);
    }
}
BENCHMARK(BM_StreamAfterOneUpsertIn10kTopic)->Unit(benchmark::kMillisecond);

/// A thread of 10,000 messages fetched again and sent whole, as after a filter switch.
void BM_StreamRefetchOf10kTopic(benchmark::State& state)
{
    WatchedThread watched;
    for (auto _ : state) {
        const int before = watched.emissions.count;
        watched.thread.triggerFetch();
        watched.emissions.waitFor(before + 1);
    }
    // Checked once after the loop, on the last list sent.
    if (watched.emissions.lastSize != 10'000)
        state.SkipWithError("unexpected list size");
}
BENCHMARK(BM_StreamRefetchOf10kTopic)->Unit(benchmark::kMillisecond);

/// The floor of that: the same rows with their authors through one indexed SELECT, every column read.
void BM_RawSelectOf10kTopic(benchmark::State& state)
{
    Fixture fixture;
    fixture.writePage(1, 10'000);
    fixture.drain();
    sqlite3* db = nullptr;
    // A second connection to the store's own file, opened after the drain so all 10,000 rows are
    // there to read.
    sqlite3_open(fixture.manager.storePath().toUtf8().constData(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT t.*, j0.* FROM Message t LEFT JOIN User j0 ON j0.id = t.user WHERE t.topic = ? "
                       "ORDER BY t.createdAt ASC, t.id ASC",
                       -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int64(select, 1, topicId);
        qint64 rows = 0;
        qint64 sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(select); ++column) {
                // Every column is read. A text column adds its byte length and its first byte, and
                // any other column adds its value as an integer, so the reads feed sum and are not
                // dropped.
                if (sqlite3_column_type(select, column) == SQLITE_TEXT)
                    sum += sqlite3_column_bytes(select, column) + *sqlite3_column_text(select, column);
                else
                    sum += sqlite3_column_int64(select, column);
            }
        }
        // Reset lets the same prepared statement run again on the next pass.
        sqlite3_reset(select);
        benchmark::DoNotOptimize(sum);
        if (rows != 10'000)
            state.SkipWithError("unexpected row count");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSelectOf10kTopic)->Unit(benchmark::kMillisecond);

void BM_FirstEmissionOf1000Topics(benchmark::State& state)
{
    Fixture fixture;
    // Together with topic 1 from the Fixture this makes 1,000 topics, the size the first list is
    // checked against.
    for (qint64 id = 2; id <= 1'000; ++id) {
        APITopic topic;
        topic.id = id;
        topic.title = QStringLiteral("Topic ") + QString::number(id);
        topic.contentUpdatedAt = QDateTime::fromMSecsSinceEpoch(id * 1000, QTimeZone::utc());
        TopicsProvider().update({ topic, 1 + id % authorCount }, fixture.storage);
    }
    // Messages 1 to 50 bring in all 50 authors, since their author ids cover 1 to 50.
    fixture.writePage(1, authorCount);
    fixture.drain();
    for (auto _ : state) {
        // The publisher, its subscription and the wait for its second list are all timed, once per
        // iteration, on a store already filled.
        CDPublisher<Topic> topics({ Topic::Predicate::notDeleted(), { { Topic::SortKey::contentUpdatedAt, false } }, std::nullopt },
                                  fixture.storage.moc());
        Emissions emissions;
        // Destroyed in reverse order at the end of each pass: the subscription first, then
        // emissions, then the publisher.
        auto subscription = emissions.attach(topics.publisher());
        emissions.waitFor(2);
        if (emissions.lastSize != 1'000)
            state.SkipWithError("unexpected list size");
    }
}
BENCHMARK(BM_FirstEmissionOf1000Topics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Built before any benchmark runs, so the store's Qt objects have an application to run in.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
