#include "Persistance/Models/UsersProvider.h"

namespace vimble {

void UsersProvider::update(const APIUser& with, CoreDataService& storage) const
{
    updateAll({ with }, storage);
}

void UsersProvider::updateAll(const QList<APIUser>& list, CoreDataService& storage) const
{
    if (list.isEmpty())
        return;
    storage.moc()->perform(
        [list](StoreContext& context) {
            for (const APIUser& user : list) {
                // The device id is left out on purpose: with the uid it restores a session.
                std::vector<StoreValue> values {
                    StoreValue::text(QStringLiteral("uid"), user.uid),
                    StoreValue::text(QStringLiteral("deviceId"), std::nullopt),
                    StoreValue::date(QStringLiteral("createdAt"), user.createdAt),
                    StoreValue::date(QStringLiteral("updatedAt"), user.updatedAt),
                    StoreValue::text(QStringLiteral("firstName"), user.firstName),
                    StoreValue::text(QStringLiteral("lastName"), user.lastName),
                    StoreValue::text(QStringLiteral("displayName"), user.displayName),
                    StoreValue::text(QStringLiteral("email"), user.email),
                    StoreValue::text(QStringLiteral("phone"), user.phone),
                    StoreValue::text(QStringLiteral("secondPhone"), user.secondPhone),
                    StoreValue::text(QStringLiteral("avatar"), user.avatar),
                    StoreValue::integer(QStringLiteral("role"), user.role),
                };
                if (user.avatarId)
                    values.push_back(StoreValue::integer(QStringLiteral("avatarId"), *user.avatarId));
                context.upsert(EntityTraits<User>::entityName(), user.id, values);
            }
        },
        SqlStore::ignoreFailure);
}

} // namespace vimble
