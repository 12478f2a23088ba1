/*
 * Turns store rows into the JSON objects the service answers with. Optional fields are added only
 * when set, through the insertIfSet overloads, and file ids become addresses under the base URL
 * given at construction. Messages and replies both start from the shared item object and add their
 * own members. The list methods apply the single-record methods to each row of a vector in order.
 */
#include "devservice/WireRecords.h"

#include "devservice/AccountStore.h"
#include "devservice/ChatStore.h"

namespace vimble::devservice {

namespace {

// An item whose author role equals this value is sent with isSuperuser true.
constexpr qint64 kSuperuserRole = 2;

// An unset value leaves the key out entirely instead of writing null.
void insertIfSet(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

void insertIfSet(QJsonObject& object, const char* key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

} // namespace

WireRecords::WireRecords(QString baseUrl)
    : baseUrl_(std::move(baseUrl))
{
}

QString WireRecords::fileUrl(qint64 fileId) const
{
    return baseUrl_ + QStringLiteral("/v1/files/") + QString::number(fileId);
}

QJsonObject WireRecords::user(const UserRow& user, bool own) const
{
    QJsonObject object{
        {"id", user.id},
        {"updatedAt", user.updatedAt},
        {"createdAt", user.createdAt},
        {"uid", user.uid},
        {"role", user.role},
    };
    insertIfSet(object, "firstName", user.firstName);
    insertIfSet(object, "lastName", user.lastName);
    insertIfSet(object, "displayName", user.displayName);
    // A user avatar adds both the address and the raw id.
    if (user.avatarId) {
        object.insert("avatar", fileUrl(*user.avatarId));
        object.insert("avatarId", *user.avatarId);
    }
    // own gates the device id and the contact fields.
    if (own) {
        insertIfSet(object, "deviceId", user.deviceId);
        insertIfSet(object, "email", user.email);
        insertIfSet(object, "phone", user.phone);
        insertIfSet(object, "secondPhone", user.secondPhone);
    }
    return object;
}

QJsonObject WireRecords::tokens(const TokenPair& tokens) const
{
    return {{"accessToken", tokens.accessToken}, {"refreshToken", tokens.refreshToken}};
}

QJsonObject WireRecords::topic(const ChatRow& chat) const
{
    QJsonObject object{
        {"id", chat.id},
        {"updatedAt", chat.updatedAt},
        {"createdAt", chat.createdAt},
        {"authorId", chat.authorId},
        {"title", chat.title},
        {"deleted", chat.deleted},
        {"joined", chat.joined},
        {"muted", chat.muted},
        {"reported", chat.reported},
        {"messagesCount", chat.messagesCount},
        {"authorName", chat.authorName},
    };
    insertIfSet(object, "description", chat.description);
    insertIfSet(object, "contentUpdatedAt", chat.contentUpdatedAt);
    // A topic sends the avatar address only, without the raw id.
    if (chat.avatarId)
        object.insert("avatarUrl", fileUrl(*chat.avatarId));
    return object;
}

QJsonObject WireRecords::item(const ItemRow& item) const
{
    // version goes out as a decimal string, e.g. 3 becomes "3", while the other numbers stay JSON
    // numbers.
    QJsonObject object{
        {"id", item.id},
        {"authorId", item.authorId},
        {"type", item.type},
        {"vesrion", QString::number(item.version)},
        {"content", item.content},
        {"chatId", item.chatId},
        {"deleted", item.deleted},
        {"reported", item.reported},
        {"updatedAt", item.updatedAt},
        {"createdAt", item.createdAt},
        {"mimetype", item.mimeType},
        {"prevId", item.prevId},
        {"authorName", item.authorName},
        {"isSuperuser", item.authorRole == kSuperuserRole},
    };
    if (item.authorAvatarId)
        object.insert("avatarUrl", fileUrl(*item.authorAvatarId));
    return object;
}

QJsonObject WireRecords::message(const ItemRow& row) const
{
    QJsonObject object = item(row);
    object.insert("liked", row.liked);
    object.insert("repliesCount", row.repliesCount);
    object.insert("likesCount", row.likesCount);
    return object;
}

QJsonObject WireRecords::reply(const ItemRow& row) const
{
    QJsonObject object = item(row);
    // The reply's parentId goes out under the key messageId.
    object.insert("messageId", row.parentId);
    return object;
}

QJsonArray WireRecords::users(const std::vector<UserRow>& users, qint64 viewer) const
{
    QJsonArray array;
    // own is true only for the viewer's own row, so other users' contact fields stay out.
    for (const auto& each : users)
        array.append(user(each, each.id == viewer));
    return array;
}

QJsonArray WireRecords::topics(const std::vector<ChatRow>& chats) const
{
    QJsonArray array;
    for (const auto& chat : chats)
        array.append(topic(chat));
    return array;
}

QJsonArray WireRecords::messages(const std::vector<ItemRow>& items) const
{
    QJsonArray array;
    for (const auto& item : items)
        array.append(message(item));
    return array;
}

QJsonArray WireRecords::replies(const std::vector<ItemRow>& items) const
{
    QJsonArray array;
    for (const auto& item : items)
        array.append(reply(item));
    return array;
}

} // namespace vimble::devservice
