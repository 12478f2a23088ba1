#pragma once

#include "Persistance/Models/APITopic.h"

#include <memory>

namespace vimble {

class TransitionHandlerProtocol;

/// What a thread opens with: the container it is pushed onto and the topic as the list showed it.
struct TopicDetailComposerInput {
    std::shared_ptr<TransitionHandlerProtocol> transitionHandler;
    APITopic topic;
};

} // namespace vimble
