#pragma once

#include <QJsonObject>
#include <QString>

namespace vimble {

class KeyedDecoder;

/// The session tokens. Secrets: kept only in the keychain, never logged.
struct APITokens {
    static constexpr const char* recordName = "APITokens";

    QString accessToken;
    QString refreshToken;

    static APITokens decode(KeyedDecoder& container);
    QJsonObject toJson() const;
    bool operator==(const APITokens&) const = default;
};

} // namespace vimble
