#pragma once

#include "Network/TokenStoring.h"

namespace vimble {

class KeyChain;

/// Tokens in the keychain. Failures never reach callers: saves drop their status, unreadable
/// items load as none, and removals print their status.
class TokenStorage final : public TokenStoring {
public:
    explicit TokenStorage(KeyChain& keyChain);

    static TokenStorage& shared();

    void save(const TokenModel& model, Token type) override;
    std::optional<TokenModel> load(Token type) override;
    void remove(const TokenModel& model, Token type) override;

private:
    KeyChain& keyChain_;
};

} // namespace vimble
