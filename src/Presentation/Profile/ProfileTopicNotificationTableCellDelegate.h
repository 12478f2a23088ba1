#pragma once

#include <QtGlobal>

namespace vimble {

/// Hears the user flip a joined topic's notifications switch.
class ProfileTopicNotificationTableCellDelegate {
public:
    virtual ~ProfileTopicNotificationTableCellDelegate() = default;

    /// `isMuted` is true when the user turned the topic's notifications off.
    virtual void switchDidChanged(qint64 topicId, bool isMuted) = 0;
};

} // namespace vimble
