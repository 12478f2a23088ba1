/*
 * Maps each identity item to its keychain account name; any other value reaches Q_UNREACHABLE.
 */
#include "Network/UserDeviceData.h"

namespace vimble {

QString key(UserDeviceData data)
{
    switch (data) {
    case UserDeviceData::deviceId:
        return QStringLiteral("deviceId");
    case UserDeviceData::uid:
        return QStringLiteral("uid");
    }
    Q_UNREACHABLE();
}

} // namespace vimble
