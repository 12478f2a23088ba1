/*
 * Keeps the session tokens in a KeyChain under the account name from key(Token), and wraps each
 * loaded string in a TokenModel.
 */
#include "Network/TokenStorage.h"

#include "Network/KeyChain.h"

namespace vimble {

TokenStorage::TokenStorage(KeyChain& keyChain)
    : keyChain_(keyChain)
{
}

TokenStorage& TokenStorage::shared()
{
    // Built once on first use and bound to the shared KeyChain.
    static TokenStorage storage(KeyChain::shared());
    return storage;
}

bool TokenStorage::save(const TokenModel& model, Token type)
{
    return keyChain_.saveValue(key(type), model.value);
}

qint32 TokenStorage::keep(const TokenModel& model, Token type)
{
    return keyChain_.keepValue(key(type), model.value);
}

KeychainRead<TokenModel> TokenStorage::load(Token type)
{
    return keyChain_.loadValue(key(type)).map([](const QString& value) { return TokenModel { value }; });
}

void TokenStorage::remove(const TokenModel& model, Token type)
{
    keyChain_.removeValue(key(type), model.value);
}

} // namespace vimble
