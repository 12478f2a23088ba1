#pragma once

#include "Network/UserDeviceData.h"
#include "Network/UserDeviceModel.h"

#include "Platform/Keychain/KeychainRead.h"

#include <QString>

#include <optional>

namespace vimble {

/// Where the device identifier and the user id are kept.
class UserDeviceStoring {
public:
    virtual ~UserDeviceStoring() = default;

    /// Whether the item now holds `model`: a keychain that refuses the write says so.
    virtual bool save(const UserDeviceModel& model, UserDeviceData type) = 0;
    /// The stored value, or whether there is none or it cannot be read now.
    virtual KeychainRead<UserDeviceModel> load(UserDeviceData type) = 0;
    /// `model` is the value loaded just before.
    virtual void remove(const UserDeviceModel& model, UserDeviceData type) = 0;

    /// The user id the service gave the account holder that the keychain did not take, kept in
    /// memory until it does; none by default.
    virtual std::optional<QString> unsavedUid() const { return std::nullopt; }
    virtual void setUnsavedUid(std::optional<QString> uid) { }
};

} // namespace vimble
