/*
 * Builds one page of topics, where only the fetch time is required. The topics (under "chats"),
 * the authors and the updates are all read as optional lists.
 */
#include "Persistance/Models/APITopics.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APITopics APITopics::decode(KeyedDecoder& c)
{
    APITopics page;
    page.fetchTime = c.date(QStringLiteral("fetchTime"));
    page.chats = c.listIfPresent<APITopic>(QStringLiteral("chats"));
    page.authors = c.listIfPresent<APIUser>(QStringLiteral("authors"));
    page.updates = c.listIfPresent<APITopic>(QStringLiteral("updates"));
    return page;
}

} // namespace vimble
