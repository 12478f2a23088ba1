/*
 * Builds one page of messages from a keyed container. The fetch time and messages use the plain
 * readers, while authors and updates go through the IfPresent readers into optional lists.
 */
#include "Persistance/Models/APIMessages.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIMessages APIMessages::decode(KeyedDecoder& c)
{
    APIMessages page;
    page.fetchTime = c.date(QStringLiteral("fetchTime"));
    page.messages = c.list<APIMessage>(QStringLiteral("messages"));
    page.authors = c.listIfPresent<APIUser>(QStringLiteral("authors"));
    page.updates = c.listIfPresent<APIMessage>(QStringLiteral("updates"));
    return page;
}

} // namespace vimble
