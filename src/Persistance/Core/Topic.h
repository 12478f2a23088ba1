#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/User.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

/// A stored topic (the service's "chat") with a snapshot of its holder. A value, safe on any thread.
struct Topic {
    struct Predicate {
        enum class Kind { all, id, notDeleted, joinedNotDeleted };
        Kind kind = Kind::all;
        qint64 value = 0;

        static Predicate all() { return {}; }
        /// "id = %@"
        static Predicate id(qint64 id) { return { Kind::id, id }; }
        /// "%K == NO" with isDeletedTopic
        static Predicate notDeleted() { return { Kind::notDeleted, 0 }; }
        /// "%K != NO AND %K == NO" with joined, isDeletedTopic
        static Predicate joinedNotDeleted() { return { Kind::joinedNotDeleted, 0 }; }
        bool operator==(const Predicate&) const = default;
    };
    enum class SortKey { id, contentUpdatedAt };

    static FetchRequest<Topic> fetchRequest() { return {}; }

    qint64 id = 0;
    qint64 authorId = 0;
    std::optional<QString> authorName;
    std::optional<QString> avatarUrl;
    std::optional<QDateTime> contentUpdatedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QString> descriptionTopic;
    bool isDeletedTopic = false;
    bool joined = false;
    qint64 messageCount = 0;
    bool muted = false;
    bool reported = false;
    std::optional<QString> title;
    std::optional<QDateTime> updatedAt;
    /// The linked holder.
    std::optional<User> topicHolder;

    bool operator==(const Topic&) const = default;
};

} // namespace vimble
