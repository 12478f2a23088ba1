/*
 * Tests CDPublisher, which fetches a FetchRequest on a store context and publishes the result list
 * again when the store changes. writeTopic upserts topics whose contentUpdatedAt is id seconds, so
 * a larger id is newer and listRequest's descending sort lists ids from high to low. A test
 * attaches a recorder, calls drain so the context's queued work has run, and compares the last
 * list delivered. Later store writes go through the same context and are checked the same way. The
 * last test follows a deleted user through topics, messages and replies that link to it.
 */
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Core/DataProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/StoreContext.h"

#include <QTemporaryDir>
#include <QTimeZone>

using namespace vimble;

namespace {

// Writing an existing id updates that row, which the tests use to move a topic into or out of a
// list.
void writeTopic(CoreDataService& storage, qint64 id, bool joined = false, bool deleted = false)
{
    storage.moc()->performAndWait([&](StoreContext& context) {
        context.upsert(QStringLiteral("Topic"), id,
                       { StoreValue::date(QStringLiteral("contentUpdatedAt"), QDateTime::fromMSecsSinceEpoch(id * 1000, QTimeZone::utc())),
                         StoreValue::boolean(QStringLiteral("joined"), joined), StoreValue::boolean(QStringLiteral("isDeletedTopic"), deleted) });
    });
}

struct ListRecorder {
    std::mutex mutex;
    std::vector<QList<qint64>> lists;

    Cancellable attach(const Publisher<QList<Topic>>& publisher)
    {
        return publisher.sink([this](const QList<Topic>& topics) {
            QList<qint64> ids;
            for (const auto& topic : topics)
                ids.append(topic.id);
            // The mutex guards lists between the sink callback and the test's reads in last.
            std::lock_guard lock(mutex);
            lists.push_back(ids);
        });
    }
    QList<qint64> last()
    {
        std::lock_guard lock(mutex);
        // Empty before the first delivery.
        return lists.empty() ? QList<qint64>() : lists.back();
    }
};

void drain(CoreDataService& storage)
{
    // An empty block run with performAndWait returns only after the work queued earlier on that
    // context, so that work has run before the test reads.
    storage.moc()->performAndWait([](StoreContext&) { });
}

FetchRequest<Topic> listRequest(Topic::Predicate predicate, std::optional<qint64> limit)
{
    // false sorts by contentUpdatedAt descending; a limit caps the rows, and nullopt leaves them
    // uncapped.
    return { predicate, { { Topic::SortKey::contentUpdatedAt, false } }, limit };
}

} // namespace

TEST(CDPublisher, ListLimitedToLastSessionsRowCountGrowsWhenAPageArrives)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("VimbleDatabase.sqlite"));
    UserDefaults defaults;
    AppCache cache(defaults);
    {
        CoreDataManager firstRun(path);
        CoreDataService storage(firstRun.backgroundContext());
        for (qint64 id = 11; id <= 40; ++id)
            writeTopic(storage, id);
        // The offset saved in the first run becomes the row limit of the list built after the
        // store is reopened.
        cache.setAllTopicsOffset(20);
    }

    CoreDataManager relaunch(path);
    CoreDataService storage(relaunch.backgroundContext());
    CDPublisher<Topic> allTopics(listRequest(Topic::Predicate::notDeleted(), cache.allTopicsOffset()), storage.moc());
    ListRecorder recorder;
    auto subscription = recorder.attach(allTopics.publisher());
    drain(storage);
    EXPECT_EQ(recorder.last().size(), 20);
    EXPECT_EQ(recorder.last().front(), 40);
    // Of 30 stored topics only the 20 newest, 40 down to 21, are shown.
    EXPECT_EQ(recorder.last().back(), 21);

    // The next page: ten older topics, four of them new to the store.
    for (qint64 id = 7; id <= 20; ++id) {
        // Writes 7 to 10, which are new, and 17 to 20, which already exist; 11 to 16 are left
        // untouched.
        if (id <= 10 || id > 16)
            writeTopic(storage, id);
    }
    drain(storage);
    QList<qint64> expected;
    for (qint64 id = 40; id >= 17; --id)
        expected.append(id);
    for (qint64 id = 10; id >= 7; --id)
        expected.append(id);
    // The written rows join the shown ones: 40 to 17 (24 rows) plus 10 to 7 (4 rows) give 28,
    // while 11 to 16 stay out although they are stored and newer than 10.
    EXPECT_EQ(recorder.last(), expected);
}

TEST(CDPublisher, JoinedListHoldsExactlyTheJoinedTopicsThatAreNotDeleted)
{
    CoreDataManager manager { QString() };
    CoreDataService storage(manager.backgroundContext());
    writeTopic(storage, 1, true, false);
    writeTopic(storage, 2, true, true);
    writeTopic(storage, 3, false, false);
    writeTopic(storage, 4, true, false);
    CDPublisher<Topic> subscribed(listRequest(Topic::Predicate::joinedNotDeleted(), std::nullopt), storage.moc());
    ListRecorder recorder;
    auto subscription = recorder.attach(subscribed);
    drain(storage);
    // Topic 2 is deleted and 3 is not joined, leaving 4 and 1, newest first.
    EXPECT_EQ(recorder.last(), (QList<qint64> { 4, 1 }));

    // Unjoining topic 4 removes it from the list on the next delivery.
    writeTopic(storage, 4, false, false);
    drain(storage);
    EXPECT_EQ(recorder.last(), (QList<qint64> { 1 }));
}

TEST(CDPublisher, UpdatedRequestIsFetchedNowAndByLaterFirstSubscribers)
{
    CoreDataManager manager { QString() };
    CoreDataService storage(manager.backgroundContext());
    for (qint64 id : { 1, 2, 3 })
        writeTopic(storage, id);
    CDPublisher<Topic> topics(listRequest(Topic::Predicate::all(), std::nullopt), storage.moc());
    ListRecorder recorder;
    auto subscription = recorder.attach(topics);
    drain(storage);
    auto ascending = listRequest(Topic::Predicate::all(), std::nullopt);
    ascending.sortDescriptors.front().ascending = true;
    // The new ascending request is fetched at once for the existing subscriber.
    topics.updateFetchRequest(ascending);
    drain(storage);
    EXPECT_EQ(recorder.last(), (QList<qint64> { 1, 2, 3 }));
    subscription.cancel();

    ListRecorder later;
    // Subscribing after the first subscriber was cancelled uses the updated request, so topic 4
    // arrives last in ascending order.
    auto again = later.attach(topics);
    writeTopic(storage, 4);
    drain(storage);
    EXPECT_EQ(later.last(), (QList<qint64> { 1, 2, 3, 4 }));
}

namespace {

/// How many rows a list shows and the user its first row shows, as lists arrive.
struct ShownUser {
    std::mutex mutex;
    // -1 until the first list arrives, so an empty list and no delivery read differently.
    qsizetype rows = -1;
    std::optional<qint64> userId;

    template <class Entity>
    Cancellable watch(const CDPublisher<Entity>& publisher, std::optional<User> Entity::*user)
    {
        return publisher.publisher().sink([this, user](const QList<Entity>& list) {
            std::lock_guard lock(mutex);
            rows = list.size();
            const std::optional<User>& shown = list.isEmpty() ? std::nullopt : list.front().*user;
            userId = shown ? std::optional(shown->id) : std::nullopt;
        });
    }
    std::pair<qsizetype, std::optional<qint64>> seen()
    {
        std::lock_guard lock(mutex);
        return { rows, userId };
    }
};

} // namespace

TEST(CDPublisher, DeletingAUserClearsItFromEveryListThatShowsIt)
{
    CoreDataManager manager { QString() };
    CoreDataService storage(manager.backgroundContext());
    storage.moc()->performAndWait([](StoreContext& context) {
        context.upsert(QStringLiteral("User"), 5, { StoreValue::text(QStringLiteral("displayName"), QStringLiteral("Ann")) });
        // The topic, message and reply all link to user 5, through topicHolder or through user.
        context.upsert(QStringLiteral("Topic"), 1, { StoreValue::link(QStringLiteral("topicHolder"), qint64(5)) });
        context.upsert(QStringLiteral("Message"), 1,
                       { StoreValue::link(QStringLiteral("topic"), qint64(1)), StoreValue::link(QStringLiteral("user"), qint64(5)) });
        context.upsert(QStringLiteral("Reply"), 1,
                       { StoreValue::link(QStringLiteral("message"), qint64(1)), StoreValue::link(QStringLiteral("user"), qint64(5)) });
    });
    CDPublisher<Topic> topics({ Topic::Predicate::all(), {}, std::nullopt }, storage.moc());
    CDPublisher<Message> messages({ Message::Predicate::topicId(1), {}, std::nullopt }, storage.moc());
    CDPublisher<Reply> replies({ Reply::Predicate::messageId(1), {}, std::nullopt }, storage.moc());
    struct Case {
        const char* list;
        ShownUser shown;
        Cancellable subscription;
    };
    std::array<Case, 3> cases { { { "topics", {}, {} }, { "messages", {}, {} }, { "replies", {}, {} } } };
    cases[0].subscription = cases[0].shown.watch(topics, &Topic::topicHolder);
    cases[1].subscription = cases[1].shown.watch(messages, &Message::user);
    cases[2].subscription = cases[2].shown.watch(replies, &Reply::user);
    drain(storage);
    for (auto& c : cases)
        EXPECT_EQ(c.shown.seen(), std::make_pair(qsizetype(1), std::optional<qint64>(5))) << c.list;

    // Deleting user 5 keeps every row but leaves each list's first row without a user.
    DataProvider<User>().deleteObjects(storage, User::Predicate::id(5));
    drain(storage);
    for (auto& c : cases)
        EXPECT_EQ(c.shown.seen(), std::make_pair(qsizetype(1), std::optional<qint64>())) << c.list;
}
