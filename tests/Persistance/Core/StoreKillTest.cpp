/*
 * Kills a writer process at random points and checks that the store and the cache it leaves can be
 * read. The test binary starts itself as a child through the ChildProcess entry "store-writer".
 * Each page is written in one batch, then its fetch time, then the next offset, and then the page
 * number is printed. After each kill the parent reopens the store and the defaults, and checks
 * that pages are whole and contiguous and that the cache lies between the last page reported and
 * the last page stored.
 */
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataManager.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/ChildProcess.h"
#include "support/ConsoleCapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

using namespace vimble;
using namespace vimble::test;

namespace {

constexpr qint64 kTopicId = 7;
// Fixes how ids map to pages, both in pageMessage and when the parent buckets messages.
constexpr int kPageSize = 25;

// Ids run from page * 25 + 1 to page * 25 + 25, so (id - 1) / 25 recovers the page: page 2, index
// 0 is id 51, and (51 - 1) / 25 is 2. Each id gives a distinct timestamp.
APIMessage pageMessage(qint64 page, int index)
{
    APIMessage message;
    message.id = page * kPageSize + index + 1;
    message.authorId = 1;
    message.type = QStringLiteral("text");
    message.content = QStringLiteral("page %1, message %2").arg(page).arg(index);
    message.chatId = kTopicId;
    message.createdAt = message.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + message.id);
    return message;
}

/// Writes pages of messages, each in one batch write of the provider, and after each its fetch
/// time and the offset; tells the parent of each page on stdout. Never returns.
int writePagesUntilKilled(const QStringList& arguments)
{
    // Argument 0 is the store path and argument 1 the defaults file, as passed by the parent.
    CoreDataManager manager(arguments.value(0));
    CoreDataService storage(manager.backgroundContext());
    UserDefaults defaults(arguments.value(1));
    AppCache cache(defaults);
    APITopic topic;
    topic.id = kTopicId;
    topic.title = QStringLiteral("Durable");
    // The topic is stored first, because messages only link to a stored topic and the parent finds
    // them through that link.
    TopicsProvider().update({ topic, 0 }, storage);

    const MessagesProvider messages;
    // Resumes at the stored offset, so page numbers keep rising across rounds instead of rewriting
    // page 0.
    for (qint64 page = cache.allTopicsOffset().value_or(0);; ++page) {
        QList<MessageUpdate> updates;
        for (int i = 0; i < kPageSize; ++i)
            updates.append({ pageMessage(page, i), kTopicId });
        messages.updateAll(updates, storage);
        // The fetch time in seconds is the page number, so the parent recovers the page by
        // dividing the milliseconds by 1000.
        cache.saveAllMessagesFetchTime({ kTopicId, QDateTime::fromMSecsSinceEpoch(page * 1000, QTimeZone::utc()) });
        cache.setAllTopicsOffset(page + 1);
        // Flushed at once; otherwise buffered lines could die with the process and the parent
        // would undercount finished pages.
        std::printf("%lld\n", static_cast<long long>(page));
        std::fflush(stdout);
    }
}

// Registered during static initialisation, so the entry exists before the child parses its
// arguments; the test asserts the result.
const bool registered = ChildProcess::registerEntry("store-writer", writePagesUntilKilled);

TEST(StoreKill, AWriterKilledAtAnyMomentLeavesWholePagesAndAReadableCache)
{
    ASSERT_TRUE(registered);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString storePath = folder.filePath("VimbleDatabase.sqlite");
    const QString defaultsPath = folder.filePath("UserDefaults.json");
    // A fixed seed keeps the kill points the same on every run.
    std::mt19937 random(18);
    // Kept across rounds, because each new writer continues from the previous writer's offset.
    qint64 lastReported = -1;

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QCoreApplication::applicationFilePath(),
                     ChildProcess::argumentsFor("store-writer", { storePath, defaultsPath }));
        ASSERT_TRUE(writer.waitForStarted());
        // Some pages in, wherever the writer is by then: inside a transaction, its commit, or the cache.
        const int pages = std::uniform_int_distribution<int>(1, 12)(random);
        // One ready-read can carry several lines, so seen may pass pages; the loop only guarantees
        // at least that many reports.
        for (int seen = 0; seen < pages;) {
            ASSERT_TRUE(writer.waitForReadyRead(30'000)) << "the writer stopped";
            while (writer.canReadLine()) {
                lastReported = writer.readLine().trimmed().toLongLong();
                ++seen;
            }
        }
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(30'000));
        // Lines printed just before the kill may still be buffered; reading them keeps
        // lastReported at the newest page known to be finished.
        while (writer.canReadLine())
            lastReported = writer.readLine().trimmed().toLongLong();

        ConsoleCapture console;
        CoreDataManager reopened(storePath);
        CoreDataService storage(reopened.backgroundContext());
        // A store that had to be made anew says so, and would have lost the pages.
        EXPECT_TRUE(console.linesStartingWith("CDERROR").isEmpty()) << console.lines().join('\n').toStdString();
        EXPECT_FALSE(storage.moc()->isInMemory());

        std::map<qint64, int> perPage;
        for (const Message& message : DataProvider<Message>().allObjects(storage, Message::Predicate::topicId(kTopicId), {}))
            ++perPage[(message.id - 1) / kPageSize];
        for (const auto& [page, count] : perPage)
            EXPECT_EQ(count, kPageSize) << "page " << page << " is partly written";
        // Every page the writer finished is there; at most the one it was writing follows.
        ASSERT_FALSE(perPage.empty());
        EXPECT_EQ(perPage.begin()->first, 0);
        // Pages from 0 up to the highest must all be present, so the highest key plus one equals
        // the number of pages.
        EXPECT_EQ(qint64(perPage.size()), perPage.rbegin()->first + 1) << "a page is missing";
        EXPECT_GE(perPage.rbegin()->first, lastReported);
        // The last stored page is either the one last reported or the next one, committed before
        // its line was printed.
        EXPECT_LE(perPage.rbegin()->first, lastReported + 1);

        UserDefaults defaults(defaultsPath);
        AppCache cache(defaults);
        const auto offset = cache.allTopicsOffset();
        ASSERT_TRUE(offset.has_value());
        EXPECT_GE(*offset, lastReported + 1);
        // The offset is written after the batch, so it runs from one past the last reported page
        // up to one past the last stored page.
        EXPECT_LE(*offset, perPage.rbegin()->first + 1);
        const auto fetched = cache.getAllMessagesFetchTime(kTopicId);
        ASSERT_TRUE(fetched.has_value());
        // The fetch time is written just before the offset.
        const qint64 fetchedPage = fetched->toMSecsSinceEpoch() / 1000;
        EXPECT_TRUE(fetchedPage == *offset - 1 || fetchedPage == *offset) << fetchedPage << " for offset " << *offset;
    }
}

} // namespace
