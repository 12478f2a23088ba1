#pragma once

#include <QHashFunctions>
#include <QString>

namespace vimble {

/// Whether the account holder has joined the topic.
enum class TopicSubscribedState { subscribed, unsubscribed };

/// What the subscribe button offers in the state: leave a joined topic, join any other. Read
/// from the string table each time.
QString buttonTitle(TopicSubscribedState state);

inline size_t qHash(TopicSubscribedState state, size_t seed = 0)
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace vimble
