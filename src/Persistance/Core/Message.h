#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/User.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

/// A stored message of a topic with a snapshot of its author. A value, safe on any thread.
struct Message {
    struct Predicate {
        enum class Kind { all, id, topicId, topicIdAndAuthorId };
        Kind kind = Kind::all;
        qint64 value = 0;
        qint64 authorId = 0;

        static Predicate all() { return {}; }
        /// "id = %@"
        static Predicate id(qint64 id) { return { Kind::id, id, 0 }; }
        /// "topic.id = %@": through the topic link.
        static Predicate topicId(qint64 topicId) { return { Kind::topicId, topicId, 0 }; }
        /// "topic.id = %@ AND authorId = %@"
        static Predicate topicIdAndAuthorId(qint64 topicId, qint64 authorId)
        {
            return { Kind::topicIdAndAuthorId, topicId, authorId };
        }
        bool operator==(const Predicate&) const = default;
    };
    enum class SortKey { id, createdAt, likesCount };

    static FetchRequest<Message> fetchRequest() { return {}; }

    qint64 id = 0;
    qint64 authorId = 0;
    qint64 chatId = 0;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    bool isDeletedMessage = false;
    bool isLiked = false;
    bool isReported = false;
    qint64 likesCount = 0;
    std::optional<QString> mimeType;
    qint64 prevId = 0;
    qint64 repliesCount = 0;
    std::optional<QString> type;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> version;
    /// Id of the linked topic.
    std::optional<qint64> topicLinkId;
    /// The linked author.
    std::optional<User> user;

    bool operator==(const Message&) const = default;
};

} // namespace vimble
