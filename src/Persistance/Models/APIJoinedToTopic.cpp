/*
 * Decodes a join or leave answer. membersCount is read with integerIfPresent, and success with
 * flag.
 */
#include "Persistance/Models/APIJoinedToTopic.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIJoinedToTopic APIJoinedToTopic::decode(KeyedDecoder& c)
{
    APIJoinedToTopic result;
    result.membersCount = c.integerIfPresent(QStringLiteral("membersCount"));
    result.success = c.flag(QStringLiteral("success"));
    return result;
}

} // namespace vimble
