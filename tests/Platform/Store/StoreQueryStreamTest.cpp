/*
 * Tests the live query stream over a SqlStore. Each test builds a StoreQueryStream on the blog
 * schema, attaches Recorder subscribers to its publisher, writes through the store and checks the
 * lists each subscriber was sent. A subscriber first gets the list the stream already holds, then
 * the lists from fetches and merged writes, so most expected lists start with an empty one. The
 * expected lists show that fetches arrive only once the store's queued blocks have run, so tests
 * drain the store before they check.
 */
#include "StoreTestSupport.h"

#include "Platform/Store/StoreQueryStream.h"

#include <future>
#include <random>

using namespace vimble;
using namespace vimble::test;

namespace {

// Comparable copy of one post row, so recorded lists can be compared and kept after the store
// changes.
struct PostSnapshot {
    qint64 id = 0;
    QString title;
    qint64 likes = 0;
    std::optional<QString> authorName;
    bool operator==(const PostSnapshot&) const = default;
};

PostSnapshot decodePost(const StoreRow& row)
{
    // Reads by column position: 0, 1 and 2 as id, title and likes, and 7 as the author name, so it
    // depends on the column order StoreRow gives a Post fetch. A null title becomes an empty
    // string, while a missing author name stays nullopt so it can be compared with decodePostName.
    return { row.integer(0), row.text(1).value_or(QString()), row.integer(2), row.text(7) };
}


// Looks one post up by id on the store's queue and returns its author name. value() and front()
// are called unchecked, so the id must name a stored post; the randomized test passes the first id
// of a fresh fetch.
std::optional<QString> decodePostName(SqlStore& store, qint64 id)
{
    std::optional<QString> name;
    store.performAndWait([&](StoreContext& context) {
        name = decodePost(context.fetch({ post, { StoreCondition::equals(QStringLiteral("id"), id) } }).value().front()).authorName;
    });
    return name;
}

/// Collects what a subscriber receives, from whichever thread it arrives on.
struct Recorder {
    // Guards all three vectors, since the sink closures may run on the store's thread while the
    // test reads on its own; the snapshot checks take it themselves.
    mutable std::mutex mutex;
    // Ids of each received list in order, the form the assertions compare against.
    std::vector<std::vector<qint64>> lists;
    std::vector<QList<PostSnapshot>> snapshots;
    std::vector<Completion> completions;

    Cancellable attach(const Publisher<QList<PostSnapshot>>& publisher)
    {
        // Each list is stored both as ids and as full snapshots under one lock, so the two vectors
        // always have the same length.
        return publisher.sink(
            [this](const QList<PostSnapshot>& list) {
                std::lock_guard lock(mutex);
                std::vector<qint64> ids;
                for (const auto& element : list)
                    ids.push_back(element.id);
                lists.push_back(ids);
                snapshots.push_back(list);
            },
            [this](const Completion& completion) {
                std::lock_guard lock(mutex);
                completions.push_back(completion);
            });
    }
    // Returns a copy taken under the lock, so an assertion never reads a vector the sink is
    // appending to.
    std::vector<std::vector<qint64>> received() const
    {
        std::lock_guard lock(mutex);
        return lists;
    }
};

using Lists = std::vector<std::vector<qint64>>;

class StoreQueryStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opens the store on the blog schema with an empty path, then seeds author 7 and posts 1,
        // 2 and 3 with 10, 20 and 30 likes, so a list sorted by likes, highest first, is {3, 2,
        // 1}.
        store = SqlStore::open(blogSchema(), QString());
        write([](StoreContext& context) {
            context.upsert(author, 7, { StoreValue::text(QStringLiteral("name"), QStringLiteral("Ann")) });
            for (qint64 id : { 1, 2, 3 })
                context.upsert(post, id, postRow(id * 10));
        });
    }

    // Values for one post: title "t", the given likes, visible unless hidden is set, and linked to
    // author 7. Upserting the same likes again therefore writes identical values.
    static std::vector<StoreValue> postRow(qint64 likes, bool hidden = false)
    {
        return { StoreValue::text(QStringLiteral("title"), QStringLiteral("t")), StoreValue::integer(QStringLiteral("likes"), likes),
                 StoreValue::boolean(QStringLiteral("hidden"), hidden), StoreValue::link(QStringLiteral("author"), qint64(7)) };
    }

    // Runs the block to its end, then drains again so that anything the write queued on the store
    // has also run before the caller asserts.
    void write(const SqlStore::Block& block)
    {
        store->performAndWait(block);
        drain(*store);
    }

    // Visible posts sorted by likes, highest first, as the expected lists show. Limit 0 leaves the
    // fetch unlimited, the same value the randomized test sets to drop a limit.
    std::shared_ptr<StoreQueryStream<PostSnapshot>> stream(qint64 limit = 0)
    {
        StoreFetch fetch { post, { StoreCondition::isFalse(QStringLiteral("hidden")) }, { { QStringLiteral("likes"), false } }, limit };
        return StoreQueryStream<PostSnapshot>::make(store, fetch, decodePost);
    }

    std::shared_ptr<SqlStore> store;
};

} // namespace

// The first subscriber gets the held empty list, then the first fetch after the drain. The second
// subscriber attaches after the fetch has run and gets {3, 2, 1} with no drain, so the held list
// is sent during attach. Post 4 with 40 likes then sorts first for both.
TEST_F(StoreQueryStreamTest, SecondSubscriberGetsTheCurrentListAtOnceAndThenTheSameChanges)
{
    auto posts = stream();
    Recorder first, second;
    auto a = first.attach(posts->publisher());
    drain(*store);
    auto b = second.attach(posts->publisher());
    EXPECT_EQ(second.received(), (Lists { { 3, 2, 1 } }));
    write([](StoreContext& context) { context.upsert(post, 4, postRow(40)); });
    EXPECT_EQ(first.received(), (Lists { {}, { 3, 2, 1 }, { 4, 3, 2, 1 } }));
    EXPECT_EQ(second.received(), (Lists { { 3, 2, 1 }, { 4, 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, CancellingOneKeepsTheOtherAndCancellingBothStopsWatching)
{
    auto posts = stream();
    Recorder kept, dropped;
    auto keep = kept.attach(posts->publisher());
    auto drop = dropped.attach(posts->publisher());
    drain(*store);
    drop.cancel();
    // Cancelling twice must be harmless: the count drops from 2 to 1, not to 0.
    drop.cancel();
    EXPECT_EQ(posts->subscriptionCount(), 1);
    write([](StoreContext& context) { context.upsert(post, 4, postRow(40)); });
    EXPECT_EQ(kept.received().back(), (std::vector<qint64> { 4, 3, 2, 1 }));
    EXPECT_EQ(dropped.received().back(), (std::vector<qint64> { 3, 2, 1 }));

    keep.cancel();
    EXPECT_EQ(posts->subscriptionCount(), 0);
    // With no subscriber left, this write reaches nobody, and the held list stays {4, 3, 2, 1}.
    write([](StoreContext& context) { context.upsert(post, 5, postRow(50)); });

    // A newcomer first gets the list held from before, then a fresh fetch.
    Recorder late;
    auto again = late.attach(posts->publisher());
    drain(*store);
    EXPECT_EQ(late.received(), (Lists { { 4, 3, 2, 1 }, { 5, 4, 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, SendsOnlyChangedListsButTriggerFetchAlwaysSends)
{
    auto posts = stream();
    Recorder recorder;
    auto subscription = recorder.attach(posts->publisher());
    drain(*store);
    // None of these three writes changes the list. Post 9 is hidden, post 1 gets its same 10
    // likes, and author 8 is linked to no post. Only the held list and the first fetch's list are
    // counted.
    write([](StoreContext& context) { context.upsert(post, 9, postRow(90, true)); }); // does not match
    write([](StoreContext& context) { context.upsert(post, 1, postRow(10)); }); // same values
    write([](StoreContext& context) { context.upsert(author, 8, { StoreValue::text(QStringLiteral("name"), QStringLiteral("Bo")) }); });
    EXPECT_EQ(recorder.received().size(), 2u);
    // triggerFetch sends its result even though it equals the last list, which makes three.
    posts->triggerFetch();
    drain(*store);
    EXPECT_EQ(recorder.received().size(), 3u);
}

TEST_F(StoreQueryStreamTest, FirstFetchSendsItsListEvenWhenEmpty)
{
    // No seeded post is hidden, so the fetch returns nothing.
    auto none = StoreQueryStream<PostSnapshot>::make(store, StoreFetch { post, { StoreCondition::isTrue(QStringLiteral("hidden")) } },
                                                     decodePost);
    Recorder recorder;
    auto subscription = recorder.attach(none->publisher());
    drain(*store);
    // The held list, then the fetch's own.
    EXPECT_EQ(recorder.received(), (Lists { {}, {} }));
}

TEST_F(StoreQueryStreamTest, UpdatedRequestSendsItsListEvenWhenUnchanged)
{
    auto posts = stream();
    Recorder recorder;
    auto subscription = recorder.attach(posts->publisher());
    drain(*store);
    const StoreFetch same { post, { StoreCondition::isFalse(QStringLiteral("hidden")) }, { { QStringLiteral("likes"), false } } };
    // The same request, given twice, still sends {3, 2, 1} once per update. These follow the held
    // empty list and the first fetch.
    posts->updateFetchRequest(same);
    posts->updateFetchRequest(same);
    drain(*store);
    EXPECT_EQ(recorder.received(), (Lists { {}, { 3, 2, 1 }, { 3, 2, 1 }, { 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, ResubscribingToAnUnchangedStoreGetsTheHeldListAndAFreshOne)
{
    auto posts = stream();
    Recorder again;
    auto subscription = again.attach(posts->publisher());
    drain(*store);
    EXPECT_EQ(again.received(), (Lists { {}, { 3, 2, 1 } }));
    // The held list stays {3, 2, 1} after the cancel, so the late subscriber gets it at once and
    // again from its own fetch.
    subscription.cancel();

    Recorder late;
    auto lateSubscription = late.attach(posts->publisher());
    drain(*store);
    EXPECT_EQ(late.received(), (Lists { { 3, 2, 1 }, { 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, UpdatedRequestWithNobodyListeningIsWhatTheNextSubscriberSeesFirst)
{
    auto posts = stream();
    Recorder first;
    auto subscription = first.attach(posts->publisher());
    drain(*store);
    subscription.cancel();
    // The new request drops the hidden condition and sorts by likes, lowest first. Nobody listens,
    // yet the late subscriber's held list is already {1, 2, 3}, so the update fetched while idle,
    // unlike triggerFetch. The first recorder gets nothing after its cancel.
    posts->updateFetchRequest(StoreFetch { post, {}, { { QStringLiteral("likes"), true } } });
    drain(*store);
    Recorder late;
    auto lateSubscription = late.attach(posts->publisher());
    drain(*store);
    EXPECT_EQ(late.received(), (Lists { { 1, 2, 3 }, { 1, 2, 3 } }));
    EXPECT_EQ(first.received(), (Lists { {}, { 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, ChangeOfALinkedRowReachesTheSnapshots)
{
    auto posts = stream();
    Recorder recorder;
    auto subscription = recorder.attach(posts->publisher());
    drain(*store);
    // Only author 7 changes and no post row is written, yet the new name reaches the snapshots as
    // a third list.
    write([](StoreContext& context) { context.upsert(author, 7, { StoreValue::text(QStringLiteral("name"), QStringLiteral("Anna")) }); });
    // snapshots is read directly, so the recorder's lock is held for the rest of the test.
    std::lock_guard lock(recorder.mutex);
    ASSERT_EQ(recorder.snapshots.size(), 3u);
    EXPECT_EQ(recorder.snapshots.back().front().authorName, QStringLiteral("Anna"));
}

TEST_F(StoreQueryStreamTest, LimitHoldsForFetchesOnlyAndWrittenRowsJoinBeyondIt)
{
    // With a limit of 2, the first fetch keeps posts 3 and 2. Post 4 (5 likes) then joins at the
    // end. Post 1, rewritten at 11 likes, joins between 2 and 4. Hiding 3 and deleting 2 leave {1,
    // 4}, and triggerFetch gives {1, 4} again. The last request takes all posts, lowest likes
    // first, with limit 1, and picks post 4 with its 5 likes.
    auto posts = stream(2);
    Recorder recorder;
    auto subscription = recorder.attach(posts->publisher());
    drain(*store);
    // A new row joins; so does a stored row left out by the limit once it is written.
    write([](StoreContext& context) { context.upsert(post, 4, postRow(5)); });
    write([](StoreContext& context) { context.upsert(post, 1, postRow(11)); });
    // A member that stops matching leaves, and so does a deleted one.
    write([](StoreContext& context) { context.upsert(post, 3, postRow(30, true)); });
    write([](StoreContext& context) { context.deleteWhere({ post, { StoreCondition::equals(QStringLiteral("id"), 2) } }); });
    // A fetch asked for applies the limit again.
    posts->triggerFetch();
    drain(*store);
    EXPECT_EQ(recorder.received(), (Lists { {}, { 3, 2 }, { 3, 2, 4 }, { 3, 2, 1, 4 }, { 2, 1, 4 }, { 1, 4 }, { 1, 4 } }));
    posts->updateFetchRequest(StoreFetch { post, {}, { { QStringLiteral("likes"), true } }, 1 });
    drain(*store);
    EXPECT_EQ(recorder.received().back(), (std::vector<qint64> { 4 }));
}

TEST_F(StoreQueryStreamTest, RowsWrittenBesideADeleteOrInABulkJoinALimitedList)
{
    // One write block and the ids the limited stream should hold after it.
    struct Case {
        const char* name;
        SqlStore::Block write;
        std::vector<qint64> expected;
    };
    // The two held members come first, then posts 100 to 300. These all have 0 likes and follow in
    // ascending id order.
    std::vector<qint64> bulk { 3, 2 };
    for (qint64 id = 100; id <= 300; ++id)
        bulk.push_back(id);
    const std::vector<Case> cases {
        // Member 3 goes; 1, stored but left out by the limit, and the new 9 join as written rows.
        { "deleteAndWritesInOneBlock",
          [](StoreContext& context) {
              context.deleteWhere({ post, { StoreCondition::equals(QStringLiteral("id"), 3) } });
              context.upsert(post, 9, postRow(1));
              context.upsert(post, 1, postRow(10));
          },
          { 2, 1, 9 } },
        // Too many rows to merge one by one: all written rows join, the unwritten 1 stays out.
        { "bulkWrite",
          [](StoreContext& context) {
              for (qint64 id = 100; id <= 300; ++id)
                  context.upsert(post, id, postRow(0));
          },
          bulk },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again so each case starts from a freshly opened and seeded store. The
        // previous case's stream was made on the store this replaces.
        SetUp();
        auto posts = stream(2);
        Recorder recorder;
        auto subscription = recorder.attach(posts->publisher());
        drain(*store);
        ASSERT_EQ(recorder.received().back(), (std::vector<qint64> { 3, 2 }));
        write(c.write);
        EXPECT_EQ(recorder.received().back(), c.expected);
    }
}

TEST_F(StoreQueryStreamTest, FailedFetchEndsTheStreamForEveryLaterSubscriber)
{
    // The Post entity has no attribute named missing, so the first fetch fails.
    auto broken = StoreQueryStream<PostSnapshot>::make(store, StoreFetch { post, { StoreCondition::isTrue(QStringLiteral("missing")) } },
                                                       decodePost);
    Recorder first, later;
    auto a = first.attach(broken->publisher());
    drain(*store);
    // After the failure, the write of post 4 sends nothing. A subscriber attached later gets only
    // the completion, with no list.
    write([](StoreContext& context) { context.upsert(post, 4, postRow(40)); });
    auto b = later.attach(broken->publisher());
    EXPECT_EQ(first.received(), (Lists { {} }));
    ASSERT_EQ(first.completions.size(), 1u);
    EXPECT_TRUE(first.completions.front().has_value());
    ASSERT_EQ(later.completions.size(), 1u);
    EXPECT_TRUE(later.received().empty());
}

TEST_F(StoreQueryStreamTest, StreamCancelledBeforeItsFirstFetchRanStaysIdle)
{
    auto posts = stream();
    // The first block waits on this promise and holds the store's queue, so the stream's first
    // fetch cannot run before the subscription is cancelled.
    std::promise<void> release;
    auto gate = release.get_future().share();
    // perform queues the block without waiting. The shared_future is copied into the closure, so
    // the test thread can still release it.
    store->perform([gate](StoreContext&) { gate.wait(); });
    Recorder early;
    // Attaching queues a fetch that can run only after the release, and by then nobody listens.
    early.attach(posts->publisher()).cancel();
    release.set_value();
    drain(*store);
    write([](StoreContext& context) { context.upsert(post, 4, postRow(40)); });
    EXPECT_EQ(early.received(), (Lists { {} }));
    Recorder late;
    auto subscription = late.attach(posts->publisher());
    drain(*store);
    // The held list is still empty because the cancelled fetch did nothing. The new subscriber's
    // own fetch then sees post 4.
    EXPECT_EQ(late.received(), (Lists { {}, { 4, 3, 2, 1 } }));
}

TEST_F(StoreQueryStreamTest, TriggerFetchWhileNobodyListensDoesNothing)
{
    auto posts = stream();
    // With no subscriber the trigger is ignored, so the held list stays empty.
    posts->triggerFetch();
    drain(*store);
    Recorder recorder;
    auto subscription = recorder.attach(posts->publisher());
    drain(*store);
    // Had the trigger fetched, the held list would already be the full one.
    EXPECT_EQ(recorder.received(), (Lists { {}, { 3, 2, 1 } }));
}

// Each step makes one random write. It then checks every stream's last list against a fresh
// unlimited fetch, and the first snapshot's author name against the store. Seed 7 makes the 300
// steps repeat exactly.
TEST_F(StoreQueryStreamTest, MergedChangesAlwaysMatchAFreshFetch)
{
    // The last stream is limited: its members stay while they match, and written rows that match join.
    const std::vector<StoreFetch> fetches {
        { post, { StoreCondition::isFalse(QStringLiteral("hidden")) }, { { QStringLiteral("likes"), false } } },
        { post, {}, { { QStringLiteral("postedAt"), true }, { QStringLiteral("likes"), false } } },
        { post, {}, { { QStringLiteral("postedAt"), false } } },
        { post, { StoreCondition::isFalse(QStringLiteral("hidden")) }, { { QStringLiteral("likes"), false } }, 4 },
    };
    // Index of the limited fetch, the last entry in fetches.
    const std::size_t limited = fetches.size() - 1;
    std::vector<std::shared_ptr<StoreQueryStream<PostSnapshot>>> streams;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<Cancellable> subscriptions;
    for (const auto& fetch : fetches) {
        streams.push_back(StoreQueryStream<PostSnapshot>::make(store, fetch, decodePost));
        recorders.push_back(std::make_unique<Recorder>());
        subscriptions.push_back(recorders.back()->attach(streams.back()->publisher()));
    }
    // The limited stream's expected members, starting as the limited fetch: the top four visible
    // posts by likes.
    QSet<qint64> members;
    store->performAndWait([&](StoreContext& context) {
        const auto first = context.fetchIds(fetches[limited]);
        members = QSet<qint64>(first.value().begin(), first.value().end());
    });

    std::mt19937 random(7);
    // Tracks whether author 7 exists, so a written post links to it only while that row is stored
    // and to no author otherwise.
    bool authorStored = true;
    for (int step = 0; step < 300; ++step) {
        QSet<qint64> written;
        auto writePost = [&](StoreContext& context, qint64 id) {
            // Likes run from 0 to 3, and about one write in three is hidden. A braced list
            // evaluates its calls left to right, so the seed fixes the sequence.
            std::vector<StoreValue> values { StoreValue::text(QStringLiteral("title"), QStringLiteral("t")),
                                             StoreValue::integer(QStringLiteral("likes"), random() % 4),
                                             StoreValue::boolean(QStringLiteral("hidden"), random() % 3 == 0),
                                             StoreValue::link(QStringLiteral("author"), authorStored ? std::optional<qint64>(7) : std::nullopt) };
            // A draw of 0 writes a null date, and 1 to 4 give a few distinct instants. Sorting by
            // postedAt therefore meets both nulls and ties.
            const qint64 posted = random() % 5;
            values.push_back(StoreValue::date(QStringLiteral("postedAt"),
                                              posted == 0 ? std::nullopt : std::optional(QDateTime::fromMSecsSinceEpoch(posted))));
            context.upsert(post, id, values);
            written.insert(id);
        };
        auto deletePosts = [](StoreContext& context, StoreCondition condition) { context.deleteWhere({ post, { condition } }); };
        // Out of 20 values, 0 renames the author and 1 deletes every author. Values 2 to 5 delete
        // posts, write several, or do both, and the other 14 write one post among ids 1 to 20.
        const int action = random() % 20;
        write([&](StoreContext& context) {
            if (action == 0) {
                context.upsert(author, 7, { StoreValue::text(QStringLiteral("name"), QString::number(step)) });
                authorStored = true;
            } else if (action == 1) {
                context.deleteWhere({ author, {} });
                authorStored = false;
            } else if (action == 2) {
                deletePosts(context, StoreCondition::equals(QStringLiteral("id"), 1 + random() % 20));
            } else if (action == 3) {
                deletePosts(context, StoreCondition::isTrue(QStringLiteral("hidden")));
            } else if (action == 4) {
                deletePosts(context, StoreCondition::equals(QStringLiteral("id"), 1 + random() % 20));
                writePost(context, 1 + random() % 20);
                writePost(context, 1 + random() % 20);
            } else if (action == 5) {
                const qint64 first = 1 + random() % 40;
                // Writes at least 201 consecutive posts, since ids first to first + 200 always
                // pass the bound.
                for (qint64 id = first; id < first + 201 + random() % 40; ++id)
                    writePost(context, id);
            } else {
                writePost(context, 1 + random() % 20);
            }
        });

        for (std::size_t i = 0; i < fetches.size(); ++i) {
            std::vector<qint64> expected;
            store->performAndWait([&](StoreContext& context) {
                // The expected order comes from a fresh fetch with its limit removed, because a
                // limited stream merges written rows past its limit.
                StoreFetch unlimited = fetches[i];
                unlimited.limit = 0;
                expected = context.fetchIds(unlimited).value();
            });
            if (i == limited) {
                // For the limited stream, a matching post counts only if it was already a member
                // or was written in this step. A stored row left out by the limit never joins
                // unless written. The result becomes the members for the next step.
                std::erase_if(expected, [&](qint64 id) { return !members.contains(id) && !written.contains(id); });
                members = QSet<qint64>(expected.begin(), expected.end());
            }
            ASSERT_EQ(recorders[i]->received().back(), expected) << "stream " << i << " after step " << step << " action " << action;
            std::lock_guard lock(recorders[i]->mutex);
            // An empty list has no author to compare. Otherwise the first snapshot's author name
            // must match what the store now holds for the first expected post, so author renames
            // and deletes must also reach the snapshots.
            ASSERT_EQ(recorders[i]->snapshots.back().isEmpty() ? std::optional<QString>() : recorders[i]->snapshots.back().front().authorName,
                      recorders[i]->snapshots.back().isEmpty() ? std::optional<QString>() : decodePostName(*store, expected.front()));
        }
    }
}
