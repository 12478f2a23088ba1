/*
 * Tests AppCache against a UserDefaults store: the raw key names it writes, how absent and wrongly
 * typed values read, offset arithmetic, and the per-id fetch-time lists it keeps as JSON. Most
 * tests use the fixture's in-memory UserDefaults. The last one writes to a file in a temporary
 * directory and reopens it to check persistence and what clear removes. Tests write through
 * AppCache and then inspect defaults directly, so they pin the stored form as well as the API.
 */
#include "Persistance/Core/AppCache.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace vimble;

namespace {

QDateTime at(qint64 seconds)
{
    // Builds whole-second UTC times, e.g. at(3) is 3000 ms after 1970, so times read back from the
    // cache compare equal to these.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, QTimeZone::utc());
}

class AppCacheTest : public ::testing::Test {
protected:
    UserDefaults defaults;
    AppCache cache { defaults };
};

} // namespace

TEST_F(AppCacheTest, KeysKeepTheirNames)
{
    QStringList names;
    for (auto key : AppCache::allKeys())
        names.append(AppCache::rawValue(key));
    EXPECT_EQ(names, (QStringList { "accountHolderId", "allTopicsFetchTime", "subscribedTopicsFetchTime", "allMessagesFetchTime",
                                    "repliesFetchTime" }));
    // Offsets are a separate key set: their raw names do not parse as Keys, as the next checks
    // show.
    EXPECT_EQ(AppCache::rawValue(AppCache::Offsets::subscribedTopicsOffset), QStringLiteral("subscribedTopicsOffset"));
    EXPECT_EQ(AppCache::keysFromRawValue(QStringLiteral("repliesFetchTime")), AppCache::Keys::repliesFetchTime);
    EXPECT_EQ(AppCache::keysFromRawValue(QStringLiteral("allTopicsOffset")), std::nullopt);
    EXPECT_EQ(AppCache::offsetsFromRawValue(QStringLiteral("allTopicsOffset")), AppCache::Offsets::allTopicsOffset);
}

TEST_F(AppCacheTest, AbsentRemovesAndForeignKindsReadAsAbsent)
{
    // Five billion does not fit in 32 bits, so this checks that the id is kept as a 64-bit value.
    cache.setAccountHolderId(qint64(5'000'000'000));
    EXPECT_EQ(cache.accountHolderId(), 5'000'000'000);
    cache.setAccountHolderId(std::nullopt);
    EXPECT_EQ(defaults.value(QStringLiteral("accountHolderId")), std::nullopt);
    EXPECT_EQ(cache.accountHolderId(), std::nullopt);

    // Each key is given a value of another kind: text for the id, an integer for a fetch time, a
    // date for an offset.
    defaults.set(QStringLiteral("accountHolderId"), QStringLiteral("12"));
    defaults.set(QStringLiteral("allTopicsFetchTime"), qint64(12));
    defaults.set(QStringLiteral("allTopicsOffset"), at(1));
    EXPECT_EQ(cache.accountHolderId(), std::nullopt);
    EXPECT_EQ(cache.allTopicsFetchTime(), std::nullopt);
    EXPECT_EQ(cache.allTopicsOffset(), std::nullopt);
}

TEST_F(AppCacheTest, IncrementChangesOnlyAStoredOffset)
{
    struct Case {
        std::optional<qint64> stored;
        qint64 by;
        std::optional<qint64> expected;
    };
    // An absent offset stays absent, 3 - 1 gives 2, 0 - 1 goes negative to -1, and adding 1 to the
    // maximum stays at the maximum instead of wrapping.
    const std::vector<Case> cases {
        { std::nullopt, 1, std::nullopt },
        { 3, -1, 2 },
        { 0, -1, -1 },
        { std::numeric_limits<qint64>::max(), 1, std::numeric_limits<qint64>::max() },
    };
    for (const auto& testCase : cases) {
        // Each case stores its own starting value first, so the cases do not depend on each other.
        cache.setSubscribedTopicsOffset(testCase.stored);
        cache.incrementIntegerForKey(AppCache::Offsets::subscribedTopicsOffset, testCase.by);
        EXPECT_EQ(cache.subscribedTopicsOffset(), testCase.expected);
    }
}

TEST_F(AppCacheTest, FetchTimesReplaceTheirTopicKeepWritingOrderAndUseTheStoredJsonForm)
{
    for (qint64 topic : { 4, 5, 6 })
        cache.saveAllMessagesFetchTime({ topic, at(100 + topic) });
    // Rewriting topic 5 moves it to the end instead of updating it in place, giving 4, 6, 5, 7
    // once topic 7 is added.
    cache.saveAllMessagesFetchTime({ 5, at(500) });
    cache.saveAllMessagesFetchTime({ 7, at(700) });

    const QJsonArray stored = QJsonDocument::fromJson(*defaults.data(QStringLiteral("allMessagesFetchTime"))).array();
    QList<qint64> order;
    for (const auto& element : stored)
        order.append(element[QStringLiteral("topicId")].toInteger());
    EXPECT_EQ(order, (QList<qint64> { 4, 6, 5, 7 }));
    // Seconds since 2001-01-01.
    EXPECT_DOUBLE_EQ(stored[2][QStringLiteral("time")].toDouble(), 500.0 - 978307200.0);
    EXPECT_EQ(cache.getAllMessagesFetchTime(5), at(500));
    EXPECT_EQ(cache.getAllMessagesFetchTime(9), std::nullopt);
}

TEST_F(AppCacheTest, FetchTimesKeepOnlyThe500MostRecentlyWritten)
{
    struct Case {
        const char* key;
        std::function<void(qint64 id, QDateTime time)> save;
        std::function<std::optional<QDateTime>(qint64 id)> get;
    };
    const std::vector<Case> cases {
        { "allMessagesFetchTime", [this](qint64 id, QDateTime time) { cache.saveAllMessagesFetchTime({ id, time }); },
          [this](qint64 id) { return cache.getAllMessagesFetchTime(id); } },
        { "repliesFetchTime", [this](qint64 id, QDateTime time) { cache.saveRepliesFetchTime({ id, time }); },
          [this](qint64 id) { return cache.getRepliesFetchTime(id); } },
    };
    // Both fetch-time lists go through the same sequence on one cache; SCOPED_TRACE labels any
    // failure with the key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (qint64 id = 1; id <= 500; ++id)
            c.save(id, at(id));
        // Writing 1 again makes it the newest, so the next new entry pushes out 2 instead.
        c.save(1, at(1000));
        c.save(501, at(501));
        EXPECT_EQ(QJsonDocument::fromJson(*defaults.data(c.key)).array().size(), 500);
        EXPECT_EQ(c.get(1), at(1000));
        EXPECT_EQ(c.get(2), std::nullopt);
        EXPECT_EQ(c.get(3), at(3));
        EXPECT_EQ(c.get(501), at(501));
    }
}

TEST_F(AppCacheTest, UnreadableRepliesEntryReadsAsAbsentAndIsReplacedOnSave)
{
    // Two kinds of junk: a text value instead of JSON data, and a JSON array whose entry has a
    // messageId but no time.
    for (const UserDefaults::Value& junk : { UserDefaults::Value(QStringLiteral("text")), UserDefaults::Value(QByteArray("[{\"messageId\":1}]")) }) {
        defaults.set(QStringLiteral("repliesFetchTime"), junk);
        EXPECT_EQ(cache.getRepliesFetchTime(1), std::nullopt);
        // Saving replaces the unreadable value with a fresh one-entry list rather than appending
        // to it.
        cache.saveRepliesFetchTime({ 2, at(20) });
        EXPECT_EQ(cache.getRepliesFetchTime(2), at(20));
        EXPECT_EQ(QJsonDocument::fromJson(*defaults.data(QStringLiteral("repliesFetchTime"))).array().size(), 1);
    }
}

TEST_F(AppCacheTest, ClearKeepsTheOffsetsAndEverythingPersistsAcrossReopening)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("UserDefaults.json"));
    {
        UserDefaults fileDefaults(path);
        AppCache first(fileDefaults);
        first.setAccountHolderId(9);
        first.setAllTopicsFetchTime(at(1));
        first.setSubscribedTopicsFetchTime(at(2));
        first.saveAllMessagesFetchTime({ 1, at(3) });
        first.saveRepliesFetchTime({ 1, at(4) });
        first.setAllTopicsOffset(20);
        first.setSubscribedTopicsOffset(5);
    }
    // The first AppCache and its UserDefaults were destroyed at the closing brace, so this reads
    // only what reached the file.
    UserDefaults fileDefaults(path);
    AppCache reopened(fileDefaults);
    EXPECT_EQ(reopened.accountHolderId(), 9);
    EXPECT_EQ(reopened.subscribedTopicsFetchTime(), at(2));
    EXPECT_EQ(reopened.getRepliesFetchTime(1), at(4));
    reopened.clear();
    EXPECT_EQ(reopened.accountHolderId(), std::nullopt);
    EXPECT_EQ(reopened.allTopicsFetchTime(), std::nullopt);
    EXPECT_EQ(reopened.subscribedTopicsFetchTime(), std::nullopt);
    EXPECT_EQ(reopened.getAllMessagesFetchTime(1), std::nullopt);
    EXPECT_EQ(reopened.getRepliesFetchTime(1), std::nullopt);
    // clear leaves the two offsets, which are not among allKeys, while the id and every fetch time
    // are removed.
    EXPECT_EQ(reopened.allTopicsOffset(), 20);
    EXPECT_EQ(reopened.subscribedTopicsOffset(), 5);
}
