/*
 * Checks the composer's two mappings against a fixed clock, UTC dates and a fake account holder.
 * mapFromDatabase turns stored replies into API records, taking the author's name, avatar and star
 * from the linked user rather than from the reply's own fields. mapToTableCellModels turns those
 * records into table rows. Missing dates become the clock's now, ownership follows the holder's
 * id, and both mappings keep order and count.
 */
#include "Common/Dates.h"
#include "Common/UserDataUtilityService.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/Replies/RepliesDataComposer.h"
#include "Resources/Localizations.h"
#include "support/FakeAccounts.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace vimble;

namespace {

// A fixed UTC instant keeps record dates and relative date labels stable.
const QDateTime kComposerNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());


class RepliesDataComposerTest : public ::testing::Test {
protected:
    FakeClock clock { kComposerNow };
    Dates dates { clock, QTimeZone::utc() };
    test::FakeAccountHolder holder;
    RepliesDataComposer composer { clock, dates, holder };
};

// Every field is set away from its default, so a field dropped in mapping fails the whole-record
// comparison.
Reply storedReply(std::optional<User> user)
{
    Reply reply;
    reply.id = 3;
    reply.messageId = 500;
    reply.authorId = 7;
    reply.chatId = 1;
    reply.type = QStringLiteral("text");
    reply.version = QStringLiteral("2");
    reply.content = QStringLiteral("hello");
    reply.isDeletedReply = true;
    reply.isReported = true;
    reply.createdAt = kComposerNow.addDays(-2);
    reply.updatedAt = kComposerNow.addDays(-1);
    reply.mimeType = QStringLiteral("text/plain");
    reply.prevId = 2;
    // What the reply itself says of its author is never shown.
    reply.authorName = QStringLiteral("stale name");
    reply.avatarUrl = QStringLiteral("https://localhost/stale.jpg");
    reply.user = std::move(user);
    return reply;
}

// Only the name, uid and role vary. Id 7 matches the stored reply's author, and the avatar URL is
// the one expected on records.
User replyAuthor(std::optional<QString> displayName, std::optional<QString> uid, qint64 role)
{
    User user;
    user.id = 7;
    user.displayName = std::move(displayName);
    user.uid = std::move(uid);
    user.avatar = QStringLiteral("https://localhost/u7.jpg");
    user.role = role;
    return user;
}

// version maps to the record field spelled vesrion, isDeletedReply to deleted and isReported to
// reported. Role 1 gives isSuperuser.
TEST_F(RepliesDataComposerTest, StoredReplyBecomesItsRecordWithItsAuthorFromTheLinkedUser)
{
    const APIReply record
        = composer.mapFromDatabase({ storedReply(replyAuthor(QStringLiteral("Ann"), QStringLiteral("u7"), 1)) }).value(0);
    APIReply expected;
    expected.id = 3;
    expected.messageId = 500;
    expected.authorId = 7;
    expected.type = QStringLiteral("text");
    expected.vesrion = QStringLiteral("2");
    expected.content = QStringLiteral("hello");
    expected.chatId = 1;
    expected.deleted = true;
    expected.reported = true;
    expected.updatedAt = kComposerNow.addDays(-1);
    expected.createdAt = kComposerNow.addDays(-2);
    expected.mimetype = QStringLiteral("text/plain");
    expected.prevId = 2;
    expected.authorName = QStringLiteral("Ann");
    expected.avatarUrl = QStringLiteral("https://localhost/u7.jpg");
    expected.isSuperuser = true;
    EXPECT_EQ(record, expected);
}

// The display name wins over the uid, and with neither the name is an empty string rather than
// absent. Without a user, name, avatar and star all stay unset. Of the roles tried, 0 gives no
// star and 1, 2 and 7 each give one.
TEST_F(RepliesDataComposerTest, AuthorsNameAndStarFollowTheLinkedUser)
{
    struct Case {
        const char* label;
        std::optional<User> user;
        std::optional<QString> name;
        std::optional<QString> avatar;
        bool star;
    };
    const QString avatar = QStringLiteral("https://localhost/u7.jpg");
    const Case cases[] = {
        { "no user", std::nullopt, std::nullopt, std::nullopt, false },
        { "display name", replyAuthor(QStringLiteral("Ann"), QStringLiteral("u7"), 0), QStringLiteral("Ann"), avatar, false },
        { "uid only", replyAuthor(std::nullopt, QStringLiteral("u7"), 0), QStringLiteral("u7"), avatar, false },
        { "neither", replyAuthor(std::nullopt, std::nullopt, 0), QString(), avatar, false },
        { "superuser", replyAuthor(QStringLiteral("Ann"), std::nullopt, 2), QStringLiteral("Ann"), avatar, true },
        { "unknown role", replyAuthor(QStringLiteral("Ann"), std::nullopt, 7), QStringLiteral("Ann"), avatar, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const APIReply record = composer.mapFromDatabase({ storedReply(c.user) }).value(0);
        EXPECT_EQ(record.authorName, c.name);
        EXPECT_EQ(record.avatarUrl, c.avatar);
        EXPECT_EQ(record.isSuperuser, c.star);
    }
}

// Unset dates take the clock's time, and a row shows that time as the localized now label.
TEST_F(RepliesDataComposerTest, MissingDatesAreNow)
{
    Reply reply = storedReply(std::nullopt);
    reply.createdAt.reset();
    reply.updatedAt.reset();
    const APIReply record = composer.mapFromDatabase({ reply }).value(0);
    EXPECT_EQ(record.createdAt, kComposerNow);
    EXPECT_EQ(record.updatedAt, kComposerNow);
    EXPECT_EQ(composer.mapToTableCellModels({ record }, 42).value(0).dateTime,
              localizedString(Localizations::General::vimbleDateNow));
}

// The second argument, 42, equals the author id here, which makes isAuthor true. The avatar colour
// comes from the author id and the initials from the two words of the name. Unset superuser and
// reported flags read as false.
TEST_F(RepliesDataComposerTest, ReplyRowsShowTheAuthorAndNoActions)
{
    APIReply reply;
    reply.id = 9;
    reply.authorId = 42;
    reply.content = QStringLiteral("a reply");
    reply.createdAt = kComposerNow.addDays(-30);
    reply.authorName = QStringLiteral("Ann Bell");
    reply.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    reply.deleted = true;

    const MessageTableCellModel row = composer.mapToTableCellModels({ reply }, 42).value(0);
    EXPECT_EQ(row.id, 9);
    EXPECT_EQ(row.userAvatarModel.color, UserDataUtilityService::getAvatarColor(42));
    EXPECT_EQ(row.userAvatarModel.name, QStringLiteral("AB"));
    EXPECT_EQ(row.userAvatarModel.imageUrl, QStringLiteral("https://localhost/a.jpg"));
    EXPECT_EQ(row.authorName, QStringLiteral("Ann Bell"));
    EXPECT_TRUE(row.isAuthor);
    EXPECT_FALSE(row.isSuperuser) << "absent counts as no star";
    EXPECT_FALSE(row.isReported) << "absent counts as not reported";
    EXPECT_TRUE(row.isDeleted) << "a deleted reply keeps its row";
    EXPECT_EQ(row.text, QStringLiteral("a reply"));
    EXPECT_EQ(row.dateTime, dates.relativeTime(reply.createdAt));
    EXPECT_FALSE(row.isLiked.has_value());
    EXPECT_FALSE(row.likesCount.has_value());
    EXPECT_FALSE(row.commentsCount.has_value());
    EXPECT_FALSE(row.isHiddenAvatar);
    EXPECT_TRUE(row.isHiddenActions);
}

// Only a holder id equal to the author id marks a row as the user's own, and no holder marks none.
// Of the ids tried, only -5 leaves the avatar without a colour. With no author name there are no
// initials.
TEST_F(RepliesDataComposerTest, OwnershipFollowsTheAccountHolder)
{
    struct Case {
        std::optional<qint64> holder;
        qint64 author;
        bool own;
        bool coloured;
    };
    for (const Case& c : { Case { 100, 100, true, true }, Case { 100, 7, false, true },
                           Case { std::nullopt, 100, false, true }, Case { 100, -5, false, false } }) {
        SCOPED_TRACE(c.author);
        holder.id = c.holder;
        APIReply reply;
        reply.authorId = c.author;
        const MessageTableCellModel row = composer.mapToTableCellModels({ reply }, 42).value(0);
        EXPECT_EQ(row.isCurrentUserMessage, c.own);
        EXPECT_EQ(row.userAvatarModel.color.has_value(), c.coloured);
        EXPECT_EQ(row.userAvatarModel.name, QString()) << "no name, no initials";
    }
}

// Ids 5, 3 and 9 go through both mappings unsorted, and an empty input gives no rows.
TEST_F(RepliesDataComposerTest, OrderAndCountAreKept)
{
    QList<Reply> stored;
    for (qint64 id : { 5, 3, 9 }) {
        Reply reply = storedReply(std::nullopt);
        reply.id = id;
        stored.append(reply);
    }
    const QList<APIReply> records = composer.mapFromDatabase(stored);
    const QList<MessageTableCellModel> rows = composer.mapToTableCellModels(records, 42);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, 5);
    EXPECT_EQ(rows[1].id, 3);
    EXPECT_EQ(rows[2].id, 9);
    EXPECT_TRUE(composer.mapToTableCellModels({}, 42).isEmpty());
}

} // namespace
