/*
 * An interface that keeps, per message id, when that message's replies were last fetched. The
 * getter may return none.
 */
#pragma once

#include "Persistance/Core/MessageRepliesFetchTime.h"

#include <optional>

namespace vimble {

class RepliesStorage {
public:
    virtual ~RepliesStorage() = default;
    virtual std::optional<QDateTime> getRepliesFetchTime(qint64 messageId) const = 0;
    virtual void saveRepliesFetchTime(const MessageRepliesFetchTime& value) = 0;
};

} // namespace vimble
