/*
 * Holds one decoded topic, filled by decode and compared member by member with ==. Its dates, four
 * flags, count and title are plain members, and the other four are optional.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

class KeyedDecoder;

/// The wire record of one topic (the service's "chat").
struct APITopic {
    static constexpr const char* recordName = "APITopic";

    qint64 id = 0;
    QDateTime updatedAt;
    QDateTime createdAt;
    qint64 authorId = 0;
    QString title;
    std::optional<QString> description;
    std::optional<QString> avatarUrl;
    // May stay empty, while updatedAt and createdAt are always filled by decode.
    std::optional<QDateTime> contentUpdatedAt;
    bool deleted = false;
    bool joined = false;
    bool muted = false;
    bool reported = false;
    qint64 messagesCount = 0;
    std::optional<QString> authorName;

    static APITopic decode(KeyedDecoder& container);
    bool operator==(const APITopic&) const = default;
};

} // namespace vimble
