#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/User.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

/// A stored reply to a message with a snapshot of its author. A value, safe on any thread.
struct Reply {
    struct Predicate {
        enum class Kind { all, id, messageId };
        Kind kind = Kind::all;
        qint64 value = 0;

        static Predicate all() { return {}; }
        /// "id = %@"
        static Predicate id(qint64 id) { return { Kind::id, id }; }
        /// "message.id = %@": through the message link.
        static Predicate messageId(qint64 messageId) { return { Kind::messageId, messageId }; }
        bool operator==(const Predicate&) const = default;
    };
    enum class SortKey { id, createdAt };

    static FetchRequest<Reply> fetchRequest() { return {}; }

    qint64 id = 0;
    qint64 authorId = 0;
    std::optional<QString> authorName;
    std::optional<QString> avatarUrl;
    qint64 chatId = 0;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    bool isDeletedReply = false;
    bool isReported = false;
    qint64 messageId = 0;
    std::optional<QString> mimeType;
    qint64 prevId = 0;
    std::optional<QString> type;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> version;
    /// Id of the linked message.
    std::optional<qint64> messageLinkId;
    /// The linked author.
    std::optional<User> user;

    bool operator==(const Reply&) const = default;
};

} // namespace vimble
