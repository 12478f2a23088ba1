#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

class KeyedDecoder;

/// The wire record of one reply to a message.
struct APIReply {
    static constexpr const char* recordName = "APIReply";

    qint64 id = 0;
    qint64 messageId = 0;
    qint64 authorId = 0;
    QString type;
    /// The version, sent under the key "vesrion".
    std::optional<QString> vesrion;
    QString content;
    qint64 chatId = 0;
    bool deleted = false;
    std::optional<bool> reported;
    QDateTime updatedAt;
    QDateTime createdAt;
    std::optional<QString> mimetype;
    qint64 prevId = 0;
    std::optional<QString> authorName;
    std::optional<QString> avatarUrl;
    std::optional<bool> isSuperuser;

    static APIReply decode(KeyedDecoder& container);
    bool operator==(const APIReply&) const = default;
};

} // namespace vimble
