#pragma once

#include <QString>

#include <array>

namespace vimble {

/// The session's token items.
enum class Token { access, refresh, push };

/// The item's keychain account: "access", "refresh" or "push".
QString key(Token token);

namespace TokenCases {
constexpr std::array<Token, 3> allCases { Token::access, Token::refresh, Token::push };
} // namespace TokenCases

} // namespace vimble
