#include "Network/UserDeviceStorage.h"

#include "Network/KeyChain.h"

namespace vimble {

UserDeviceStorage::UserDeviceStorage(KeyChain& keyChain)
    : keyChain_(keyChain)
{
}

UserDeviceStorage& UserDeviceStorage::shared()
{
    static UserDeviceStorage storage(KeyChain::shared());
    return storage;
}

void UserDeviceStorage::save(const UserDeviceModel& model, UserDeviceData type)
{
    keyChain_.saveValue(key(type), model.value);
}

std::optional<UserDeviceModel> UserDeviceStorage::load(UserDeviceData type)
{
    const auto value = keyChain_.loadValue(key(type));
    return value ? std::optional<UserDeviceModel>(UserDeviceModel { *value }) : std::nullopt;
}

void UserDeviceStorage::remove(const UserDeviceModel& model, UserDeviceData type)
{
    keyChain_.removeValue(key(type), model.value);
}

} // namespace vimble
