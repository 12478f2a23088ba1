/*
 * Checks how ProfileDataComposer turns stored users, API users and API topics into profile records
 * and cell models, and how profile table sections and items behave as values. The composer is
 * built either with a FakeClock, whose fixed now() fills missing timestamps, or with no arguments.
 * Each test builds plain input structs, calls one mapping method and compares single fields or
 * whole models. It also checks the empty-input case, where each mapping method returns an empty
 * list. The last test checks the section raw-value round trip, and that table items differing in a
 * single field stay distinct.
 */
#include "Common/UserDataUtilityService.h"
#include "Platform/Foundation/Clock.h"
#include "Presentation/Profile/ProfileDataComposer.h"
#include "Presentation/Profile/ProfileTableItem.h"
#include "Presentation/Profile/ProfileTableSection.h"
#include "Resources/Localizations.h"

#include <QSet>
#include <QTimeZone>

using namespace vimble;

namespace {

TEST(ProfileDataComposerTest, StoredUsersBecomeRecordsWithTheirGapsFilled)
{
    // The clock is pinned so that a record whose timestamps are missing can be compared with
    // clock.now() exactly.
    const FakeClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc()));
    const ProfileDataComposer composer(clock);
    User full;
    full.id = 4;
    full.uid = QStringLiteral("u4");
    full.displayName = QStringLiteral("Dee");
    full.avatar = QStringLiteral("https://localhost/d.jpg");
    full.avatarId = 12;
    full.role = 2;
    full.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000, QTimeZone::utc());
    full.updatedAt = full.createdAt;
    // Only the id is set and every other field keeps its default, so this record shows which
    // fields the composer fills in and which it leaves empty.
    User bare;
    bare.id = 5;

    const auto records = composer.mapUsersFromDatabase({ full, bare });
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].id, 4);
    EXPECT_EQ(records[0].uid, QStringLiteral("u4"));
    EXPECT_EQ(records[0].displayName, QStringLiteral("Dee"));
    EXPECT_EQ(records[0].avatar, QStringLiteral("https://localhost/d.jpg"));
    EXPECT_EQ(records[0].avatarId, 12);
    EXPECT_EQ(records[0].role, 2);
    EXPECT_EQ(records[0].createdAt, full.createdAt);
    EXPECT_EQ(records[1].uid, QString());
    EXPECT_EQ(records[1].displayName, std::nullopt);
    EXPECT_EQ(records[1].avatarId, 0) << "a stored 0 stays 0";
    // Missing createdAt and updatedAt both take the injected clock's time rather than staying
    // null.
    EXPECT_EQ(records[1].createdAt, clock.now());
    EXPECT_EQ(records[1].updatedAt, clock.now());
    // An empty list of users maps to an empty list of records.
    EXPECT_TRUE(composer.mapUsersFromDatabase({}).isEmpty());
}

TEST(ProfileDataComposerTest, TheNicknameIsTheDisplayNameEvenEmptyElseTheUid)
{
    const ProfileDataComposer composer;
    // Each case sets the display name and the nickname expected on both the avatar and the name
    // row. A present name wins even when it is empty, and only a missing one falls back to the
    // uid.
    const struct {
        std::optional<QString> displayName;
        QString expected;
    } cases[] = {
        { QStringLiteral("Ann Bell"), QStringLiteral("Ann Bell") },
        { std::nullopt, QStringLiteral("ann-uid") },
        { QStringLiteral(""), QString() },
    };
    for (const auto& c : cases) {
        APIUser user;
        user.id = 3;
        user.uid = QStringLiteral("ann-uid");
        user.displayName = c.displayName;
        user.avatar = QStringLiteral("https://localhost/a.jpg");
        // The avatar colour comes from getAvatarColor on the user id, which is why both sides of
        // the comparison use id 3.
        EXPECT_EQ(composer.mapToUserAvatarModel(user),
                  (AvatarModel { UserDataUtilityService::getAvatarColor(3), c.expected,
                                 QStringLiteral("https://localhost/a.jpg"), std::nullopt }));
        // The text-input models hold a single name row in the plain input state, whatever the
        // nickname is.
        EXPECT_EQ(composer.mapToTextInputCellModels(user),
                  (QList<ProfileITextInputTableCellModel> {
                      { ProfileTextInputCellType::name, c.expected, TextInputViewState::input() } }));
    }
}

TEST(ProfileDataComposerTest, TopicRowsKeepTheirOrderAndMarkTheEnds)
{
    const ProfileDataComposer composer;
    QList<APITopic> topics;
    // A negative id sits in the middle to show that ids pass through as they are and that the
    // input order is kept; only topic 9 is muted.
    for (qint64 id : { 8, -3, 9 }) {
        APITopic topic;
        topic.id = id;
        topic.title = QStringLiteral("Topic %1").arg(id);
        topic.authorName = QStringLiteral("Ann Bell");
        topic.muted = id == 9;
        topics.append(topic);
    }
    // The middle topic loses its author name and gains a photo URL, to check the avatar built when
    // only a photo is known.
    topics[1].authorName.reset();
    topics[1].avatarUrl = QStringLiteral("https://localhost/t.jpg");

    const auto rows = composer.mapToTopicNotificationCellModels(topics);
    ASSERT_EQ(rows.size(), 3);
    // The first row has initials AB taken from Ann Bell and a colour from id 8. It has no photo,
    // is not muted, and is first but not last.
    EXPECT_EQ(rows[0], (ProfileTopicNotificationTableCellModel {
                           8, AvatarModel { UserDataUtilityService::getAvatarColor(8), QStringLiteral("AB"), std::nullopt,
                                            std::nullopt },
                           QStringLiteral("Topic 8"), false, true, false }));
    // Without an author name the avatar has no colour and empty initials, and it carries the
    // topic's photo URL.
    EXPECT_EQ(rows[1].topicAvatarModel,
              (AvatarModel { std::nullopt, QString(), QStringLiteral("https://localhost/t.jpg"), std::nullopt }));
    EXPECT_FALSE(rows[1].isFirst || rows[1].isLast);
    EXPECT_TRUE(rows[2].isMuted);
    EXPECT_TRUE(rows[2].isLast);

    // A single topic is both the first and the last row, and an empty topic list gives no rows.
    const auto single = composer.mapToTopicNotificationCellModels({ topics[0] });
    EXPECT_TRUE(single[0].isFirst && single[0].isLast);
    EXPECT_TRUE(composer.mapToTopicNotificationCellModels({}).isEmpty());
}

TEST(ProfileTableTest, SectionsAndItemIdentity)
{
    // Every section maps to its raw value and back to itself, while raw value 2 names no section.
    for (ProfileTableSection section : ProfileTableSectionCases::allCases)
        EXPECT_EQ(profileTableSectionFromRawValue(rawValue(section)), section);
    EXPECT_EQ(profileTableSectionFromRawValue(2), std::nullopt);
    // Only the notifications section has a localized title; the text-input section returns none.
    EXPECT_EQ(title(ProfileTableSection::notifications),
              localizedString(Localizations::Profile::vimbleProfileNotificationsTitle));
    EXPECT_EQ(title(ProfileTableSection::textInput), std::nullopt);

    ProfileTopicNotificationTableCellModel row { 1, {}, QStringLiteral("T"), false, true, true };
    ProfileTopicNotificationTableCellModel muted = row;
    muted.isMuted = true;
    ProfileTopicNotificationTableCellModel notLast = row;
    notLast.isLast = false;
    const ProfileITextInputTableCellModel name { ProfileTextInputCellType::name, QStringLiteral("Ann"),
                                                 TextInputViewState::input() };
    ProfileITextInputTableCellModel taken = name;
    taken.inputState = TextInputViewState::error(ValidationError::alreadyTaken);
    // Each pair of these five items differs in one field: the mute flag, the last flag or the
    // input state. The set still holds five, so hashing and equality both take those fields into
    // account.
    const QSet<ProfileTableItem> items { row, muted, notLast, name, taken };
    EXPECT_EQ(items.size(), 5);
    EXPECT_TRUE(items.contains(ProfileTableItem(name)));
}

} // namespace
