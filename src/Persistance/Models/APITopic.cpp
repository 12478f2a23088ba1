/*
 * Decodes one topic record from a keyed container. The id, both dates, the author id, the title,
 * the four flags and the message count are required. The description, avatar URL, content-update
 * date and author name are read through the IfPresent readers.
 */
#include "Persistance/Models/APITopic.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APITopic APITopic::decode(KeyedDecoder& c)
{
    APITopic topic;
    topic.id = c.integer(QStringLiteral("id"));
    topic.updatedAt = c.date(QStringLiteral("updatedAt"));
    topic.createdAt = c.date(QStringLiteral("createdAt"));
    topic.authorId = c.integer(QStringLiteral("authorId"));
    topic.title = c.text(QStringLiteral("title"));
    topic.description = c.textIfPresent(QStringLiteral("description"));
    topic.avatarUrl = c.textIfPresent(QStringLiteral("avatarUrl"));
    // Unlike updatedAt, this date is optional, so the dateIfPresent reader is used and the member
    // can stay empty.
    topic.contentUpdatedAt = c.dateIfPresent(QStringLiteral("contentUpdatedAt"));
    topic.deleted = c.flag(QStringLiteral("deleted"));
    topic.joined = c.flag(QStringLiteral("joined"));
    topic.muted = c.flag(QStringLiteral("muted"));
    topic.reported = c.flag(QStringLiteral("reported"));
    // The wire key "messagesCount" is read here; the store names the column differently.
    topic.messagesCount = c.integer(QStringLiteral("messagesCount"));
    topic.authorName = c.textIfPresent(QStringLiteral("authorName"));
    return topic;
}

} // namespace vimble
