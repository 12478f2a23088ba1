#pragma once

#include "Network/TokenStoring.h"

namespace vimble {

class KeyChain;

/// Tokens in the keychain. A save tells whether it was stored, a load tells an absent item from
/// one that cannot be read now, and a removal prints the keychain's status.
class TokenStorage final : public TokenStoring {
public:
    explicit TokenStorage(KeyChain& keyChain);

    static TokenStorage& shared();

    bool save(const TokenModel& model, Token type) override;
    qint32 keep(const TokenModel& model, Token type) override;
    KeychainRead<TokenModel> load(Token type) override;
    void remove(const TokenModel& model, Token type) override;

private:
    KeyChain& keyChain_;
};

} // namespace vimble
