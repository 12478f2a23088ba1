#pragma once

#include "Network/Token.h"
#include "Network/TokenModel.h"

#include <optional>

namespace vimble {

/// Where the session's tokens are kept.
class TokenStoring {
public:
    virtual ~TokenStoring() = default;

    virtual void save(const TokenModel& model, Token type) = 0;
    /// None when nothing readable is stored.
    virtual std::optional<TokenModel> load(Token type) = 0;
    /// `model` is the value loaded just before.
    virtual void remove(const TokenModel& model, Token type) = 0;
};

} // namespace vimble
