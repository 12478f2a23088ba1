/*
 * Keeps the device identifier and the user id in the KeyChain under key(UserDeviceData), matching
 * TokenStorage call for call with UserDeviceModel in place of TokenModel. The newest holder record
 * is held only in this object's memory, never in the keychain.
 */
#include "Network/UserDeviceStorage.h"

#include "Network/KeyChain.h"

namespace vimble {

UserDeviceStorage::UserDeviceStorage(KeyChain& keyChain)
    : keyChain_(keyChain)
{
}

UserDeviceStorage& UserDeviceStorage::shared()
{
    // Built once on first use, on the same shared KeyChain that TokenStorage uses.
    static UserDeviceStorage storage(KeyChain::shared());
    return storage;
}

bool UserDeviceStorage::save(const UserDeviceModel& model, UserDeviceData type)
{
    return keyChain_.saveValue(key(type), model.value);
}

qint32 UserDeviceStorage::keep(const UserDeviceModel& model, UserDeviceData type)
{
    return keyChain_.keepValue(key(type), model.value);
}

KeychainRead<UserDeviceModel> UserDeviceStorage::load(UserDeviceData type)
{
    return keyChain_.loadValue(key(type)).map([](const QString& value) { return UserDeviceModel { value }; });
}

void UserDeviceStorage::remove(const UserDeviceModel& model, UserDeviceData type)
{
    keyChain_.removeValue(key(type), model.value);
}

} // namespace vimble
