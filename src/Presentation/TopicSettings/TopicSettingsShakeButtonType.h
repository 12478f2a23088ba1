#pragma once

#include <QHashFunctions>

namespace vimble {

/// The two animated buttons of the topic settings screen.
enum class TopicSettingsShakeButtonType {
    /// Subscribe or unsubscribe.
    subscribe,
    /// Saves the holder's title and photo.
    done,
};

inline size_t qHash(TopicSettingsShakeButtonType type, size_t seed = 0)
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace vimble
