/*
 * Writes API replies into the store, linking each one to its message and its author when those are
 * stored. update wraps one reply and goes through updateAll. updateAll queues one block on the
 * store context with perform. Inside it, StoredLinks tables for messages and users resolve the
 * links, and each reply is upserted by its id.
 */
#include "Persistance/Models/RepliesProvider.h"

#include "Persistance/Core/StoredLinks.h"

namespace vimble {

void RepliesProvider::update(const ReplyUpdate& with, CoreDataService& storage) const
{
    // One reply takes the batch path, so single and batched writes map fields the same way.
    updateAll({ with }, storage);
}

void RepliesProvider::updateAll(const QList<ReplyUpdate>& list, CoreDataService& storage) const
{
    // An empty list queues nothing.
    if (list.isEmpty())
        return;
    // The list is captured by copy, not by reference, because the block is queued and may run
    // after the caller's list is gone.
    storage.moc()->perform([list](StoreContext& context) {
        StoredLinks messages(context, EntityTraits<Message>::entityName());
        StoredLinks authors(context, EntityTraits<User>::entityName());
        for (const ReplyUpdate& with : list) {
            // Store columns differ from wire keys: vesrion becomes version, deleted becomes
            // isDeletedReply, and an absent reported becomes false. prevId is always written,
            // unlike on messages.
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
            // The message id comes from the update rather than from reply.messageId. When no such
            // message is stored, the link is not added.
            if (auto message = messages.find(with.messageId))
                values.push_back(StoreValue::link(QStringLiteral("message"), message));
            if (auto author = authors.find(reply.authorId))
                values.push_back(StoreValue::link(QStringLiteral("user"), author));
            // Upsert by reply id: the stored reply with that id is updated, or a new one is
            // created.
            context.upsert(EntityTraits<Reply>::entityName(), reply.id, values);
        }
    });
}

} // namespace vimble
