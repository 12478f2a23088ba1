/*
 * Converts the account holder answer: decode reads user and tokens as nested records, and toJson
 * writes each one through its own toJson under the same keys.
 */
#include "Persistance/Models/APIAccountHolder.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIAccountHolder APIAccountHolder::decode(KeyedDecoder& container)
{
    APIAccountHolder holder;
    holder.user = container.record<APIUser>(QStringLiteral("user"));
    holder.tokens = container.record<APITokens>(QStringLiteral("tokens"));
    return holder;
}

QJsonObject APIAccountHolder::toJson() const
{
    return { { QStringLiteral("user"), user.toJson() }, { QStringLiteral("tokens"), tokens.toJson() } };
}

} // namespace vimble
