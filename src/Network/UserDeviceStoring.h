#pragma once

#include "Network/UserDeviceData.h"
#include "Network/UserDeviceModel.h"

#include "Platform/Keychain/KeychainRead.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

/// Where the device identifier and the user id are kept.
class UserDeviceStoring {
public:
    virtual ~UserDeviceStoring() = default;

    /// Whether the item now holds `model`: a keychain that refuses the write says so.
    virtual bool save(const UserDeviceModel& model, UserDeviceData type) = 0;
    /// Saves `model`, or, while the keychain refuses it, keeps it for this process until an unlock
    /// answered readable stores it; the keychain's status of the write.
    virtual qint32 keep(const UserDeviceModel& model, UserDeviceData type) = 0;
    /// The stored value, or whether there is none or it cannot be read now.
    virtual KeychainRead<UserDeviceModel> load(UserDeviceData type) = 0;
    /// `model` is the value loaded just before.
    virtual void remove(const UserDeviceModel& model, UserDeviceData type) = 0;

    /// The newest record of a user that the service sent as the account holder's in this run:
    /// an older one was on its way since before a change of the user id (`keepAccountUid`).
    struct HolderRecord {
        qint64 id = 0;
        QDateTime updatedAt;
        QString uid;
    };
    virtual std::optional<HolderRecord> newestHolderRecord() const = 0;
    virtual void setNewestHolderRecord(HolderRecord record) = 0;
};

} // namespace vimble
