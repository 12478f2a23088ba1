#include "Persistance/Models/RepliesProvider.h"

#include "Persistance/Core/StoredLink.h"

namespace vimble {

void RepliesProvider::update(const ReplyUpdate& with, CoreDataService& storage) const
{
    const APIReply& reply = with.reply;
    // The record's author name and avatar are not stored: they come from the linked user.
    std::vector<StoreValue> values {
        StoreValue::integer(QStringLiteral("messageId"), reply.messageId),
        StoreValue::integer(QStringLiteral("authorId"), reply.authorId),
        StoreValue::text(QStringLiteral("type"), reply.type),
        StoreValue::text(QStringLiteral("version"), reply.vesrion),
        StoreValue::text(QStringLiteral("content"), reply.content),
        StoreValue::integer(QStringLiteral("chatId"), reply.chatId),
        StoreValue::boolean(QStringLiteral("isDeletedReply"), reply.deleted),
        StoreValue::date(QStringLiteral("updatedAt"), reply.updatedAt),
        StoreValue::date(QStringLiteral("createdAt"), reply.createdAt),
        StoreValue::text(QStringLiteral("mimeType"), reply.mimetype),
        StoreValue::boolean(QStringLiteral("isReported"), reply.reported.value_or(false)),
        StoreValue::integer(QStringLiteral("prevId"), reply.prevId),
    };
    const qint64 id = reply.id;
    const qint64 messageId = with.messageId;
    const qint64 authorId = reply.authorId;
    storage.moc()->perform([id, messageId, authorId, values = std::move(values)](StoreContext& context) mutable {
        if (auto message = storedLink(context, EntityTraits<Message>::entityName(), messageId))
            values.push_back(StoreValue::link(QStringLiteral("message"), message));
        if (auto author = storedLink(context, EntityTraits<User>::entityName(), authorId))
            values.push_back(StoreValue::link(QStringLiteral("user"), author));
        context.upsert(EntityTraits<Reply>::entityName(), id, values);
    });
}

} // namespace vimble
