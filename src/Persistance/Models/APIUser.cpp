/*
 * Converts a user record between a keyed container and JSON. decode reads the id, both dates, the
 * uid and the role as required and everything else as optional. toJson writes the same keys back,
 * with dates as milliseconds since 1970.
 */
#include "Persistance/Models/APIUser.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIUser APIUser::decode(KeyedDecoder& c)
{
    APIUser user;
    user.id = c.integer(QStringLiteral("id"));
    user.updatedAt = c.date(QStringLiteral("updatedAt"));
    user.createdAt = c.date(QStringLiteral("createdAt"));
    user.uid = c.text(QStringLiteral("uid"));
    user.deviceId = c.textIfPresent(QStringLiteral("deviceId"));
    user.firstName = c.textIfPresent(QStringLiteral("firstName"));
    user.lastName = c.textIfPresent(QStringLiteral("lastName"));
    user.displayName = c.textIfPresent(QStringLiteral("displayName"));
    user.email = c.textIfPresent(QStringLiteral("email"));
    user.phone = c.textIfPresent(QStringLiteral("phone"));
    user.secondPhone = c.textIfPresent(QStringLiteral("secondPhone"));
    user.avatar = c.textIfPresent(QStringLiteral("avatar"));
    user.avatarId = c.integerIfPresent(QStringLiteral("avatarId"));
    user.role = c.integer(QStringLiteral("role"));
    return user;
}

QJsonObject APIUser::toJson() const
{
    // Both dates use this one strategy. For example, a createdAt one second after the epoch is
    // written as 1000.
    constexpr auto dates = DateCodingStrategy::millisecondsSince1970;
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("updatedAt"), encodeDate(updatedAt, dates));
    json.insert(QStringLiteral("createdAt"), encodeDate(createdAt, dates));
    json.insert(QStringLiteral("uid"), uid);
    // Inserts the key only when the optional holds a value, so an unset member is absent from the
    // object rather than written as null or an empty string.
    auto insertText = [&json](const char* key, const std::optional<QString>& value) {
        if (value)
            json.insert(QLatin1String(key), *value);
    };
    insertText("deviceId", deviceId);
    insertText("firstName", firstName);
    insertText("lastName", lastName);
    insertText("displayName", displayName);
    insertText("email", email);
    insertText("phone", phone);
    insertText("secondPhone", secondPhone);
    insertText("avatar", avatar);
    // avatarId follows the same only-when-set rule, but it is an integer, so the text helper does
    // not fit it.
    if (avatarId)
        json.insert(QStringLiteral("avatarId"), *avatarId);
    // The raw role number is written as is, even when it matches no known UserRole.
    json.insert(QStringLiteral("role"), role);
    return json;
}

} // namespace vimble
