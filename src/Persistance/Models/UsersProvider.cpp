#include "Persistance/Models/UsersProvider.h"

namespace vimble {

void UsersProvider::update(const APIUser& with, CoreDataService& storage) const
{
    // The device id is left out on purpose: with the uid it restores a session.
    std::vector<StoreValue> values {
        StoreValue::text(QStringLiteral("uid"), with.uid),
        StoreValue::text(QStringLiteral("deviceId"), std::nullopt),
        StoreValue::date(QStringLiteral("createdAt"), with.createdAt),
        StoreValue::date(QStringLiteral("updatedAt"), with.updatedAt),
        StoreValue::text(QStringLiteral("firstName"), with.firstName),
        StoreValue::text(QStringLiteral("lastName"), with.lastName),
        StoreValue::text(QStringLiteral("displayName"), with.displayName),
        StoreValue::text(QStringLiteral("email"), with.email),
        StoreValue::text(QStringLiteral("phone"), with.phone),
        StoreValue::text(QStringLiteral("secondPhone"), with.secondPhone),
        StoreValue::text(QStringLiteral("avatar"), with.avatar),
        StoreValue::integer(QStringLiteral("role"), with.role),
    };
    if (with.avatarId)
        values.push_back(StoreValue::integer(QStringLiteral("avatarId"), *with.avatarId));
    const qint64 id = with.id;
    storage.moc()->perform(
        [id, values = std::move(values)](StoreContext& context) { context.upsert(EntityTraits<User>::entityName(), id, values); },
        SqlStore::ignoreFailure);
}

} // namespace vimble
