/*
 * Decodes the topics changed since a time. The fetch time and the "updates" list are required
 * here, unlike on a topics page, while authors stay optional.
 */
#include "Persistance/Models/APIUpdatedTopics.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIUpdatedTopics APIUpdatedTopics::decode(KeyedDecoder& c)
{
    APIUpdatedTopics result;
    result.fetchTime = c.date(QStringLiteral("fetchTime"));
    result.updates = c.list<APITopic>(QStringLiteral("updates"));
    result.authors = c.listIfPresent<APIUser>(QStringLiteral("authors"));
    return result;
}

} // namespace vimble
