/*
 * Writes API messages into the store, linking each one to its topic and its author when those are
 * stored. update wraps one message in a list and hands it to updateAll. updateAll runs one block
 * on the store context and waits for it. Inside the block, StoredLinks tables for topics and users
 * resolve the links, and each message is upserted by its id.
 */
#include "Persistance/Models/MessagesProvider.h"

#include "Persistance/Core/StoredLinks.h"

namespace vimble {

void MessagesProvider::update(const MessageUpdate& with, CoreDataService& storage) const
{
    // A single message takes the same path as a batch, so both get the same mapping and linking.
    updateAll({ with }, storage);
}

void MessagesProvider::updateAll(const QList<MessageUpdate>& list, CoreDataService& storage) const
{
    // An empty list returns at once and never reaches the store.
    if (list.isEmpty())
        return;
    // The list is captured by reference. This needs performAndWait: the block must finish before
    // this function returns and the caller's list goes out of scope.
    storage.moc()->performAndWait([&list](StoreContext& context) {
        // Both tables are built once per batch and shared by every message in it.
        StoredLinks topics(context, EntityTraits<Topic>::entityName());
        StoredLinks authors(context, EntityTraits<User>::entityName());
        for (const MessageUpdate& with : list) {
            const APIMessage& message = with.message;
            // Store columns differ from wire keys: vesrion becomes version, deleted becomes
            // isDeletedMessage, and mimetype becomes mimeType.
            std::vector<StoreValue> values {
                StoreValue::integer(QStringLiteral("authorId"), message.authorId),
                StoreValue::text(QStringLiteral("type"), message.type),
                StoreValue::text(QStringLiteral("version"), message.vesrion),
                StoreValue::text(QStringLiteral("content"), message.content),
                StoreValue::integer(QStringLiteral("chatId"), message.chatId),
                StoreValue::boolean(QStringLiteral("isDeletedMessage"), message.deleted),
                StoreValue::integer(QStringLiteral("repliesCount"), message.repliesCount),
                StoreValue::integer(QStringLiteral("likesCount"), message.likesCount),
                StoreValue::date(QStringLiteral("updatedAt"), message.updatedAt),
                StoreValue::date(QStringLiteral("createdAt"), message.createdAt),
                StoreValue::text(QStringLiteral("mimeType"), message.mimetype),
                StoreValue::boolean(QStringLiteral("isLiked"), message.liked),
                StoreValue::boolean(QStringLiteral("isReported"), message.reported),
            };
            // prevId is added to the values only when the record carries one.
            if (message.prevId)
                values.push_back(StoreValue::integer(QStringLiteral("prevId"), *message.prevId));
            // The topic id comes from the update, not from message.chatId. When that topic is not
            // stored, no topic link is added.
            if (auto topic = topics.find(with.topicId))
                values.push_back(StoreValue::link(QStringLiteral("topic"), topic));
            if (auto author = authors.find(message.authorId))
                values.push_back(StoreValue::link(QStringLiteral("user"), author));
            // Upsert by message id. For example, id 42 updates the stored message 42 or creates it
            // when none exists.
            context.upsert(EntityTraits<Message>::entityName(), message.id, values);
        }
    });
}

} // namespace vimble
