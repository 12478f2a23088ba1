#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace vimble {

class KeyedDecoder;

/// When the messages of one topic were last fetched.
struct TopicMessagesFetchTime {
    qint64 topicId = 0;
    QDateTime time;

    static TopicMessagesFetchTime decode(KeyedDecoder& container);
    QJsonObject toJson() const;

    bool operator==(const TopicMessagesFetchTime&) const = default;
};

} // namespace vimble
