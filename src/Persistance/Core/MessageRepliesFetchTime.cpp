/*
 * Converts one message's replies fetch time to and from a keyed record. decode reads messageId and
 * time, and toJson writes the same two keys, encoding the time with the secondsSinceReferenceDate
 * strategy.
 */
#include "Persistance/Core/MessageRepliesFetchTime.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

MessageRepliesFetchTime MessageRepliesFetchTime::decode(KeyedDecoder& container)
{
    MessageRepliesFetchTime value;
    value.messageId = container.integer(QStringLiteral("messageId"));
    value.time = container.date(QStringLiteral("time"));
    return value;
}

QJsonObject MessageRepliesFetchTime::toJson() const
{
    return { { QStringLiteral("messageId"), messageId },
             { QStringLiteral("time"), encodeDate(time, DateCodingStrategy::secondsSinceReferenceDate) } };
}

} // namespace vimble
