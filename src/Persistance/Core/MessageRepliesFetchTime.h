#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace vimble {

class KeyedDecoder;

/// When the replies of one message were last fetched.
struct MessageRepliesFetchTime {
    qint64 messageId = 0;
    QDateTime time;

    static MessageRepliesFetchTime decode(KeyedDecoder& container);
    QJsonObject toJson() const;

    bool operator==(const MessageRepliesFetchTime&) const = default;
};

} // namespace vimble
