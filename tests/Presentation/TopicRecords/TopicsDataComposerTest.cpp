/*
 * Checks TopicsDataComposer's two steps. mapFromDatabase turns stored Topic values into APITopic
 * records, and mapToTableCellModels turns those records into TopicTableCellModel rows with text
 * dates and a new flag. Every fixture test shares one FakeClock frozen at kNow, and that clock
 * feeds both Dates and the composer, so relative texts and the new flag are worked out against one
 * fixed instant. A last test checks which row fields take part in equality and hashing.
 */
#include "Common/Dates.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Resources/Localizations.h"

#include <QSet>

using namespace vimble;
using namespace std::chrono;

namespace {

// Fixed UTC instant; every expected date below is an offset from it, so results never depend on
// the real time.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());

class TopicsDataComposerTest : public ::testing::Test {
protected:
    FakeClock clock { kNow };
    Dates dates { clock, QTimeZone::utc() };
    // The composer gets the same clock as Dates, so "now" is kNow both when mapping and when
    // formatting.
    TopicsDataComposer composer { clock, dates };
};

// Builds the linked holder User; either name part may be absent, so the author-name fallback can
// be driven case by case.
User holder(std::optional<QString> displayName, std::optional<QString> uid)
{
    User user;
    user.id = 7;
    user.displayName = std::move(displayName);
    user.uid = std::move(uid);
    return user;
}

TEST_F(TopicsDataComposerTest, StoredTopicBecomesItsRecordInOrder)
{
    Topic full;
    full.id = 3;
    full.authorId = 7;
    // Differs from the holder's display name, so the expected authorName of Ann shows the stored
    // value is not used.
    full.authorName = QStringLiteral("stale stored name");
    full.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    full.contentUpdatedAt = kNow.addSecs(-60);
    full.createdAt = kNow.addDays(-2);
    full.updatedAt = kNow.addDays(-1);
    full.descriptionTopic = QStringLiteral("about");
    full.isDeletedTopic = true;
    full.joined = true;
    full.muted = true;
    full.reported = true;
    full.messageCount = 42;
    full.title = QStringLiteral("Title");
    full.topicHolder = holder(QStringLiteral("Ann"), QStringLiteral("uid-1"));
    Topic bare;
    bare.id = 4;

    // Output follows input order: records[0] comes from full and records[1] from bare.
    const QList<APITopic> records = composer.mapFromDatabase({ full, bare });

    ASSERT_EQ(records.size(), 2);
    APITopic expected;
    expected.id = 3;
    expected.updatedAt = kNow.addDays(-1);
    expected.createdAt = kNow.addDays(-2);
    expected.authorId = 7;
    expected.title = QStringLiteral("Title");
    expected.description = QStringLiteral("about");
    expected.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    expected.contentUpdatedAt = kNow.addSecs(-60);
    expected.deleted = true;
    expected.joined = true;
    expected.muted = true;
    expected.reported = true;
    expected.messagesCount = 42;
    expected.authorName = QStringLiteral("Ann");
    EXPECT_EQ(records[0], expected);

    // Missing dates read as now, a missing title as empty, the author name is never none.
    EXPECT_EQ(records[1].id, 4);
    // Unset stored dates fall back to the clock, so both equal kNow.
    EXPECT_EQ(records[1].createdAt, kNow);
    EXPECT_EQ(records[1].updatedAt, kNow);
    EXPECT_EQ(records[1].title, QString());
    EXPECT_EQ(records[1].description, std::nullopt);
    EXPECT_EQ(records[1].contentUpdatedAt, std::nullopt);
    EXPECT_EQ(records[1].authorName, QString());
}

TEST_F(TopicsDataComposerTest, AuthorNameComesFromTheLinkedHolder)
{
    struct Case {
        const char* label;
        std::optional<User> holder;
        QString expected;
    };
    // Precedence is display name, then uid, then an empty string; the stored authorName is set to
    // "stored" in every case and never wins.
    const Case cases[] = {
        { "display name", holder(QStringLiteral("Ann"), QStringLiteral("uid-1")), QStringLiteral("Ann") },
        { "uid without display name", holder(std::nullopt, QStringLiteral("uid-1")), QStringLiteral("uid-1") },
        { "neither", holder(std::nullopt, std::nullopt), QString() },
        { "no holder", std::nullopt, QString() },
    };
    for (const Case& c : cases) {
        Topic topic;
        topic.authorName = QStringLiteral("stored");
        topic.topicHolder = c.holder;
        const auto records = composer.mapFromDatabase({ topic });
        ASSERT_EQ(records.size(), 1);
        // An empty string, not nullopt, is expected even when there is no holder at all.
        EXPECT_EQ(records[0].authorName, std::optional(c.expected)) << c.label;
    }
}

TEST_F(TopicsDataComposerTest, RecordBecomesItsRow)
{
    APITopic record;
    record.id = 9;
    record.createdAt = kNow.addDays(-3);
    record.contentUpdatedAt = kNow.addSecs(-10);
    record.title = QStringLiteral("Cats");
    record.messagesCount = 5;
    record.avatarUrl = QStringLiteral("https://localhost/c.jpg");
    record.authorName = QStringLiteral("Bob");
    record.joined = true;
    record.reported = true;
    APITopic plain;
    plain.id = 10;
    plain.createdAt = kNow;

    const QList<TopicTableCellModel> rows = composer.mapToTableCellModels({ record, plain });

    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, 9);
    EXPECT_FALSE(rows[0].isNew);
    EXPECT_EQ(rows[0].authorName, QStringLiteral("Bob"));
    // Created three days before kNow, so the text is the count "3 " followed by the localized days
    // word.
    EXPECT_EQ(rows[0].createdAt, QStringLiteral("3 ") + localizedString(Localizations::General::vimbleDateDays));
    // Ten seconds before kNow gives the localized now text; the row's updatedAt is formatted from
    // contentUpdatedAt, not from a stored update time.
    EXPECT_EQ(rows[0].updatedAt, localizedString(Localizations::General::vimbleDateNow));
    EXPECT_EQ(rows[0].title, QStringLiteral("Cats"));
    EXPECT_EQ(rows[0].messagesCount, 5);
    EXPECT_EQ(rows[0].avatarUrl, QStringLiteral("https://localhost/c.jpg"));
    EXPECT_TRUE(rows[0].isJoined);
    EXPECT_FALSE(rows[0].isMuted);
    EXPECT_TRUE(rows[0].isReported);

    // plain was created at kNow, so it is new; with no authorName, contentUpdatedAt or avatar, its
    // row gets an empty name, an empty update text and no avatar.
    EXPECT_TRUE(rows[1].isNew);
    EXPECT_EQ(rows[1].authorName, QString());
    EXPECT_EQ(rows[1].updatedAt, QString()) << "no content change, no time";
    EXPECT_EQ(rows[1].avatarUrl, std::nullopt);
}

TEST_F(TopicsDataComposerTest, TopicIsNewForLessThanTwentyFiveWholeHours)
{
    struct Case {
        const char* label;
        milliseconds age;
        bool isNew;
    };
    // Age is counted in whole hours: 24 h 59 min truncates to 24 and is still new, while 25 h is
    // not. A creation time 30 h in the future gives a negative age, which also counts as new.
    const Case cases[] = {
        { "just now", 0ms, true },
        { "24 h 59 min", hours(24) + minutes(59), true },
        { "25 h", hours(25), false },
        { "a week", days(7), false },
        { "in the future", -hours(30), true },
    };
    for (const Case& c : cases) {
        APITopic record;
        // A negative age moves createdAt past kNow.
        record.createdAt = kNow.addMSecs(-c.age.count());
        const auto rows = composer.mapToTableCellModels({ record });
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].isNew, c.isNew) << c.label;
    }
    APITopic undated;
    // Unlike the database side, where a missing date becomes now, a record without createdAt is
    // not new.
    EXPECT_FALSE(composer.mapToTableCellModels({ undated })[0].isNew) << "no hour count, not new";
}

TEST_F(TopicsDataComposerTest, EmptyInputGivesEmptyOutput)
{
    EXPECT_TRUE(composer.mapFromDatabase({}).isEmpty());
    EXPECT_TRUE(composer.mapToTableCellModels({}).isEmpty());
}

TEST(TopicTableCellModelTest, RowIdentityIgnoresTheUnshownFlags)
{
    TopicTableCellModel row;
    row.id = 1;
    row.title = QStringLiteral("T");
    row.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    // isJoined, isMuted and isReported are left out of equality and qHash, so rows differing only
    // in them compare equal and hash alike.
    TopicTableCellModel flagged = row;
    flagged.isJoined = true;
    flagged.isMuted = true;
    flagged.isReported = true;
    EXPECT_EQ(row, flagged);
    EXPECT_EQ(qHash(row), qHash(flagged));

    // Every shown field tells rows apart.
    const std::function<void(TopicTableCellModel&)> changes[] = {
        [](TopicTableCellModel& m) { m.id = 2; },
        [](TopicTableCellModel& m) { m.isNew = true; },
        [](TopicTableCellModel& m) { m.authorName = QStringLiteral("x"); },
        [](TopicTableCellModel& m) { m.updatedAt = QStringLiteral("x"); },
        [](TopicTableCellModel& m) { m.createdAt = QStringLiteral("x"); },
        [](TopicTableCellModel& m) { m.title = QStringLiteral("x"); },
        [](TopicTableCellModel& m) { m.messagesCount = 3; },
        [](TopicTableCellModel& m) { m.avatarUrl = std::nullopt; },
        [](TopicTableCellModel& m) { m.avatarUrl = QString(); },
    };
    // The set reaches one more than the number of changes only if every changed row differs from
    // row and from each other, including the nullopt and empty-string avatar cases.
    QSet<TopicTableCellModel> distinct { row };
    for (const auto& change : changes) {
        TopicTableCellModel other = row;
        change(other);
        EXPECT_NE(row, other);
        distinct.insert(other);
    }
    EXPECT_EQ(distinct.size(), qsizetype(std::size(changes)) + 1);
}

} // namespace
