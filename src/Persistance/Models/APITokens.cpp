/*
 * Reads both session tokens from a keyed container and writes them back as a JSON object. toJson
 * uses the same two keys that decode reads, so its output can be decoded again.
 */
#include "Persistance/Models/APITokens.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APITokens APITokens::decode(KeyedDecoder& container)
{
    APITokens tokens;
    tokens.accessToken = container.text(QStringLiteral("accessToken"));
    tokens.refreshToken = container.text(QStringLiteral("refreshToken"));
    return tokens;
}

QJsonObject APITokens::toJson() const
{
    // Both members are written even when empty, so the object always has both keys.
    return { { QStringLiteral("accessToken"), accessToken }, { QStringLiteral("refreshToken"), refreshToken } };
}

} // namespace vimble
