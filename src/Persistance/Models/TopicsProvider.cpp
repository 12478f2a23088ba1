/*
 * Writes API topics into the store, each linked to a holder user. updateAll queues one block on
 * the store context. Inside it, a StoredLinks table for users resolves each topic's holder from
 * the update's author id. Each topic is then upserted by its id with every field, the holder link
 * included. Unlike the message and reply paths, a failed holder lookup skips the topic.
 */
#include "Persistance/Models/TopicsProvider.h"

#include "Persistance/Core/StoredLinks.h"

namespace vimble {

void TopicsProvider::update(const TopicUpdate& with, CoreDataService& storage) const
{
    // A single topic goes through the batch path, so it gets the same holder handling.
    updateAll({ with }, storage);
}

void TopicsProvider::updateAll(const QList<TopicUpdate>& list, CoreDataService& storage) const
{
    if (list.isEmpty())
        return;
    // The list is captured by copy because perform queues the block and the caller's list may be
    // gone when it runs.
    storage.moc()->perform([list](StoreContext& context) {
        StoredLinks holders(context, EntityTraits<User>::entityName());
        for (const TopicUpdate& with : list) {
            // A failed holder lookup writes nothing, as the topic would lose its holder.
            auto holder = holders.lookup(with.authorId);
            // A failed lookup is not the same as "not found". On failure the topic is skipped with
            // the error printed, and the loop moves on. When the user is merely not stored, the
            // topic is still written with a cleared holder link.
            if (!holder) {
                SqlStore::printFailure(holder.error());
                continue;
            }
            const APITopic& topic = with.topic;
            // Column names differ from the record: description becomes descriptionTopic, deleted
            // becomes isDeletedTopic, and messagesCount becomes messageCount. The holder link uses
            // the update's author id, not topic.authorId.
            std::vector<StoreValue> values {
                StoreValue::date(QStringLiteral("updatedAt"), topic.updatedAt),
                StoreValue::date(QStringLiteral("createdAt"), topic.createdAt),
                StoreValue::integer(QStringLiteral("authorId"), topic.authorId),
                StoreValue::text(QStringLiteral("title"), topic.title),
                StoreValue::text(QStringLiteral("descriptionTopic"), topic.description),
                StoreValue::text(QStringLiteral("avatarUrl"), topic.avatarUrl),
                StoreValue::date(QStringLiteral("contentUpdatedAt"), topic.contentUpdatedAt),
                StoreValue::boolean(QStringLiteral("isDeletedTopic"), topic.deleted),
                StoreValue::boolean(QStringLiteral("joined"), topic.joined),
                StoreValue::integer(QStringLiteral("messageCount"), topic.messagesCount),
                StoreValue::text(QStringLiteral("authorName"), topic.authorName),
                StoreValue::boolean(QStringLiteral("muted"), topic.muted),
                StoreValue::boolean(QStringLiteral("reported"), topic.reported),
                StoreValue::link(QStringLiteral("topicHolder"), holder.value() ? std::optional(with.authorId) : std::nullopt),
            };
            // Upsert by topic id. Since the holder link is always in the values, a missing holder
            // clears any earlier link.
            context.upsert(EntityTraits<Topic>::entityName(), topic.id, values);
        }
    });
}

} // namespace vimble
