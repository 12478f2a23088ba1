#pragma once

#include "Presentation/Topics/TopicActionSheetType.h"

namespace vimble {

/// Receives the action chosen in a topic's sheet, with the topic's id.
class TopicActionsAlertControllerDelegate {
public:
    virtual void didSelectAction(TopicActionSheetType type, qint64 topicId) = 0;

protected:
    virtual ~TopicActionsAlertControllerDelegate() = default;
};

} // namespace vimble
