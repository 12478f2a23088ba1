/*
 * Decodes one reply record field by field from a keyed container. Required members use the plain
 * integer, text, flag and date readers, and optional ones use the IfPresent readers.
 */
#include "Persistance/Models/APIReply.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIReply APIReply::decode(KeyedDecoder& c)
{
    APIReply reply;
    reply.id = c.integer(QStringLiteral("id"));
    reply.messageId = c.integer(QStringLiteral("messageId"));
    reply.authorId = c.integer(QStringLiteral("authorId"));
    reply.type = c.text(QStringLiteral("type"));
    // The key is spelled "vesrion", matching the field, so the sender's key must be spelled the
    // same way.
    reply.vesrion = c.textIfPresent(QStringLiteral("vesrion"));
    reply.content = c.text(QStringLiteral("content"));
    reply.chatId = c.integer(QStringLiteral("chatId"));
    reply.deleted = c.flag(QStringLiteral("deleted"));
    // reported is optional here, unlike on a message; the store step later turns an absent value
    // into false.
    reply.reported = c.flagIfPresent(QStringLiteral("reported"));
    reply.updatedAt = c.date(QStringLiteral("updatedAt"));
    reply.createdAt = c.date(QStringLiteral("createdAt"));
    reply.mimetype = c.textIfPresent(QStringLiteral("mimetype"));
    // prevId is read as a required integer, unlike on a message, where it is optional.
    reply.prevId = c.integer(QStringLiteral("prevId"));
    reply.authorName = c.textIfPresent(QStringLiteral("authorName"));
    reply.avatarUrl = c.textIfPresent(QStringLiteral("avatarUrl"));
    reply.isSuperuser = c.flagIfPresent(QStringLiteral("isSuperuser"));
    return reply;
}

} // namespace vimble
