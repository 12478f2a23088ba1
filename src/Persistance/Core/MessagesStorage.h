/*
 * An interface that keeps, per topic id, when that topic's messages were last fetched. The getter
 * may return none.
 */
#pragma once

#include "Persistance/Core/TopicMessagesFetchTime.h"

#include <optional>

namespace vimble {

class MessagesStorage {
public:
    virtual ~MessagesStorage() = default;
    virtual std::optional<QDateTime> getAllMessagesFetchTime(qint64 topicId) const = 0;
    virtual void saveAllMessagesFetchTime(const TopicMessagesFetchTime& value) = 0;
};

} // namespace vimble
