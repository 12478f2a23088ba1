#pragma once

#include "Network/Token.h"
#include "Network/TokenModel.h"

#include "Platform/Keychain/KeychainRead.h"

namespace vimble {

/// Where the session's tokens are kept.
class TokenStoring {
public:
    virtual ~TokenStoring() = default;

    /// Whether the item now holds `model`: a keychain that refuses the write says so.
    virtual bool save(const TokenModel& model, Token type) = 0;
    /// Saves `model`, or, while the keychain refuses it, keeps it for this process until an unlock
    /// answered readable stores it; the keychain's status of the write.
    virtual qint32 keep(const TokenModel& model, Token type) = 0;
    /// The stored value, or whether there is none or it cannot be read now.
    virtual KeychainRead<TokenModel> load(Token type) = 0;
    /// `model` is the value loaded just before.
    virtual void remove(const TokenModel& model, Token type) = 0;
};

} // namespace vimble
