#pragma once

#include <QString>

#include <array>

namespace vimble {

/// The identity items: this device's identifier and the account holder's user id.
enum class UserDeviceData { deviceId, uid };

/// The item's keychain account: "deviceId" or "uid".
QString key(UserDeviceData data);

namespace UserDeviceDataCases {
constexpr std::array<UserDeviceData, 2> allCases { UserDeviceData::deviceId, UserDeviceData::uid };
} // namespace UserDeviceDataCases

} // namespace vimble
