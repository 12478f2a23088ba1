/*
 * Checks the SQL-backed store: opening on disk, in memory or falling back to memory, fetch rules,
 * upserts, change reports, rollback of failed blocks, closing, and nested blocks. Work is passed
 * in blocks, each given a StoreContext: perform queues a block, and performAndWait runs one and
 * then returns. Errors are printed as console lines starting with "CDERROR: ", which
 * ConsoleCapture counts. Some tests add SQLite triggers through a second connection so that chosen
 * writes fail.
 */
#include "StoreTestSupport.h"

#include "support/ConsoleCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace vimble;
using namespace vimble::test;

namespace {


// Builds values for a post's title, likes, hidden and author columns. When authorId is empty, an
// empty link is written.
std::vector<StoreValue> postValues(const QString& title, qint64 likes, bool hidden = false, std::optional<qint64> authorId = {})
{
    return { StoreValue::text(QStringLiteral("title"), title), StoreValue::integer(QStringLiteral("likes"), likes),
             StoreValue::boolean(QStringLiteral("hidden"), hidden), StoreValue::link(QStringLiteral("author"), authorId) };
}

// Runs fetchIds and waits for the result. A failed fetch becomes a test failure and returns an
// empty vector.
std::vector<qint64> ids(SqlStore& store, const StoreFetch& fetch)
{
    std::vector<qint64> result;
    store.performAndWait([&](StoreContext& context) {
        auto fetched = context.fetchIds(fetch);
        EXPECT_TRUE(fetched.ok()) << fetched.error().description.toStdString();
        if (fetched)
            result = fetched.value();
    });
    return result;
}

class SqlStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory.isValid()); }
    // Each test has its own temporary directory, so every test starts with no store file.
    QString path() const { return directory.filePath(QStringLiteral("store.sqlite")); }

    QTemporaryDir directory;
};

} // namespace

TEST_F(SqlStoreTest, FileIsOwnerOnlyAndKeepsRowsAcrossReopening)
{
    {
        auto store = SqlStore::open(blogSchema(), path());
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->isInMemory());
        store->performAndWait([](StoreContext& context) { context.upsert(post, 1, postValues(QStringLiteral("kept"), 3)); });
    }
    // Checked after the first store was destroyed at the end of the block above: the file must be
    // readable and writable by its owner only.
    EXPECT_EQ(std::filesystem::status(path().toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto reopened = SqlStore::open(blogSchema(), path());
    EXPECT_EQ(ids(*reopened, { post }), std::vector<qint64> { 1 });
}

TEST_F(SqlStoreTest, BrokenFileIsReportedDeletedAndMadeAnew)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a SQLite database. Opening the file must report it once, then
        // build a new store on disk.
        file.write(QByteArray(4096, 'x'));
    }
    ConsoleCapture console;
    auto store = SqlStore::open(blogSchema(), path());
    EXPECT_EQ(console.linesStartingWith(QStringLiteral("CDERROR: ")).size(), 1);
    EXPECT_FALSE(store->isInMemory());
    store->performAndWait([](StoreContext& context) { EXPECT_TRUE(context.upsert(post, 1, postValues(QStringLiteral("a"), 0)).ok()); });
    EXPECT_EQ(ids(*store, { post }), std::vector<qint64> { 1 });
}

TEST_F(SqlStoreTest, StoreThatCannotBeMadeOnDiskLivesInMemory)
{
    QFile blocker(directory.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConsoleCapture console;
    // The path runs through a regular file as if it were a folder, so no file can be made there.
    // Two errors are printed, and the store is kept in memory and still works.
    auto store = SqlStore::open(blogSchema(), blocker.fileName() + QStringLiteral("/store.sqlite"));
    EXPECT_TRUE(store->isInMemory());
    EXPECT_EQ(console.linesStartingWith(QStringLiteral("CDERROR: ")).size(), 2);
    store->performAndWait([](StoreContext& context) { EXPECT_TRUE(context.upsert(post, 1, postValues(QStringLiteral("a"), 0)).ok()); });
    EXPECT_EQ(ids(*store, { post }), std::vector<qint64> { 1 });
}

TEST_F(SqlStoreTest, StoreOfAnotherLayoutStartsEmptyWithoutComplaint)
{
    SqlStore::open(blogSchema(1), path())->performAndWait([](StoreContext& context) {
        context.upsert(post, 1, postValues(QStringLiteral("old"), 0));
    });
    ConsoleCapture console;
    // The store on disk was written with schema version 1 and is opened with version 2. It comes
    // back empty and prints nothing.
    auto store = SqlStore::open(blogSchema(2), path());
    EXPECT_TRUE(ids(*store, { post }).empty());
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(SqlStoreTest, FetchHonoursConditionsOrderTiesLimitAndOffset)
{
    // An empty path opens a store in memory.
    auto store = SqlStore::open(blogSchema(), QString());
    store->performAndWait([](StoreContext& context) {
        // Ids 4, 2 and 5 tie on likes; the id breaks the tie.
        context.upsert(post, 4, postValues(QStringLiteral("d"), 10));
        context.upsert(post, 2, postValues(QStringLiteral("b"), 10));
        context.upsert(post, 3, postValues(QStringLiteral("c"), 30, true));
        context.upsert(post, 1, postValues(QStringLiteral("a"), 20));
        context.upsert(post, 5, postValues(QStringLiteral("e"), 10));
    });
    const std::vector<StoreSortKey> byLikes { { QStringLiteral("likes"), false } };
    struct Case {
        const char* name;
        StoreFetch fetch;
        std::vector<qint64> expected;
    };
    // Trace: sorted by likes, falling, the order is 30 (id 3), 20 (id 1), then 10 for ids 2, 4 and
    // 5 in id order. Limit 2 with offset 1 skips id 3 and gives {1, 2}, and offset 3 alone gives
    // {4, 5}. A limit of zero or below means no limit, and a list of conditions must all hold.
    const std::vector<Case> cases {
        { "every row by id", { post }, { 1, 2, 3, 4, 5 } },
        { "descending, ties by id", { post, {}, byLikes }, { 3, 1, 2, 4, 5 } },
        { "limit 0 is no limit", { post, {}, byLikes, 0 }, { 3, 1, 2, 4, 5 } },
        { "negative limit is no limit", { post, {}, byLikes, -3 }, { 3, 1, 2, 4, 5 } },
        { "limit and offset", { post, {}, byLikes, 2, 1 }, { 1, 2 } },
        { "offset alone", { post, {}, byLikes, 0, 3 }, { 4, 5 } },
        { "is false", { post, { StoreCondition::isFalse(QStringLiteral("hidden")) } }, { 1, 2, 4, 5 } },
        { "is true", { post, { StoreCondition::isTrue(QStringLiteral("hidden")) } }, { 3 } },
        { "equals and", { post, { StoreCondition::equals(QStringLiteral("likes"), 10), StoreCondition::equals(QStringLiteral("id"), 4) } }, { 4 } },
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(ids(*store, testCase.fetch), testCase.expected) << testCase.name;
}

TEST_F(SqlStoreTest, ColumnsOutsideTheSchemaAreRefusedBeforeAnySqlRuns)
{
    auto store = SqlStore::open(blogSchema(), QString());
    store->performAndWait([](StoreContext& context) {
        // Column and entity names are checked against the schema, so a name carrying SQL text is
        // refused like any unknown name.
        EXPECT_FALSE(context.fetch({ post, { StoreCondition::equals(QStringLiteral("likes; DROP TABLE Post"), 1) } }).ok());
        EXPECT_FALSE(context.fetch({ post, {}, { { QStringLiteral("nope"), true } } }).ok());
        EXPECT_FALSE(context.fetch({ QStringLiteral("Nope") }).ok());
    }, SqlStore::ignoreFailure);
    ConsoleCapture console;
    // This block runs without ignoreFailure, so the unknown column prints one error and no row is
    // written.
    store->performAndWait([](StoreContext& context) { context.upsert(post, 1, { StoreValue::integer(QStringLiteral("nope"), 1) }); });
    EXPECT_EQ(console.linesStartingWith(QStringLiteral("CDERROR: ")).size(), 1);
    EXPECT_TRUE(ids(*store, { post }).empty());
}

TEST_F(SqlStoreTest, UpsertUpdatesInPlaceAndKeepsColumnsItDoesNotWrite)
{
    auto store = SqlStore::open(blogSchema(), QString());
    store->performAndWait([](StoreContext& context) {
        context.upsert(author, 7, { StoreValue::text(QStringLiteral("name"), QStringLiteral("Ann")) });
        // The result is true when the upsert inserted a row and false when it updated an existing
        // one.
        EXPECT_TRUE(context.upsert(post, 1, postValues(QStringLiteral("first"), 1, false, 7)).value());
        // Only likes is written, so title and the author link keep their earlier values.
        EXPECT_FALSE(context.upsert(post, 1, { StoreValue::integer(QStringLiteral("likes"), 2) }).value());
    });
    store->performAndWait([](StoreContext& context) {
        auto rows = context.fetch({ post });
        ASSERT_EQ(rows.value().size(), 1u);
        const StoreRow& row = rows.value().front();
        EXPECT_EQ(row.text(1), QStringLiteral("first"));
        EXPECT_EQ(row.integer(2), 2);
        EXPECT_EQ(row.integer(5), 7); // the link survived the update
        EXPECT_EQ(row.text(7), QStringLiteral("Ann")); // the expanded author
    });
}

TEST_F(SqlStoreTest, DeletingATargetClearsTheLinksAndReportsBothEntities)
{
    auto store = SqlStore::open(blogSchema(), QString());
    std::vector<StoreChanges> seen;
    // The observer is called once for each of the two blocks below: the first reports post 1 as
    // upserted, the second reports the delete.
    auto observation = store->observeChanges([&](StoreContext&, const StoreChanges& changes) { seen.push_back(changes); });
    store->performAndWait([](StoreContext& context) {
        context.upsert(author, 7, { StoreValue::text(QStringLiteral("name"), QStringLiteral("Ann")) });
        context.upsert(post, 1, postValues(QStringLiteral("p"), 0, false, 7));
    });
    // Deleting the author clears the post's link to it. The post entity is therefore reported as
    // removed too, and its link column reads null.
    store->performAndWait([](StoreContext& context) { context.deleteWhere({ author }); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].upserted(post), QSet<qint64> { 1 });
    EXPECT_TRUE(seen[1].entities.value(author).removed);
    EXPECT_TRUE(seen[1].entities.value(post).removed);
    store->performAndWait([](StoreContext& context) { EXPECT_TRUE(context.fetch({ post }).value().front().isNull(5)); });
}

TEST_F(SqlStoreTest, FailedWriteRollsBackItsWholeBlockPrintsOnceAndNeverRidesAlong)
{
    auto store = SqlStore::open(blogSchema(), path());
    // The trigger refuses any insert titled 'boom'. An empty returned string means the statement
    // ran.
    ASSERT_EQ(runOnSideConnection(path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Post WHEN NEW.title = 'boom' "
                                                         "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END")),
              QString());
    int notifications = 0;
    auto observation = store->observeChanges([&](StoreContext&, const StoreChanges&) { ++notifications; });
    ConsoleCapture console;
    // Row 2 fails, and later upserts in the same block fail as well. The whole block is rolled
    // back, so row 1 is lost too. The error prints once, and this block sends no change report.
    store->perform([](StoreContext& context) {
        context.upsert(post, 1, postValues(QStringLiteral("before"), 0));
        context.upsert(post, 2, postValues(QStringLiteral("boom"), 0));
        EXPECT_FALSE(context.upsert(post, 3, postValues(QStringLiteral("after"), 0)).ok());
    });
    store->perform([](StoreContext& context) { context.upsert(post, 4, postValues(QStringLiteral("next"), 0)); });
    // Waits for both queued blocks to finish before the checks.
    drain(*store);
    EXPECT_EQ(console.linesStartingWith(QStringLiteral("CDERROR: ")), QStringList { QStringLiteral("CDERROR: refused by trigger") });
    EXPECT_EQ(ids(*store, { post }), std::vector<qint64> { 4 });
    EXPECT_EQ(notifications, 1);
}

TEST_F(SqlStoreTest, ClosingFinishesEveryQueuedBlockWholeAndDropsTheLaterOnesWithoutAReport)
{
    constexpr int rowsPerBlock = 50;
    auto store = SqlStore::open(blogSchema(), path());
    ConsoleCapture console;
    auto writeBlock = [&store](int block) {
        store->perform([block](StoreContext& context) {
            // Ids block*50+row never overlap: block 0 writes 1..50 and block 1 writes 51..100.
            for (int row = 1; row <= rowsPerBlock; ++row)
                context.upsert(post, block * rowsPerBlock + row, postValues(QStringLiteral("queued"), row));
        });
    };
    for (int block = 0; block < 20; ++block)
        writeBlock(block);
    // Another thread keeps writing while the store closes.
    std::atomic<bool> closed = false;
    std::thread writer([&] {
        // Keeps queuing blocks while close runs, so some arrive after it.
        for (int block = 20; !closed; ++block)
            writeBlock(block);
    });

    store->close();
    closed = true;
    writer.join();
    bool ranLate = false;
    // Neither of these blocks may run once the store is closed, whether queued or waited on.
    store->perform([&](StoreContext&) { ranLate = true; });
    store->performAndWait([&](StoreContext&) { ranLate = true; });
    store.reset();

    EXPECT_FALSE(ranLate);
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
    auto reopened = SqlStore::open(blogSchema(), path());
    const std::vector<qint64> written = ids(*reopened, { post });
    // All 1000 rows queued before close must be present. The count must be a multiple of 50, which
    // shows that no block was written in part.
    EXPECT_GE(written.size(), 20u * rowsPerBlock) << "a block queued before the close was dropped";
    EXPECT_EQ(written.size() % rowsPerBlock, 0u) << "a block was written in part";
}

TEST_F(SqlStoreTest, NestedWaitingBlockRunsAtOnceInsideTheRunningTransaction)
{
    auto store = SqlStore::open(blogSchema(), path());
    ASSERT_EQ(runOnSideConnection(path(), QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Post WHEN NEW.likes = 99 "
                                                         "BEGIN SELECT RAISE(ABORT, 'no'); END")),
              QString());
    std::vector<int> order;
    store->performAndWait([&](StoreContext& context) {
        context.upsert(post, 1, postValues(QStringLiteral("a"), 0));
        // Called inside a running block, this waits for nothing: it runs at once in the same
        // transaction, so order is 1 then 2. Its update to likes 99 is refused by the trigger, and
        // the whole outer transaction rolls back, so row 1 is gone.
        store->performAndWait([&](StoreContext& nested) {
            order.push_back(1);
            nested.upsert(post, 1, { StoreValue::integer(QStringLiteral("likes"), 99) });
        }, SqlStore::ignoreFailure);
        order.push_back(2);
    }, SqlStore::ignoreFailure);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_TRUE(ids(*store, { post }).empty());
}

// An index may keep a column in falling order; the order of what a fetch returns never depends on
// the indexes, and a name in an index must still be one of the entity's columns.
TEST_F(SqlStoreTest, DescendingIndexesAreMadeAndLeaveTheOrderAlone)
{
    auto schemaIndexing = [](const QString& column) {
        // A Blog schema whose Post entity has one index on the given column text.
        return StoreSchema(QStringLiteral("Blog"), 1,
                           { { QStringLiteral("Post"),
                               { { QStringLiteral("title"), StoreType::text },
                                 { QStringLiteral("likes"), StoreType::integer },
                                 { QStringLiteral("hidden"), StoreType::boolean } },
                               { { QStringLiteral("author"), QStringLiteral("Author"), true } },
                               { { column } } },
                             { QStringLiteral("Author"), { { QStringLiteral("name"), StoreType::text } }, {}, {} } });
    };
    // An unknown column or an unknown direction word makes the schema invalid.
    EXPECT_FALSE(schemaIndexing(QStringLiteral("nope DESC")).isValid());
    EXPECT_FALSE(schemaIndexing(QStringLiteral("likes DOWN")).isValid());
    const StoreSchema schema = schemaIndexing(QStringLiteral("likes DESC"));
    ASSERT_TRUE(schema.isValid());
    EXPECT_TRUE(schema.createStatements().contains(QStringLiteral("CREATE INDEX \"Post_index1\" ON \"Post\" (\"likes\" DESC)")));

    auto store = SqlStore::open(schema, QString());
    ASSERT_TRUE(store);
    store->performAndWait([](StoreContext& context) {
        for (const auto& [id, likes] : { std::pair { 4, 10 }, { 2, 10 }, { 3, 30 }, { 1, 20 }, { 5, 10 } })
            context.upsert(post, id, postValues(QStringLiteral("t"), likes));
    });
    EXPECT_EQ(ids(*store, { post, {}, { { QStringLiteral("likes"), false } } }), (std::vector<qint64> { 3, 1, 2, 4, 5 }));
    // Rising order keeps ties by id: the 10s (2, 4, 5), then 20 (id 1), then 30 (id 3). The
    // descending index does not change this.
    EXPECT_EQ(ids(*store, { post, {}, { { QStringLiteral("likes"), true } } }), (std::vector<qint64> { 2, 4, 5, 1, 3 }));
}
