/*
 * An interface for four optional values kept for topic lists: a fetch time and an offset, each for
 * all topics and for subscribed topics. Every setter takes an optional of the same type its getter
 * returns.
 */
#pragma once

#include <QDateTime>

#include <optional>

namespace vimble {

class TopicsStorage {
public:
    virtual ~TopicsStorage() = default;
    virtual std::optional<QDateTime> allTopicsFetchTime() const = 0;
    virtual void setAllTopicsFetchTime(std::optional<QDateTime> value) = 0;
    virtual std::optional<QDateTime> subscribedTopicsFetchTime() const = 0;
    virtual void setSubscribedTopicsFetchTime(std::optional<QDateTime> value) = 0;
    virtual std::optional<qint64> allTopicsOffset() const = 0;
    virtual void setAllTopicsOffset(std::optional<qint64> value) = 0;
    virtual std::optional<qint64> subscribedTopicsOffset() const = 0;
    virtual void setSubscribedTopicsOffset(std::optional<qint64> value) = 0;
};

} // namespace vimble
