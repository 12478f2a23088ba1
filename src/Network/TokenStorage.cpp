#include "Network/TokenStorage.h"

#include "Network/KeyChain.h"
#include "Platform/Foundation/Console.h"

namespace vimble {

TokenStorage::TokenStorage(KeyChain& keyChain)
    : keyChain_(keyChain)
{
}

TokenStorage& TokenStorage::shared()
{
    static TokenStorage storage(KeyChain::shared());
    return storage;
}

void TokenStorage::save(const TokenModel& model, Token type)
{
    keyChain_.save(key(type), KeyChain::encodeValue(model.value));
}

std::optional<TokenModel> TokenStorage::load(Token type)
{
    const auto data = keyChain_.load(key(type));
    if (!data)
        return std::nullopt;
    const auto value = KeyChain::decodeValue(*data);
    if (!value)
        return std::nullopt;
    return TokenModel { *value };
}

void TokenStorage::remove(const TokenModel& model, Token type)
{
    const qint32 status = keyChain_.remove(key(type), KeyChain::encodeValue(model.value));
    consolePrint(QString::number(status));
}

} // namespace vimble
