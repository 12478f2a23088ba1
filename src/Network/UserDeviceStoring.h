#pragma once

#include "Network/UserDeviceData.h"
#include "Network/UserDeviceModel.h"

#include <optional>

namespace vimble {

/// Where the device identifier and the user id are kept.
class UserDeviceStoring {
public:
    virtual ~UserDeviceStoring() = default;

    virtual void save(const UserDeviceModel& model, UserDeviceData type) = 0;
    /// None when nothing readable is stored.
    virtual std::optional<UserDeviceModel> load(UserDeviceData type) = 0;
    /// `model` is the value loaded just before.
    virtual void remove(const UserDeviceModel& model, UserDeviceData type) = 0;
};

} // namespace vimble
