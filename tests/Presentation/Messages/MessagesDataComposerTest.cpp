/*
 * Checks the composer's two mappings: stored messages with their linked user into API records, and
 * those records into table cell models. The fixture pins a fake clock at kThreadNow, formats dates
 * in UTC, and hands a test account holder whose id decides which rows are the user's own. The
 * tests cover a full field-by-field copy, defaults for missing fields, the author name and star
 * taken from the linked user, and the author, owner, hidden avatar and hidden actions marks on
 * rows.
 */
#include "Common/Dates.h"
#include "Common/UserDataUtilityService.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/Messages/MessagesDataComposer.h"
#include "Resources/Localizations.h"

#include "support/ThreadTestSupport.h"

using namespace vimble;
using namespace vimble::test;

namespace {

// Members are built in declaration order, so the composer, declared last, is constructed after the
// clock, dates and holder it is given.
class MessagesDataComposerTest : public ::testing::Test {
protected:
    FakeClock clock { kThreadNow };
    Dates dates { clock, QTimeZone::utc() };
    TestAccountHolder holder;
    MessagesDataComposer composer { clock, dates, holder };
};

// Always user id 7 with a fixed avatar address; role defaults to 0, which by the cases below is
// the one role that shows no star.
User author(std::optional<QString> displayName, std::optional<QString> uid, qint64 role = 0)
{
    User user;
    user.id = 7;
    user.displayName = std::move(displayName);
    user.uid = std::move(uid);
    user.avatar = QStringLiteral("https://localhost/u7.jpg");
    user.role = role;
    return user;
}

TEST_F(MessagesDataComposerTest, StoredMessageBecomesItsRecord)
{
    Message stored;
    stored.id = 3;
    stored.authorId = 7;
    stored.chatId = 1;
    stored.type = QStringLiteral("text");
    stored.version = QStringLiteral("2");
    stored.content = QStringLiteral("hello");
    stored.isDeletedMessage = true;
    stored.isLiked = true;
    stored.isReported = true;
    stored.repliesCount = 4;
    stored.likesCount = 5;
    stored.createdAt = kThreadNow.addDays(-2);
    stored.updatedAt = kThreadNow.addDays(-1);
    stored.mimeType = QStringLiteral("text/plain");
    stored.prevId = 2;
    // Role 2 on the linked user is what makes isSuperuser true below.
    stored.user = author(QStringLiteral("Ann"), QStringLiteral("uid-7"), 2);

    APIMessage expected;
    expected.id = 3;
    expected.authorId = 7;
    expected.type = QStringLiteral("text");
    // The record's own field names, vesrion and mimetype, are kept as they are.
    expected.vesrion = QStringLiteral("2");
    expected.content = QStringLiteral("hello");
    expected.chatId = 1;
    expected.deleted = true;
    expected.liked = true;
    expected.reported = true;
    expected.repliesCount = 4;
    expected.likesCount = 5;
    expected.createdAt = kThreadNow.addDays(-2);
    expected.updatedAt = kThreadNow.addDays(-1);
    expected.mimetype = QStringLiteral("text/plain");
    expected.prevId = 2;
    expected.authorName = QStringLiteral("Ann");
    expected.avatarUrl = QStringLiteral("https://localhost/u7.jpg");
    expected.isSuperuser = true;
    // Compares the whole list, so an extra or missing record fails too.
    EXPECT_EQ(composer.mapFromDatabase({ stored }), QList<APIMessage> { expected });
}

TEST_F(MessagesDataComposerTest, MissingFieldsReadAsEmptyNowOrNone)
{
    Message bare;
    bare.id = 9;
    // value(0) yields a default record if the list came back empty, and the field checks below
    // then fail rather than crash.
    const APIMessage record = composer.mapFromDatabase({ bare }).value(0);
    EXPECT_EQ(record.type, QString());
    EXPECT_EQ(record.content, QString());
    EXPECT_EQ(record.vesrion, std::nullopt);
    EXPECT_EQ(record.mimetype, std::nullopt);
    // Missing dates read as the clock's current time.
    EXPECT_EQ(record.createdAt, kThreadNow);
    EXPECT_EQ(record.updatedAt, kThreadNow);
    // A stored 0 is a present 0: the first message of its topic.
    EXPECT_EQ(record.prevId, 0);
    EXPECT_EQ(record.authorName, std::nullopt);
    EXPECT_EQ(record.avatarUrl, std::nullopt);
    EXPECT_EQ(record.isSuperuser, false);

    // Topic author 1 is arbitrary here; only the empty name, avatar fields and date text are
    // checked.
    const MessageTableCellModel row = composer.mapToTableCellModels({ record }, 1).value(0);
    EXPECT_EQ(row.authorName, QString());
    EXPECT_EQ(row.userAvatarModel.name, QString());
    EXPECT_EQ(row.userAvatarModel.imageUrl, std::nullopt);
    // A time equal to the clock's now reads as the localized "now" text.
    EXPECT_EQ(row.dateTime, localizedString(Localizations::General::vimbleDateNow));
}

TEST_F(MessagesDataComposerTest, AuthorNameAndStarComeFromTheLinkedUser)
{
    struct Case {
        User user;
        QString name;
        bool superuser;
    };
    // The display name wins, the uid stands in when it is missing, and the name is empty when both
    // are; any role other than 0, including 7 and -1, sets the star.
    const Case cases[] = {
        { author(QStringLiteral("Ann"), QStringLiteral("uid-7")), QStringLiteral("Ann"), false },
        { author(std::nullopt, QStringLiteral("uid-7"), 1), QStringLiteral("uid-7"), true },
        { author(std::nullopt, std::nullopt, 2), QString(), true },
        // A role this build does not know still wears the star.
        { author(QStringLiteral("Ann"), std::nullopt, 7), QStringLiteral("Ann"), true },
        { author(QStringLiteral("Ann"), std::nullopt, -1), QStringLiteral("Ann"), true },
    };
    for (const Case& c : cases) {
        // Cases are told apart by their role.
        SCOPED_TRACE(c.user.role);
        Message stored;
        stored.user = c.user;
        const APIMessage record = composer.mapFromDatabase({ stored }).value(0);
        EXPECT_EQ(record.authorName, c.name);
        EXPECT_EQ(record.isSuperuser, c.superuser);
    }
}

TEST_F(MessagesDataComposerTest, RowsMarkAuthorOwnerAndReplyParent)
{
    // Matches own's author id 100, so that row is the user's own.
    holder.id = 100;
    APIMessage own = threadMessage(1, 100);
    own.authorName = QStringLiteral("Ann Bell");
    own.avatarUrl = QStringLiteral("https://localhost/a.jpg");
    own.liked = true;
    own.likesCount = 3;
    own.repliesCount = 2;
    own.reported = true;
    own.isSuperuser = true;
    own.createdAt = kThreadNow.addSecs(-3600);
    APIMessage topicAuthors = threadMessage(2, 42);
    topicAuthors.authorName = std::nullopt;
    topicAuthors.deleted = true;
    // A negative author id checks the colour rule below.
    APIMessage stranger = threadMessage(3, -1);

    // 42 is the topic author's id, so only the second message's row is marked as the author's.
    const QList<MessageTableCellModel> rows = composer.mapToTableCellModels({ own, topicAuthors, stranger }, 42);
    ASSERT_EQ(rows.size(), 3);

    MessageTableCellModel expected;
    expected.id = 1;
    // Colour derived from author id 100, initials from the two words of the name, and the avatar
    // address carried over.
    expected.userAvatarModel = AvatarModel { UserDataUtilityService::getAvatarColor(100), QStringLiteral("AB"),
                                             QStringLiteral("https://localhost/a.jpg"), std::nullopt };
    expected.authorName = QStringLiteral("Ann Bell");
    // Author 100 is not topic author 42.
    expected.isAuthor = false;
    expected.isSuperuser = true;
    expected.isCurrentUserMessage = true;
    expected.text = QStringLiteral("message 1");
    // The date text comes from the same Dates object the composer uses, so both read the same
    // fixed clock.
    expected.dateTime = dates.relativeTime(kThreadNow.addSecs(-3600));
    expected.isLiked = true;
    expected.likesCount = 3;
    expected.commentsCount = 2;
    expected.isReported = true;
    EXPECT_EQ(rows[0], expected);

    EXPECT_TRUE(rows[1].isAuthor);
    EXPECT_FALSE(rows[1].isCurrentUserMessage);
    EXPECT_TRUE(rows[1].isDeleted);
    EXPECT_EQ(rows[1].authorName, QString());
    EXPECT_EQ(rows[1].isLiked, false);
    EXPECT_EQ(rows[1].likesCount, 0);
    // A negative author id has no colour.
    EXPECT_EQ(rows[2].userAvatarModel.color, std::nullopt);
    for (const MessageTableCellModel& row : rows) {
        EXPECT_FALSE(row.isHiddenAvatar);
        EXPECT_FALSE(row.isHiddenActions);
    }

    // The parent message above its replies hides its avatar and its actions.
    const MessageTableCellModel parent = composer.mapToTableCellModels({ own }, 42, true).value(0);
    EXPECT_TRUE(parent.isHiddenAvatar);
    EXPECT_TRUE(parent.isHiddenActions);

    // Without an account holder no row is the user's own.
    holder.id = std::nullopt;
    // With no holder id no author id can match, so even author 100 is not the user's own.
    EXPECT_FALSE(composer.mapToTableCellModels({ own }, 42).value(0).isCurrentUserMessage);
}

} // namespace
