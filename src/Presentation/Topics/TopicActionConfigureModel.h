#pragma once

#include <QtGlobal>

namespace vimble {

/// The flags of one topic that decide which actions its sheet offers.
struct TopicActionConfigureModel {
    /// Passed back with the chosen action.
    qint64 id = 0;
    bool isSubscribed = false;
    bool isMuted = false;
    bool isReported = false;

    bool operator==(const TopicActionConfigureModel&) const = default;
};

} // namespace vimble
