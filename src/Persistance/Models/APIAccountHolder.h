#pragma once

#include "Persistance/Models/APITokens.h"
#include "Persistance/Models/APIUser.h"

namespace vimble {

/// The answer of registering or restoring a session: the user and its tokens.
struct APIAccountHolder {
    static constexpr const char* recordName = "APIAccountHolder";

    APIUser user;
    APITokens tokens;

    static APIAccountHolder decode(KeyedDecoder& container);
    QJsonObject toJson() const;
    bool operator==(const APIAccountHolder&) const = default;
};

} // namespace vimble
