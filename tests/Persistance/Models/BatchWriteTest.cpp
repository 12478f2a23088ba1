/*
 * Compares two stores started from the same seed, one written record by record with update and one
 * written with updateAll. Both must end with identical rows across repeated ids, missing links and
 * links to records earlier in the same list. It also checks that a batch is on disk when updateAll
 * returns, and that one refused record rolls back its whole batch.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "support/ConsoleCapture.h"

using namespace vimble;
using namespace vimble::test;

namespace {

// Times scale with the id, so each record carries values of its own.
APIUser batchUser(qint64 id, const QString& name, std::optional<qint64> avatarId = std::nullopt)
{
    APIUser user;
    user.id = id;
    user.uid = QStringLiteral("uid-") + QString::number(id);
    user.displayName = name;
    user.avatarId = avatarId;
    user.createdAt = user.updatedAt = ms(1000 * id);
    return user;
}

APITopic batchTopic(qint64 id, const QString& title)
{
    APITopic topic;
    topic.id = id;
    topic.title = title;
    topic.createdAt = topic.updatedAt = ms(2000 * id);
    topic.contentUpdatedAt = ms(3000 * id);
    return topic;
}

APIMessage batchMessage(qint64 id, qint64 authorId, const QString& content, std::optional<qint64> prevId = std::nullopt)
{
    APIMessage message;
    message.id = id;
    message.authorId = authorId;
    message.type = QStringLiteral("text");
    message.content = content;
    message.createdAt = message.updatedAt = ms(10 * id);
    message.prevId = prevId;
    return message;
}

APIReply batchReply(qint64 id, qint64 messageId, qint64 authorId, const QString& content)
{
    APIReply reply;
    reply.id = id;
    reply.messageId = messageId;
    reply.authorId = authorId;
    reply.type = QStringLiteral("text");
    reply.content = content;
    reply.createdAt = reply.updatedAt = ms(10 * id);
    return reply;
}

/// One store written record by record and one written in batches, from the same start.
class BatchWriteTest : public ::testing::Test {
protected:
    // Each store gets its own temporary folder; the members must stay in this order, because the
    // manager needs the folder's path and storage needs the manager.
    struct Store {
        QTemporaryDir directory;
        CoreDataManager manager { directory.filePath(QStringLiteral("VimbleDatabase.sqlite")) };
        CoreDataService storage { manager.backgroundContext() };

        template <class Entity>
        QList<Entity> all()
        {
            // Sorted by ascending id, so lists from the two stores line up element by element.
            return DataProvider<Entity>().allObjects(storage, Entity::Predicate::all(), { { Entity::SortKey::id, true } });
        }
    };

    void SetUp() override
    {
        for (Store* store : { &single, &batched }) {
            UsersProvider().update(batchUser(1, QStringLiteral("Ann")), store->storage);
            TopicsProvider().update({ batchTopic(10, QStringLiteral("first")), 1 }, store->storage);
            // Message 100 gets prevId 5 here; later records leave it out, and the test expects 5
            // to survive.
            MessagesProvider().update({ batchMessage(100, 1, QStringLiteral("hello"), 5), 10 }, store->storage);
        }
    }

    // single receives each record through update, in list order; batched receives the whole list
    // through one updateAll, so any difference comes from batching.
    template <class Provider>
    void write(const QList<typename Provider::APIEntity>& list)
    {
        for (const auto& record : list)
            Provider().update(record, single.storage);
        Provider().updateAll(list, batched.storage);
    }

    Store single;
    Store batched;
};

/// Counts rows through a connection of its own, without waiting for the store's queue.
qint64 countOnSideConnection(const QString& path, const QString& table)
{
    // Stays -1 when the file cannot be opened or the query fails.
    qint64 rows = -1;
    {
        // A uniquely named connection of its own; the handle is destroyed in the inner scope
        // before removeDatabase is called.
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch-side"));
        side.setDatabaseName(path);
        if (side.open()) {
            QSqlQuery query(side);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
                rows = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("batch-side"));
    return rows;
}

} // namespace

TEST_F(BatchWriteTest, BatchesGiveTheSameRowsAsSingleWrites)
{
    // Updates and inserts, repeated ids (the later record wins), and links to rows that are stored,
    // missing, or written earlier in the same list.
    write<UsersProvider>({ batchUser(1, QStringLiteral("Anna")), batchUser(2, QStringLiteral("Bo")),
                           batchUser(2, QStringLiteral("Bob"), 7), batchUser(3, QStringLiteral("Cy")) });
    // Topic 11 appears twice, with holders 99 (not stored) and then 3; the later record wins, so
    // the holder is 3.
    write<TopicsProvider>({ { batchTopic(10, QStringLiteral("renamed")), 2 }, { batchTopic(11, QStringLiteral("new")), 99 },
                            { batchTopic(11, QStringLiteral("newer")), 3 } });
    // Message 102 names topic 99 and author 99, neither stored, so it ends with no topic link and
    // no user.
    write<MessagesProvider>({ { batchMessage(100, 2, QStringLiteral("edited")), 10 },
                              { batchMessage(101, 3, QStringLiteral("second"), 100), 10 },
                              { batchMessage(102, 99, QStringLiteral("elsewhere"), 0), 99 },
                              { batchMessage(101, 3, QStringLiteral("second, edited"), 100), 11 } });
    // Reply 1001 points at message 999, which does not exist, so its message link stays empty.
    write<RepliesProvider>({ { batchReply(1000, 100, 2, QStringLiteral("re")), 100 },
                             { batchReply(1001, 999, 1, QStringLiteral("orphan")), 999 } });

    EXPECT_EQ(batched.all<User>(), single.all<User>());
    EXPECT_EQ(batched.all<Topic>(), single.all<Topic>());
    EXPECT_EQ(batched.all<Message>(), single.all<Message>());
    EXPECT_EQ(batched.all<Reply>(), single.all<Reply>());

    // What both must show.
    const auto messages = batched.all<Message>();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].prevId, 5); // not in the record: kept
    // User 2 was written as Bo and then as Bob, and the message links to the later version.
    EXPECT_EQ(messages[0].user->displayName, QStringLiteral("Bob"));
    EXPECT_EQ(messages[1].content, QStringLiteral("second, edited"));
    EXPECT_EQ(messages[1].topicLinkId, 11);
    EXPECT_EQ(messages[2].topicLinkId, std::nullopt);
    EXPECT_EQ(messages[2].user, std::nullopt);
    const auto topics = batched.all<Topic>();
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(topics[0].topicHolder->id, 2);
    EXPECT_EQ(topics[1].title, QStringLiteral("newer"));
    EXPECT_EQ(topics[1].topicHolder->id, 3);
    const auto replies = batched.all<Reply>();
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[0].messageLinkId, 100);
    EXPECT_EQ(replies[1].messageLinkId, std::nullopt);
}

TEST_F(BatchWriteTest, AMessagesBatchIsSavedWhenTheCallReturns)
{
    QList<MessageUpdate> page;
    for (qint64 id = 200; id < 230; ++id)
        page.append({ batchMessage(id, 1, QStringLiteral("page")), 10 });
    MessagesProvider().updateAll(page, batched.storage);
    // 30 new messages plus message 100 from SetUp give 31. Counting on a separate connection shows
    // the batch was committed, not merely queued.
    EXPECT_EQ(countOnSideConnection(batched.manager.storePath(), QStringLiteral("Message")), 31);
}

TEST_F(ModelStoreTest, AFailedRecordRollsItsWholeBatchBack)
{
    UsersProvider().update(batchUser(1, QStringLiteral("Ann")), storage);
    TopicsProvider().update({ batchTopic(1, QStringLiteral("t")), 1 }, storage);
    // Seeds user 1, topic 1 and message 1, which every batch below links to.
    MessagesProvider().update({ batchMessage(1, 1, QStringLiteral("m")), 1 }, storage);
    drain();
    struct Case {
        const char* table;
        std::function<void(CoreDataService&)> writeIdsTwoToFour;
        std::function<qint64()> count;
        int printed;
    };
    const std::vector<Case> cases {
        { "User",
          [](CoreDataService& storage) {
              // Ids 2, 3 and 4; the trigger refuses only id 3, so an unchanged count shows that 2
              // and 4 were undone too.
              UsersProvider().updateAll({ batchUser(2, "b"), batchUser(3, "c"), batchUser(4, "d") }, storage);
          },
          [this] { return count<User>(); }, 0 },
        { "Topic",
          [](CoreDataService& storage) {
              TopicsProvider().updateAll({ { batchTopic(2, "b"), 1 }, { batchTopic(3, "c"), 1 }, { batchTopic(4, "d"), 1 } }, storage);
          },
          [this] { return count<Topic>(); }, 1 },
        { "Message",
          [](CoreDataService& storage) {
              MessagesProvider().updateAll(
                  { { batchMessage(2, 1, "b"), 1 }, { batchMessage(3, 1, "c"), 1 }, { batchMessage(4, 1, "d"), 1 } }, storage);
          },
          [this] { return count<Message>(); }, 1 },
        { "Reply",
          [](CoreDataService& storage) {
              RepliesProvider().updateAll(
                  { { batchReply(2, 1, 1, "b"), 1 }, { batchReply(3, 1, 1, "c"), 1 }, { batchReply(4, 1, 1, "d"), 1 } }, storage);
          },
          [this] { return count<Reply>(); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const qint64 before = c.count();
        // The trigger stays for the later cases but only fires on its own table.
        addTrigger(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE INSERT ON %1 WHEN NEW.id = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                       .arg(QLatin1String(c.table)));
        ConsoleCapture console;
        c.writeIdsTwoToFour(storage);
        EXPECT_EQ(c.count(), before);
        // The User batch is expected to print nothing and the other three to print one line each.
        EXPECT_EQ(console.linesStartingWith(QStringLiteral("CDERROR: refused")).size(), c.printed);
    }
}
