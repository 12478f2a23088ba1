#pragma once

#include "Persistance/Models/APITopic.h"
#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <memory>

namespace vimble {

/// What the thread of one topic starts from: the container it lives in and the tapped topic.
struct TopicDetailComposerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    APITopic topic;
};

} // namespace vimble
