/*
 * Turns stored messages into API records, and records into table rows, with one output per input
 * in the same order. The default constructor uses the system clock, the shared date formats and
 * the shared cache; the other takes them as arguments. Nothing is kept between calls, but each
 * call reads the current time or the account holder's id afresh.
 */
#include "Presentation/Messages/MessagesDataComposer.h"

#include "Common/Dates.h"
#include "Common/UserDataUtilityService.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Models/UserRole.h"
#include "Platform/Foundation/Clock.h"

namespace vimble {

MessagesDataComposer::MessagesDataComposer()
    : MessagesDataComposer(Clock::system(), Dates::shared(), AppCache::shared())
{
}

MessagesDataComposer::MessagesDataComposer(const Clock& clock, const Dates& dates,
                                           const AccountHolderStorage& accountHolder)
    : clock_(clock)
    , dates_(dates)
    , accountHolder_(accountHolder)
{
}

// Example: no display name and uid "u1" gives "u1"; with neither, the name is empty.
QString MessagesDataComposer::authorName(const User& user)
{
    if (user.displayName)
        return *user.displayName;
    return user.uid.value_or(QString());
}

bool MessagesDataComposer::isSuperuser(const std::optional<User>& user)
{
    // A missing user counts as a client, so a message without its author never shows the star.
    const qint64 role = user ? user->role : rawValue(UserRole::client);
    return userRoleFromRawValue(role) != UserRole::client;
}

QList<APIMessage> MessagesDataComposer::mapFromDatabase(const QList<Message>& messages) const
{
    QList<APIMessage> records;
    records.reserve(messages.size());
    for (const Message& message : messages) {
        APIMessage record;
        record.id = message.id;
        record.authorId = message.authorId;
        // A missing type or content becomes an empty string, while optional fields such as the
        // mime type and prevId pass through unchanged.
        record.type = message.type.value_or(QString());
        record.vesrion = message.version;
        record.content = message.content.value_or(QString());
        record.chatId = message.chatId;
        record.deleted = message.isDeletedMessage;
        record.liked = message.isLiked;
        record.reported = message.isReported;
        record.repliesCount = message.repliesCount;
        record.likesCount = message.likesCount;
        // A missing date takes the clock's current time; the two dates come from separate calls to
        // now.
        record.updatedAt = message.updatedAt.value_or(clock_.now());
        record.createdAt = message.createdAt.value_or(clock_.now());
        record.mimetype = message.mimeType;
        record.prevId = message.prevId;
        // Without a user, the name and avatar keep the record's defaults.
        if (message.user) {
            record.authorName = authorName(*message.user);
            record.avatarUrl = message.user->avatar;
        }
        record.isSuperuser = isSuperuser(message.user);
        records.append(std::move(record));
    }
    return records;
}

QList<MessageTableCellModel> MessagesDataComposer::mapToTableCellModels(const QList<APIMessage>& messages,
                                                                        qint64 topicAuthorId, bool isReplyMessage) const
{
    // Read once per call, so every row compares against the same id; with no id, no message counts
    // as the account holder's.
    const std::optional<qint64> accountHolderId = accountHolder_.accountHolderId();
    QList<MessageTableCellModel> models;
    models.reserve(messages.size());
    for (const APIMessage& message : messages) {
        // A missing name becomes empty, and that empty name also feeds the initials.
        const QString name = message.authorName.value_or(QString());
        MessageTableCellModel model;
        model.id = message.id;
        model.userAvatarModel = AvatarModel { UserDataUtilityService::getAvatarColor(message.authorId),
                                              UserDataUtilityService::getFirstLetters(name), message.avatarUrl,
                                              std::nullopt };
        model.authorName = name;
        // Example: with topicAuthorId 7, every message by author 7 is marked, which colours its
        // name with the avatar colour.
        model.isAuthor = message.authorId == topicAuthorId;
        model.isSuperuser = message.isSuperuser.value_or(false);
        model.isCurrentUserMessage = accountHolderId == message.authorId;
        model.text = message.content;
        model.dateTime = dates_.relativeTime(message.createdAt);
        model.isLiked = message.liked;
        model.likesCount = message.likesCount;
        model.commentsCount = message.repliesCount;
        model.isReported = message.reported;
        model.isDeleted = message.deleted;
        // Reply mode hides both the avatar and the actions on every row of the batch.
        model.isHiddenAvatar = isReplyMessage;
        model.isHiddenActions = isReplyMessage;
        models.append(std::move(model));
    }
    return models;
}

} // namespace vimble
