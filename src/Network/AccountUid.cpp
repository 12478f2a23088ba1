#include "Network/AccountUid.h"

#include "Network/UserDeviceStoring.h"
#include "Persistance/Core/AccountHolderStorage.h"

namespace vimble {

namespace {

/// Whether `user` is older than the newest record of the same user seen, or as old but says
/// otherwise: such a record was sent before the id last changed.
bool isStale(const APIUser& user, const std::optional<UserDeviceStoring::HolderRecord>& newest)
{
    if (!newest || newest->id != user.id)
        return false;
    return user.updatedAt < newest->updatedAt || (user.updatedAt == newest->updatedAt && user.uid != newest->uid);
}

} // namespace

qint32 keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder,
                    bool changed)
{
    const std::optional<qint64> holderId = holder.accountHolderId();
    if (!holderId)
        return KeychainStatus::success;
    for (const APIUser& user : users) {
        if (user.id != *holderId)
            continue;
        if (!changed && isStale(user, identity.newestHolderRecord()))
            return KeychainStatus::success;
        identity.setNewestHolderRecord({ user.id, user.updatedAt, user.uid });
        const KeychainRead<UserDeviceModel> stored = identity.load(UserDeviceData::uid);
        if (stored == UserDeviceModel { user.uid })
            return KeychainStatus::success;
        // Only the change itself writes over an id that cannot be read now or has gone.
        if (!changed && !stored.isPresent())
            return KeychainStatus::success;
        return identity.keep(UserDeviceModel { user.uid }, UserDeviceData::uid);
    }
    return KeychainStatus::success;
}

} // namespace vimble
