#pragma once

#include <QString>

namespace vimble {

/// A stored token.
struct TokenModel {
    QString value;

    bool operator==(const TokenModel&) const = default;
};

} // namespace vimble
