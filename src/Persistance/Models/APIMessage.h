#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

class KeyedDecoder;

/// The wire record of one message of a topic.
struct APIMessage {
    static constexpr const char* recordName = "APIMessage";

    qint64 id = 0;
    qint64 authorId = 0;
    QString type;
    /// The version, sent under the key "vesrion".
    std::optional<QString> vesrion;
    QString content;
    qint64 chatId = 0;
    bool deleted = false;
    bool liked = false;
    bool reported = false;
    qint64 repliesCount = 0;
    qint64 likesCount = 0;
    QDateTime updatedAt;
    QDateTime createdAt;
    std::optional<QString> mimetype;
    std::optional<qint64> prevId;
    std::optional<QString> authorName;
    std::optional<QString> avatarUrl;
    std::optional<bool> isSuperuser;

    static APIMessage decode(KeyedDecoder& container);
    bool operator==(const APIMessage&) const = default;
};

} // namespace vimble
