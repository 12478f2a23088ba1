/*
 * Serialises an UpdateProfileRequest to JSON, writing each optional member only when it holds a
 * value.
 */
#include "API/UpdateProfileRequest.h"

namespace vimble {

namespace {

// Generic over the payload, so one helper serves both the QString and the qint64 members.
template <class T>
void insertIfSet(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    // An empty optional leaves the key absent rather than null; with only email set, the object is
    // {uid, email}.
    if (value)
        object.insert(key, *value);
}

} // namespace

QJsonObject UpdateProfileRequest::toJson() const
{
    QJsonObject object { { QStringLiteral("uid"), uid } };
    insertIfSet(object, QStringLiteral("firstName"), firstName);
    insertIfSet(object, QStringLiteral("lastName"), lastName);
    insertIfSet(object, QStringLiteral("displayName"), displayName);
    insertIfSet(object, QStringLiteral("email"), email);
    insertIfSet(object, QStringLiteral("phone"), phone);
    insertIfSet(object, QStringLiteral("secondPhone"), secondPhone);
    insertIfSet(object, QStringLiteral("age"), age);
    insertIfSet(object, QStringLiteral("gender"), gender);
    insertIfSet(object, QStringLiteral("avatarId"), avatarId);
    return object;
}

} // namespace vimble
