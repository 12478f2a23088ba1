#include "Persistance/Models/UsersProvider.h"

#include "Persistance/Core/StoreModel.h"

namespace vimble {

namespace {

/// When each user of `list` already stored last changed on the service; none for one not stored,
/// or when the store cannot tell, so that the list is written as it comes.
QHash<qint64, QDateTime> lastChanges(StoreContext& context, const QList<APIUser>& list)
{
    std::vector<qint64> ids;
    ids.reserve(list.size());
    for (const APIUser& user : list)
        ids.push_back(user.id);
    QHash<qint64, QDateTime> changes;
    const auto rows = context.fetch(
        StoreFetch { EntityTraits<User>::entityName(), { StoreCondition::isIn(QStringLiteral("id"), std::move(ids)) }, {}, 0, 0 });
    if (!rows)
        return changes;
    for (const StoreRow& row : rows.value()) {
        const User user = EntityTraits<User>::fromRow(row);
        if (user.updatedAt)
            changes.insert(user.id, *user.updatedAt);
    }
    return changes;
}

} // namespace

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
            QHash<qint64, QDateTime> storedChanges = lastChanges(context, list);
            for (const APIUser& user : list) {
                // An answer that left the service before the stored record (a slow page, a call
                // retried) would bring the user back as they were.
                if (auto known = storedChanges.constFind(user.id); known != storedChanges.cend() && user.updatedAt < *known)
                    continue;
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
                storedChanges.insert(user.id, user.updatedAt);
            }
        },
        SqlStore::ignoreFailure);
}

} // namespace vimble
