// Store throughput: provider upserts, query-stream re-evaluation and first emission, against
// raw prepared SQLite statements as the floor.
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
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

APIUser author(qint64 id)
{
    APIUser user;
    user.id = id;
    user.uid = QStringLiteral("uid-") + QString::number(id);
    user.displayName = QStringLiteral("Author ") + QString::number(id);
    user.createdAt = user.updatedAt = QDateTime::fromMSecsSinceEpoch(1000, QTimeZone::utc());
    return user;
}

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

/// A fresh store file with the topic of every message.
struct Fixture {
    QTemporaryDir directory;
    CoreDataManager manager { directory.filePath(QStringLiteral("VimbleDatabase.sqlite")) };
    CoreDataService storage { manager.backgroundContext() };

    Fixture()
    {
        APITopic topic;
        topic.id = topicId;
        TopicsProvider().update({ topic, 1 }, storage);
        drain();
    }
    void drain() { storage.moc()->performAndWait([](StoreContext&) { }); }

    void writePage(qint64 first, qint64 count)
    {
        UsersProvider users;
        for (qint64 id = 1; id <= std::min<qint64>(count, authorCount); ++id)
            users.update(author(id), storage);
        MessagesProvider messages;
        for (qint64 id = first; id < first + count; ++id)
            messages.update({ message(id), topicId }, storage);
    }
};

/// Waits for a stream's next list on the store's thread.
struct Emissions {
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
        changed.wait(lock, [&] { return count >= wanted; });
    }
};

void BM_UpsertMessages(benchmark::State& state)
{
    const qint64 total = 10'000;
    const qint64 page = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>();
        state.ResumeTiming();
        for (qint64 first = 1; first <= total; first += page)
            fixture->writePage(first, std::min(page, total - first + 1));
        fixture->drain();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_UpsertMessages)->Arg(30)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawSqliteInsertMessages(benchmark::State& state)
{
    const int total = 10'000;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir directory;
        sqlite3* db = nullptr;
        sqlite3_open(directory.filePath(QStringLiteral("raw.sqlite")).toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE Message (id INTEGER PRIMARY KEY, authorId INTEGER, chatId INTEGER, content TEXT, createdAt INTEGER, "
                     "likesCount INTEGER, prevId INTEGER, type TEXT, updatedAt INTEGER, topic INTEGER, user INTEGER)",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Message VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (int id = 1; id <= total; ++id) {
            const APIMessage m = message(id);
            const QByteArray content = m.content.toUtf8();
            sqlite3_bind_int64(insert, 1, m.id);
            sqlite3_bind_int64(insert, 2, m.authorId);
            sqlite3_bind_int64(insert, 3, m.chatId);
            sqlite3_bind_text(insert, 4, content.constData(), int(content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 5, m.createdAt.toMSecsSinceEpoch());
            sqlite3_bind_int64(insert, 6, m.likesCount);
            sqlite3_bind_int64(insert, 7, *m.prevId);
            sqlite3_bind_text(insert, 8, "text", 4, SQLITE_STATIC);
            sqlite3_bind_int64(insert, 9, m.updatedAt.toMSecsSinceEpoch());
            sqlite3_bind_int64(insert, 10, topicId);
            sqlite3_bind_int64(insert, 11, m.authorId);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_RawSqliteInsertMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamAfterOneUpsertIn10kTopic(benchmark::State& state)
{
    Fixture fixture;
    fixture.writePage(1, 10'000);
    fixture.drain();
    CDPublisher<Message> thread({ Message::Predicate::topicId(topicId), { { Message::SortKey::createdAt, true } }, std::nullopt },
                                fixture.storage.moc());
    Emissions emissions;
    auto subscription = emissions.attach(thread.publisher());
    emissions.waitFor(2);
    qint64 likes = 100;
    MessagesProvider messages;
    for (auto _ : state) {
        APIMessage changed = message(5'000);
        changed.likesCount = ++likes;
        const int before = emissions.count;
        messages.update({ changed, topicId }, fixture.storage);
        emissions.waitFor(before + 1);
    }
}
BENCHMARK(BM_StreamAfterOneUpsertIn10kTopic)->Unit(benchmark::kMillisecond);

void BM_FirstEmissionOf1000Topics(benchmark::State& state)
{
    Fixture fixture;
    for (qint64 id = 2; id <= 1'000; ++id) {
        APITopic topic;
        topic.id = id;
        topic.title = QStringLiteral("Topic ") + QString::number(id);
        topic.contentUpdatedAt = QDateTime::fromMSecsSinceEpoch(id * 1000, QTimeZone::utc());
        TopicsProvider().update({ topic, 1 + id % authorCount }, fixture.storage);
    }
    fixture.writePage(1, authorCount);
    fixture.drain();
    for (auto _ : state) {
        CDPublisher<Topic> topics({ Topic::Predicate::notDeleted(), { { Topic::SortKey::contentUpdatedAt, false } }, std::nullopt },
                                  fixture.storage.moc());
        Emissions emissions;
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
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
