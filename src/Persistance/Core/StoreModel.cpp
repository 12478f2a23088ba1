/*
 * Describes the four entities of the store model and maps each entity's predicates, sort keys and
 * rows onto store columns. Each fromRow reads a row by position, in the order the descriptions
 * declare: the id first, then the attributes, then any entity link id, then the user link column
 * and the expanded user's fourteen values. conditions and column feed storeFetch, which turns a
 * FetchRequest into a StoreFetch, so a new predicate kind or sort key also needs a case here.
 */
#include "Persistance/Core/StoreModel.h"

namespace vimble {

namespace {

using T = StoreType;

// The rows are read back in exactly this order (see the `fromRow` functions below).
StoreEntityDescription topicEntity()
{
    // There are thirteen attributes and one link, topicHolder, to User. Adding, removing or
    // reordering an attribute shifts every later position that fromRow reads.
    return { QStringLiteral("Topic"),
             {
                 { QStringLiteral("authorId"), T::integer },
                 { QStringLiteral("authorName"), T::text },
                 { QStringLiteral("avatarUrl"), T::text },
                 { QStringLiteral("contentUpdatedAt"), T::date },
                 { QStringLiteral("createdAt"), T::date },
                 { QStringLiteral("descriptionTopic"), T::text },
                 { QStringLiteral("isDeletedTopic"), T::boolean },
                 { QStringLiteral("joined"), T::boolean },
                 { QStringLiteral("messageCount"), T::integer },
                 { QStringLiteral("muted"), T::boolean },
                 { QStringLiteral("reported"), T::boolean },
                 { QStringLiteral("title"), T::text },
                 { QStringLiteral("updatedAt"), T::date },
             },
             { { QStringLiteral("topicHolder"), QStringLiteral("User"), true } },
             { { QStringLiteral("contentUpdatedAt DESC") }, { QStringLiteral("topicHolder") } } };
}

StoreEntityDescription messageEntity()
{
    // There are fourteen attributes, then two links in this order: topic and user. fromRow reads
    // the topic link as an optional integer right after version, then the user link column, then
    // the author's values.
    return { QStringLiteral("Message"),
             {
                 { QStringLiteral("authorId"), T::integer },
                 { QStringLiteral("chatId"), T::integer },
                 { QStringLiteral("content"), T::text },
                 { QStringLiteral("createdAt"), T::date },
                 { QStringLiteral("isDeletedMessage"), T::boolean },
                 { QStringLiteral("isLiked"), T::boolean },
                 { QStringLiteral("isReported"), T::boolean },
                 { QStringLiteral("likesCount"), T::integer },
                 { QStringLiteral("mimeType"), T::text },
                 { QStringLiteral("prevId"), T::integer },
                 { QStringLiteral("repliesCount"), T::integer },
                 { QStringLiteral("type"), T::text },
                 { QStringLiteral("updatedAt"), T::date },
                 { QStringLiteral("version"), T::text },
             },
             {
                 { QStringLiteral("topic"), QStringLiteral("Topic"), false },
                 { QStringLiteral("user"), QStringLiteral("User"), true },
             },
             { { QStringLiteral("topic"), QStringLiteral("createdAt") }, { QStringLiteral("user") } } };
}

StoreEntityDescription replyEntity()
{
    // This has the same shape as Message: fourteen attributes, then the message link and the user
    // link, read back in that order by the Reply fromRow.
    return { QStringLiteral("Reply"),
             {
                 { QStringLiteral("authorId"), T::integer },
                 { QStringLiteral("authorName"), T::text },
                 { QStringLiteral("avatarUrl"), T::text },
                 { QStringLiteral("chatId"), T::integer },
                 { QStringLiteral("content"), T::text },
                 { QStringLiteral("createdAt"), T::date },
                 { QStringLiteral("isDeletedReply"), T::boolean },
                 { QStringLiteral("isReported"), T::boolean },
                 { QStringLiteral("messageId"), T::integer },
                 { QStringLiteral("mimeType"), T::text },
                 { QStringLiteral("prevId"), T::integer },
                 { QStringLiteral("type"), T::text },
                 { QStringLiteral("updatedAt"), T::date },
                 { QStringLiteral("version"), T::text },
             },
             {
                 { QStringLiteral("message"), QStringLiteral("Message"), false },
                 { QStringLiteral("user"), QStringLiteral("User"), true },
             },
             { { QStringLiteral("message"), QStringLiteral("createdAt") }, { QStringLiteral("user") } } };
}

StoreEntityDescription userEntity()
{
    // There are thirteen attributes and no links. With the leading id, that makes the fourteen
    // values readUser consumes and userColumnCount must equal.
    return { QStringLiteral("User"),
             {
                 { QStringLiteral("avatar"), T::text },
                 { QStringLiteral("avatarId"), T::integer },
                 { QStringLiteral("createdAt"), T::date },
                 { QStringLiteral("deviceId"), T::text },
                 { QStringLiteral("displayName"), T::text },
                 { QStringLiteral("email"), T::text },
                 { QStringLiteral("firstName"), T::text },
                 { QStringLiteral("lastName"), T::text },
                 { QStringLiteral("phone"), T::text },
                 { QStringLiteral("role"), T::integer },
                 { QStringLiteral("secondPhone"), T::text },
                 { QStringLiteral("uid"), T::text },
                 { QStringLiteral("updatedAt"), T::date },
             },
             {},
             {} };
}

// This equals the values readUser reads: the id plus userEntity's thirteen attributes. If the two
// disagree, the skip for an absent user leaves the reader off position for anything read after it.
constexpr int userColumnCount = 14;

// This reads the id, then userEntity's attributes in their declared order. A change to the User
// attributes must update userEntity, this function and userColumnCount together.
User readUser(StoreRowReader& reader)
{
    User user;
    user.id = reader.integer();
    user.avatar = reader.text();
    user.avatarId = reader.integer();
    user.createdAt = reader.date();
    user.deviceId = reader.text();
    user.displayName = reader.text();
    user.email = reader.text();
    user.firstName = reader.text();
    user.lastName = reader.text();
    user.phone = reader.text();
    user.role = reader.integer();
    user.secondPhone = reader.text();
    user.uid = reader.text();
    user.updatedAt = reader.date();
    return user;
}

/// The expanded user that follows a row, absent when the link is empty.
std::optional<User> readLinkedUser(StoreRowReader& reader)
{
    // A null at the start of the expanded user marks an empty link. The whole user block is still
    // skipped, so the reader ends at the same position as when a user is present.
    if (reader.nextIsNull()) {
        reader.skip(userColumnCount);
        return std::nullopt;
    }
    return readUser(reader);
}

// The shared id column name. Every id predicate and id sort key uses it, and the column functions
// fall back to it.
const QString idColumn = QStringLiteral("id");

} // namespace

const QString& StoreModel::name()
{
    // Built once on the first call and returned by reference on every later call.
    static const QString model = QStringLiteral("VimbleDatabase");
    return model;
}

StoreSchema StoreModel::schema()
{
    // Bundles the model name with the entities in the order Topic, Message, Reply, User. The links
    // name their targets by these same entity strings.
    return StoreSchema(name(), 2, { topicEntity(), messageEntity(), replyEntity(), userEntity() });
}

// Topic

const QString& EntityTraits<Topic>::entityName()
{
    // This must match the name in topicEntity, because storeFetch puts it into the fetch as the
    // entity to query.
    static const QString name = QStringLiteral("Topic");
    return name;
}

std::vector<StoreCondition> EntityTraits<Topic>::conditions(const Topic::Predicate& predicate)
{
    using Kind = Topic::Predicate::Kind;
    // Each predicate kind becomes a list of store conditions: all gives none, and joinedNotDeleted
    // gives two, one for each clause of the predicate's AND.
    switch (predicate.kind) {
    case Kind::all:
        return {};
    case Kind::id:
        return { StoreCondition::equals(idColumn, predicate.value) };
    case Kind::notDeleted:
        return { StoreCondition::isFalse(QStringLiteral("isDeletedTopic")) };
    case Kind::joinedNotDeleted:
        return { StoreCondition::isTrue(QStringLiteral("joined")), StoreCondition::isFalse(QStringLiteral("isDeletedTopic")) };
    }
    // Reached only when kind holds a value outside the enum; the fetch then filters nothing.
    return {};
}

QString EntityTraits<Topic>::column(Topic::SortKey key)
{
    // Maps the sort key to a column name, which storeFetch pairs with the descriptor's ascending
    // flag.
    switch (key) {
    case Topic::SortKey::id:
        return idColumn;
    case Topic::SortKey::contentUpdatedAt:
        return QStringLiteral("contentUpdatedAt");
    }
    return idColumn;
}

// A topic row traced through: the id, thirteen attributes, the holder link column and the holder's
// fourteen values, 29 values in all.
Topic EntityTraits<Topic>::fromRow(const StoreRow& row)
{
    StoreRowReader reader(row);
    Topic topic;
    topic.id = reader.integer();
    topic.authorId = reader.integer();
    topic.authorName = reader.text();
    topic.avatarUrl = reader.text();
    topic.contentUpdatedAt = reader.date();
    topic.createdAt = reader.date();
    topic.descriptionTopic = reader.text();
    topic.isDeletedTopic = reader.boolean();
    topic.joined = reader.boolean();
    topic.messageCount = reader.integer();
    topic.muted = reader.boolean();
    topic.reported = reader.boolean();
    topic.title = reader.text();
    topic.updatedAt = reader.date();
    reader.skip(1); // the holder's id, read with the holder
    topic.topicHolder = readLinkedUser(reader);
    return topic;
}

// Message

const QString& EntityTraits<Message>::entityName()
{
    static const QString name = QStringLiteral("Message");
    return name;
}

std::vector<StoreCondition> EntityTraits<Message>::conditions(const Message::Predicate& predicate)
{
    using Kind = Message::Predicate::Kind;
    switch (predicate.kind) {
    case Kind::all:
        return {};
    case Kind::id:
        return { StoreCondition::equals(idColumn, predicate.value) };
    case Kind::topicId:
        // This matches the topic link column, not the chatId attribute; the two are stored as
        // separate columns.
        return { StoreCondition::equals(QStringLiteral("topic"), predicate.value) };
    case Kind::topicIdAndAuthorId:
        // Two conditions, one on the topic link and one on authorId, which comes from the
        // predicate's second field rather than from value.
        return { StoreCondition::equals(QStringLiteral("topic"), predicate.value),
                 StoreCondition::equals(QStringLiteral("authorId"), predicate.authorId) };
    }
    return {};
}

QString EntityTraits<Message>::column(Message::SortKey key)
{
    switch (key) {
    case Message::SortKey::id:
        return idColumn;
    case Message::SortKey::createdAt:
        return QStringLiteral("createdAt");
    case Message::SortKey::likesCount:
        return QStringLiteral("likesCount");
    }
    return idColumn;
}

// A message row traced through: the id, fourteen attributes, the topic link, the author link and
// the author's fourteen values, 31 values in all.
Message EntityTraits<Message>::fromRow(const StoreRow& row)
{
    StoreRowReader reader(row);
    Message message;
    message.id = reader.integer();
    message.authorId = reader.integer();
    message.chatId = reader.integer();
    message.content = reader.text();
    message.createdAt = reader.date();
    message.isDeletedMessage = reader.boolean();
    message.isLiked = reader.boolean();
    message.isReported = reader.boolean();
    message.likesCount = reader.integer();
    message.mimeType = reader.text();
    message.prevId = reader.integer();
    message.repliesCount = reader.integer();
    message.type = reader.text();
    message.updatedAt = reader.date();
    message.version = reader.text();
    // The topic link column may hold no id, so it is read as an optional rather than as a plain
    // integer.
    message.topicLinkId = reader.optionalInteger();
    reader.skip(1); // the author's id, read with the author
    message.user = readLinkedUser(reader);
    return message;
}

// Reply

const QString& EntityTraits<Reply>::entityName()
{
    static const QString name = QStringLiteral("Reply");
    return name;
}

std::vector<StoreCondition> EntityTraits<Reply>::conditions(const Reply::Predicate& predicate)
{
    using Kind = Reply::Predicate::Kind;
    switch (predicate.kind) {
    case Kind::all:
        return {};
    case Kind::id:
        return { StoreCondition::equals(idColumn, predicate.value) };
    case Kind::messageId:
        // This matches the message link column, not the messageId attribute, which is a separate
        // integer column.
        return { StoreCondition::equals(QStringLiteral("message"), predicate.value) };
    }
    return {};
}

QString EntityTraits<Reply>::column(Reply::SortKey key)
{
    switch (key) {
    case Reply::SortKey::id:
        return idColumn;
    case Reply::SortKey::createdAt:
        return QStringLiteral("createdAt");
    }
    return idColumn;
}

// A reply row has the same 31-value layout as a message row, with the message link in place of the
// topic link.
Reply EntityTraits<Reply>::fromRow(const StoreRow& row)
{
    StoreRowReader reader(row);
    Reply reply;
    reply.id = reader.integer();
    reply.authorId = reader.integer();
    reply.authorName = reader.text();
    reply.avatarUrl = reader.text();
    reply.chatId = reader.integer();
    reply.content = reader.text();
    reply.createdAt = reader.date();
    reply.isDeletedReply = reader.boolean();
    reply.isReported = reader.boolean();
    reply.messageId = reader.integer();
    reply.mimeType = reader.text();
    reply.prevId = reader.integer();
    reply.type = reader.text();
    reply.updatedAt = reader.date();
    reply.version = reader.text();
    // The message link may be empty, so it becomes an optional here.
    reply.messageLinkId = reader.optionalInteger();
    reader.skip(1); // the author's id, read with the author
    reply.user = readLinkedUser(reader);
    return reply;
}

// User

const QString& EntityTraits<User>::entityName()
{
    static const QString name = QStringLiteral("User");
    return name;
}

std::vector<StoreCondition> EntityTraits<User>::conditions(const User::Predicate& predicate)
{
    // Only the id kind filters; all, like any other value, yields no conditions.
    if (predicate.kind == User::Predicate::Kind::id)
        return { StoreCondition::equals(idColumn, predicate.value) };
    return {};
}

QString EntityTraits<User>::column(User::SortKey)
{
    // SortKey has only id, so every key maps to the id column.
    return idColumn;
}

User EntityTraits<User>::fromRow(const StoreRow& row)
{
    StoreRowReader reader(row);
    // A User row consists only of the user block, so it is read the same way as an expanded author
    // or holder.
    return readUser(reader);
}

} // namespace vimble
