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
    qint32 keep(const UserDeviceModel& model, UserDeviceData type) override;
    KeychainRead<UserDeviceModel> load(UserDeviceData type) override;
    void remove(const UserDeviceModel& model, UserDeviceData type) override;

    std::optional<HolderRecord> newestHolderRecord() const override { return newestHolderRecord_; }
    void setNewestHolderRecord(HolderRecord record) override { newestHolderRecord_ = std::move(record); }

private:
    KeyChain& keyChain_;
    std::optional<HolderRecord> newestHolderRecord_;
};

} // namespace vimble
