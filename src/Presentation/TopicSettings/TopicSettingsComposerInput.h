#pragma once

#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <memory>

namespace vimble {

/// What a topic's settings start from: the container of their own that shows them and the
/// topic's id. The screen learns the topic itself only from the store.
struct TopicSettingsComposerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    qint64 topicId = 0;
};

} // namespace vimble
