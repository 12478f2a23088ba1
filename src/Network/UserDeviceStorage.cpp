#include "Network/UserDeviceStorage.h"

#include "Network/KeyChain.h"
#include "Platform/Foundation/Console.h"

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
    keyChain_.save(key(type), KeyChain::encodeValue(model.value));
}

std::optional<UserDeviceModel> UserDeviceStorage::load(UserDeviceData type)
{
    const auto data = keyChain_.load(key(type));
    if (!data)
        return std::nullopt;
    const auto value = KeyChain::decodeValue(*data);
    if (!value)
        return std::nullopt;
    return UserDeviceModel { *value };
}

void UserDeviceStorage::remove(const UserDeviceModel& model, UserDeviceData type)
{
    const qint32 status = keyChain_.remove(key(type), KeyChain::encodeValue(model.value));
    consolePrint(QString::number(status));
}

} // namespace vimble
