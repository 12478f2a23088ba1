#include "Network/AccountUid.h"

#include "Network/UserDeviceStoring.h"
#include "Persistance/Core/AccountHolderStorage.h"

namespace vimble {

bool keepAccountUid(const QList<APIUser>& users, UserDeviceStoring& identity, const AccountHolderStorage& holder,
                    bool changed)
{
    const std::optional<qint64> holderId = holder.accountHolderId();
    if (!holderId)
        return true;
    for (const APIUser& user : users) {
        if (user.id != *holderId)
            continue;
        if (!changed && identity.unsavedUid() != user.uid)
            return true;
        if (identity.load(UserDeviceData::uid) == UserDeviceModel { user.uid }
            || identity.save(UserDeviceModel { user.uid }, UserDeviceData::uid)) {
            identity.setUnsavedUid(std::nullopt);
            return true;
        }
        identity.setUnsavedUid(user.uid);
        return false;
    }
    return true;
}

} // namespace vimble
