#include "Network/TokenStorage.h"

#include "Network/KeyChain.h"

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
    keyChain_.saveValue(key(type), model.value);
}

std::optional<TokenModel> TokenStorage::load(Token type)
{
    const auto value = keyChain_.loadValue(key(type));
    return value ? std::optional<TokenModel>(TokenModel { *value }) : std::nullopt;
}

void TokenStorage::remove(const TokenModel& model, Token type)
{
    keyChain_.removeValue(key(type), model.value);
}

} // namespace vimble
