#pragma once

#include "Network/UserDeviceStoring.h"

namespace vimble {

class KeyChain;

/// The device identifier and the user id in the keychain, with the failure rules of
/// `TokenStorage`.
class UserDeviceStorage final : public UserDeviceStoring {
public:
    explicit UserDeviceStorage(KeyChain& keyChain);

    static UserDeviceStorage& shared();

    bool save(const UserDeviceModel& model, UserDeviceData type) override;
    KeychainRead<UserDeviceModel> load(UserDeviceData type) override;
    void remove(const UserDeviceModel& model, UserDeviceData type) override;

    std::optional<QString> unsavedUid() const override { return unsavedUid_; }
    void setUnsavedUid(std::optional<QString> uid) override { unsavedUid_ = std::move(uid); }

private:
    KeyChain& keyChain_;
    std::optional<QString> unsavedUid_;
};

} // namespace vimble
