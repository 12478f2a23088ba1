/*
 * Decodes one message answer from a keyed decoder, one key at a time. The keys vesrion, mimetype,
 * prevId, authorName, avatarUrl and isSuperuser go through the IfPresent variants of the decoder
 * calls; every other key uses plain text, integer, flag or date.
 */
#include "Persistance/Models/APIMessage.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIMessage APIMessage::decode(KeyedDecoder& c)
{
    APIMessage message;
    message.id = c.integer(QStringLiteral("id"));
    message.authorId = c.integer(QStringLiteral("authorId"));
    message.type = c.text(QStringLiteral("type"));
    message.vesrion = c.textIfPresent(QStringLiteral("vesrion"));
    message.content = c.text(QStringLiteral("content"));
    message.chatId = c.integer(QStringLiteral("chatId"));
    message.deleted = c.flag(QStringLiteral("deleted"));
    message.liked = c.flag(QStringLiteral("liked"));
    message.reported = c.flag(QStringLiteral("reported"));
    message.repliesCount = c.integer(QStringLiteral("repliesCount"));
    message.likesCount = c.integer(QStringLiteral("likesCount"));
    message.updatedAt = c.date(QStringLiteral("updatedAt"));
    message.createdAt = c.date(QStringLiteral("createdAt"));
    message.mimetype = c.textIfPresent(QStringLiteral("mimetype"));
    // prevId is read with integerIfPresent here, while the stored Message keeps prevId as a plain
    // integer.
    message.prevId = c.integerIfPresent(QStringLiteral("prevId"));
    message.authorName = c.textIfPresent(QStringLiteral("authorName"));
    message.avatarUrl = c.textIfPresent(QStringLiteral("avatarUrl"));
    message.isSuperuser = c.flagIfPresent(QStringLiteral("isSuperuser"));
    return message;
}

} // namespace vimble
