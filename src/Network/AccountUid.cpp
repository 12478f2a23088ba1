#include "Network/AccountUid.h"

#include "Network/UserDeviceStoring.h"
#include "Persistance/Core/AccountHolderStorage.h"

namespace vimble {

bool keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder)
{
    const std::optional<qint64> holderId = holder.accountHolderId();
    if (!holderId)
        return true;
    for (const APIUser& user : users) {
        if (user.id != *holderId)
            continue;
        if (identity.load(UserDeviceData::uid) == UserDeviceModel { user.uid })
            return true;
        return identity.save(UserDeviceModel { user.uid }, UserDeviceData::uid);
    }
    return true;
}

} // namespace vimble
