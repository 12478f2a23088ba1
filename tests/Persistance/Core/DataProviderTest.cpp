/*
 * Tests DataProvider reads (count, limit, offset, sort and get), queued deletions and clearing, on
 * a fixture whose manager is built from an empty path. Two further tests drive the whole stack.
 * One opens a file-backed store lazily and clears every entity while a trigger refuses one table's
 * deletions. The other forgets the member and checks that AppCache keys are removed and that every
 * entity is dropped in a single observed commit.
 */
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/DataProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/ConsoleCapture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <mutex>

using namespace vimble;
using vimble::test::ConsoleCapture;

namespace {

// Runs every upsert in one performAndWait block, so the rows are stored before the call returns
// and the reads that follow see them.
void seedUsers(CoreDataService& storage, std::initializer_list<std::pair<qint64, qint64>> idsAndRoles)
{
    storage.moc()->performAndWait([&](StoreContext& context) {
        for (auto [id, role] : idsAndRoles)
            context.upsert(QStringLiteral("User"), id, { StoreValue::integer(QStringLiteral("role"), role) });
    });
}

// Keeps the provider's order, so comparing the lists also checks the sorting.
QList<qint64> idsOf(const QList<User>& users)
{
    QList<qint64> ids;
    for (const auto& user : users)
        ids.append(user.id);
    return ids;
}

// Members are built in declaration order, so the manager exists before storage asks it for its
// background context; swapping the two lines breaks the fixture.
class DataProviderTest : public ::testing::Test {
protected:
    CoreDataManager manager { QString() };
    CoreDataService storage { manager.backgroundContext() };
    DataProvider<User> users;
};

} // namespace

TEST_F(DataProviderTest, ReadsCountLimitOffsetSortAndGet)
{
    EXPECT_EQ(users.count(storage), 0);
    seedUsers(storage, { { 30, 1 }, { 10, 2 }, { 20, 1 }, { 40, 0 } });
    EXPECT_EQ(users.count(storage), 4);
    // With the flag false, ids come back in descending order, as the first case's expected 40, 30,
    // 20, 10 shows.
    const QList<SortDescriptor<User>> byId { { User::SortKey::id, false } };
    struct Case {
        std::optional<qint64> limit;
        std::optional<qint64> offset;
        QList<qint64> expected;
    };
    // A limit of 0 acts as no limit. Limit 2 with offset 1 skips 40 and takes 30 and 20. Offset 3
    // alone leaves only 10. An offset past the four rows gives an empty list rather than an error.
    const std::vector<Case> cases {
        { std::nullopt, std::nullopt, { 40, 30, 20, 10 } },
        { 0, std::nullopt, { 40, 30, 20, 10 } },
        { 2, 1, { 30, 20 } },
        { std::nullopt, 3, { 10 } },
        { 10, 20, {} },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(idsOf(users.allObjects(storage, User::Predicate::all(), byId, testCase.limit, testCase.offset)), testCase.expected);

    // get returns the first row in sort order, here 40 out of the four seeded ids.
    EXPECT_EQ(users.get(storage, User::Predicate::all(), byId)->id, 40);
    EXPECT_EQ(users.get(storage, User::Predicate::id(20), {})->role, 1);
    // An id with no row gives nullopt, not a default-built User.
    EXPECT_EQ(users.get(storage, User::Predicate::id(99), {}), std::nullopt);
}

TEST_F(DataProviderTest, DeletionsAreQueuedAndRunInCallOrder)
{
    seedUsers(storage, { { 1, 0 }, { 2, 0 }, { 3, 0 } });
    // Captured from here on, so that deleting a missing id is shown to print nothing.
    ConsoleCapture console;
    users.deleteObjects(storage, User::Predicate::id(2));
    // A predicate that matches no row is a no-op, not an error.
    users.deleteObjects(storage, User::Predicate::id(99));
    // Read straight after the deletions: the queued deletes must already have run, in call order.
    EXPECT_EQ(idsOf(users.allObjects(storage, User::Predicate::all(), {})), (QList<qint64> { 1, 3 }));
    users.clearAll(storage);
    EXPECT_EQ(users.count(storage), 0);
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST(CoreDataStack, OpensOnFirstReadClearsEveryEntityAndReportsFailedDeletions)
{
    QTemporaryDir directory;
    // The path sits in a data/ subfolder that does not exist yet, so opening the store has to
    // create it as well as the file.
    const QString path = directory.filePath(QStringLiteral("data/VimbleDatabase.sqlite"));
    CoreDataManager manager(path);
    EXPECT_EQ(manager.model(), QStringLiteral("VimbleDatabase"));
    // Building the manager alone writes nothing; asking for the background context is what opens
    // the store.
    EXPECT_FALSE(QFile::exists(path));
    CoreDataService storage(manager.backgroundContext());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(manager.persistentContainer(), storage.moc());

    storage.moc()->performAndWait([](StoreContext& context) {
        context.upsert(QStringLiteral("User"), 1, {});
        // Links chain Topic to User 1, Message to Topic 1 and Reply to Message 1, so each entity
        // has a row that refers to another.
        context.upsert(QStringLiteral("Topic"), 1, { StoreValue::link(QStringLiteral("topicHolder"), qint64(1)) });
        context.upsert(QStringLiteral("Message"), 1, { StoreValue::link(QStringLiteral("topic"), qint64(1)) });
        context.upsert(QStringLiteral("Reply"), 1, { StoreValue::link(QStringLiteral("message"), qint64(1)) });
    });
    {
        // A second, named connection to the same file adds a trigger that aborts any delete on
        // Reply. The inner scope destroys the handle before removeDatabase, as Qt requires for a
        // connection to be removed cleanly.
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
        side.setDatabaseName(path);
        side.open();
        QSqlQuery(side).exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Reply BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("side"));

    ConsoleCapture console;
    // Each entity is cleared separately: the refused Reply deletion leaves its row and prints one
    // line, while the other three tables still empty.
    storage.clearAllEntities();
    EXPECT_EQ(DataProvider<Topic>().count(storage), 0);
    EXPECT_EQ(DataProvider<Message>().count(storage), 0);
    EXPECT_EQ(DataProvider<User>().count(storage), 0);
    EXPECT_EQ(DataProvider<Reply>().count(storage), 1);
    // The database's words, then its details: the trigger's constraint code and its general reason.
    EXPECT_EQ(console.lines(), QStringList { QStringLiteral("Detele all data in Reply error: kept {code = 1811; reason = constraint failed}") });
}

TEST(CoreDataStack, ForgettingTheMemberDropsEveryEntityInOneCommitAndEveryCacheEntry)
{
    CoreDataManager manager { QString() };
    CoreDataService storage { manager.backgroundContext() };
    UserDefaults defaults;
    AppCache cache { defaults };
    storage.moc()->performAndWait([](StoreContext& context) {
        context.upsert(QStringLiteral("User"), 1, {});
        context.upsert(QStringLiteral("Topic"), 1, { StoreValue::link(QStringLiteral("topicHolder"), qint64(1)) });
        context.upsert(QStringLiteral("Message"), 1, { StoreValue::link(QStringLiteral("topic"), qint64(1)) });
        context.upsert(QStringLiteral("Reply"), 1, { StoreValue::link(QStringLiteral("message"), qint64(1)) });
    });
    // A fixed UTC instant, so every stored fetch time is the same known value.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());
    cache.setAccountHolderId(1);
    cache.setAllTopicsFetchTime(time);
    cache.setSubscribedTopicsFetchTime(time);
    cache.setAllTopicsOffset(30);
    cache.setSubscribedTopicsOffset(12);
    cache.saveAllMessagesFetchTime({ 1, time });
    cache.saveRepliesFetchTime({ 1, time });

    std::mutex mutex;
    std::vector<std::string> commits;
    // The observer may run off the test thread, so it appends under the mutex. Sorting the entity
    // names makes each commit comparable with a fixed string.
    Cancellable watching = storage.moc()->observeChanges([&](StoreContext&, const StoreChanges& changes) {
        QStringList entities = changes.entities.keys();
        entities.sort();
        std::lock_guard lock(mutex);
        commits.push_back(entities.join(QLatin1Char(',')).toStdString());
    });
    // Taken before forgetting, so the test can show that forgetMember moves the generation on.
    const quint64 member = storage.memberGeneration();
    storage.forgetMember(cache);

    EXPECT_NE(storage.memberGeneration(), member);
    // Every key and every offset AppCache knows must be gone from the defaults, not merely reset.
    for (const AppCache::Keys key : AppCache::allKeys())
        EXPECT_EQ(defaults.value(AppCache::rawValue(key)), std::nullopt) << AppCache::rawValue(key).toStdString();
    for (const AppCache::Offsets key : AppCache::allOffsets())
        EXPECT_EQ(defaults.value(AppCache::rawValue(key)), std::nullopt) << AppCache::rawValue(key).toStdString();
    EXPECT_EQ(DataProvider<Topic>().count(storage), 0);
    EXPECT_EQ(DataProvider<Message>().count(storage), 0);
    EXPECT_EQ(DataProvider<Reply>().count(storage), 0);
    EXPECT_EQ(DataProvider<User>().count(storage), 0);
    std::lock_guard lock(mutex);
    // Exactly one commit, naming all four entities, means no observer ever sees some tables
    // cleared and others not.
    EXPECT_EQ(commits, std::vector<std::string> { "Message,Reply,Topic,User" })
        << "readers see the earlier member whole or not at all";
}
