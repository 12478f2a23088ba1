#include "Persistance/Models/MessagesProvider.h"

#include "Persistance/Core/StoredLink.h"

namespace vimble {

void MessagesProvider::update(const MessageUpdate& with, CoreDataService& storage) const
{
    const APIMessage& message = with.message;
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
    if (message.prevId)
        values.push_back(StoreValue::integer(QStringLiteral("prevId"), *message.prevId));
    storage.moc()->performAndWait([&](StoreContext& context) {
        if (auto topic = storedLink(context, EntityTraits<Topic>::entityName(), with.topicId))
            values.push_back(StoreValue::link(QStringLiteral("topic"), topic));
        if (auto author = storedLink(context, EntityTraits<User>::entityName(), message.authorId))
            values.push_back(StoreValue::link(QStringLiteral("user"), author));
        context.upsert(EntityTraits<Message>::entityName(), message.id, values);
    });
}

} // namespace vimble
