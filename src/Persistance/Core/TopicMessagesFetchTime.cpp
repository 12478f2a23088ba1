/*
 * Converts one topic's messages fetch time to and from a keyed record. decode reads topicId and
 * time, and toJson writes the same two keys, encoding the time with the secondsSinceReferenceDate
 * strategy.
 */
#include "Persistance/Core/TopicMessagesFetchTime.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

TopicMessagesFetchTime TopicMessagesFetchTime::decode(KeyedDecoder& container)
{
    TopicMessagesFetchTime value;
    value.topicId = container.integer(QStringLiteral("topicId"));
    value.time = container.date(QStringLiteral("time"));
    return value;
}

QJsonObject TopicMessagesFetchTime::toJson() const
{
    return { { QStringLiteral("topicId"), topicId },
             { QStringLiteral("time"), encodeDate(time, DateCodingStrategy::secondsSinceReferenceDate) } };
}

} // namespace vimble
