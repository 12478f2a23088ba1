#include "Persistance/Models/TopicsProvider.h"

namespace vimble {

void TopicsProvider::update(const TopicUpdate& with, CoreDataService& storage) const
{
    const APITopic& topic = with.topic;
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
    };
    const qint64 id = topic.id;
    const qint64 holderId = with.authorId;
    storage.moc()->perform([id, holderId, values = std::move(values)](StoreContext& context) mutable {
        // A failed holder lookup writes nothing, as the topic would lose its holder.
        auto holder = context.exists(EntityTraits<User>::entityName(), holderId);
        if (!holder) {
            SqlStore::printFailure(holder.error());
            return;
        }
        values.push_back(StoreValue::link(QStringLiteral("topicHolder"), holder.value() ? std::optional(holderId) : std::nullopt));
        context.upsert(EntityTraits<Topic>::entityName(), id, values);
    });
}

} // namespace vimble
