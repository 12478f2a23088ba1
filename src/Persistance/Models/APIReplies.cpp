/*
 * Builds one page of replies from a keyed container. The fetch time and replies use the plain
 * readers, while authors go into an optional list.
 */
#include "Persistance/Models/APIReplies.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIReplies APIReplies::decode(KeyedDecoder& c)
{
    APIReplies page;
    page.fetchTime = c.date(QStringLiteral("fetchTime"));
    page.replies = c.list<APIReply>(QStringLiteral("replies"));
    page.authors = c.listIfPresent<APIUser>(QStringLiteral("authors"));
    return page;
}

} // namespace vimble
