/*
 * Turns stored users and topics into the records and row models the profile screen shows. Stored
 * users become API records, and a missing creation or update time is filled from the injected
 * clock. An API user then feeds both the header's avatar model and one text row per row type, each
 * holding the user's nickname. Topics become notification rows that each know whether they are
 * first or last in the list.
 */
#include "Presentation/Profile/ProfileDataComposer.h"

#include "Common/UserDataUtilityService.h"
#include "Platform/Foundation/Clock.h"

namespace vimble {

ProfileDataComposer::ProfileDataComposer()
    : ProfileDataComposer(Clock::system())
{
}

// The clock is held by reference, so it must outlive the composer; the default constructor uses
// the system clock.
ProfileDataComposer::ProfileDataComposer(const Clock& clock)
    : clock_(clock)
{
}

QList<APIUser> ProfileDataComposer::mapUsersFromDatabase(const QList<User>& users) const
{
    QList<APIUser> records;
    records.reserve(users.size());
    for (const User& user : users) {
        APIUser record;
        record.id = user.id;
        record.updatedAt = user.updatedAt.value_or(clock_.now());
        record.createdAt = user.createdAt.value_or(clock_.now());
        // A missing uid becomes an empty string, which nickname then returns when there is no
        // display name either.
        record.uid = user.uid.value_or(QString());
        record.deviceId = user.deviceId;
        record.firstName = user.firstName;
        record.lastName = user.lastName;
        record.displayName = user.displayName;
        record.email = user.email;
        record.phone = user.phone;
        record.secondPhone = user.secondPhone;
        record.avatar = user.avatar;
        record.avatarId = user.avatarId;
        record.role = user.role;
        records.append(std::move(record));
    }
    return records;
}

AvatarModel ProfileDataComposer::mapToUserAvatarModel(const APIUser& user) const
{
    // The full name: the photo header draws its initials.
    return AvatarModel { UserDataUtilityService::getAvatarColor(user.id), nickname(user), user.avatar, std::nullopt };
}

QList<ProfileITextInputTableCellModel> ProfileDataComposer::mapToTextInputCellModels(const APIUser& user) const
{
    QList<ProfileITextInputTableCellModel> rows;
    // Each row starts in the plain input state with no error, whatever the nickname's length; the
    // editor judges the text only once the user edits.
    for (ProfileTextInputCellType type : ProfileTextInputCellTypeCases::allCases)
        rows.append({ type, nickname(user), TextInputViewState::input() });
    return rows;
}

QList<ProfileTopicNotificationTableCellModel> ProfileDataComposer::mapToTopicNotificationCellModels(
    const QList<APITopic>& topics) const
{
    QList<ProfileTopicNotificationTableCellModel> rows;
    rows.reserve(topics.size());
    for (qsizetype i = 0; i < topics.size(); ++i) {
        const APITopic& topic = topics[i];
        ProfileTopicNotificationTableCellModel row;
        row.topicId = topic.id;
        row.topicAvatarModel = AvatarModel { UserDataUtilityService::getAvatarColor(topic.id),
                                             UserDataUtilityService::getFirstLetters(topic.authorName.value_or(QString())),
                                             topic.avatarUrl, std::nullopt };
        row.topicName = topic.title;
        row.isMuted = topic.muted;
        // With one topic, the row is both first and last; an empty list yields no rows.
        row.isFirst = i == 0;
        row.isLast = i == topics.size() - 1;
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vimble
