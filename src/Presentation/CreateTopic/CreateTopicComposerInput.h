#pragma once

#include "Presentation/CreateTopic/CreateTopicComposerOutput.h"
#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <memory>

namespace vimble {

/// What the create-topic screen starts from: its own container and whom to tell of a new topic,
/// both held weakly.
struct CreateTopicComposerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    std::weak_ptr<CreateTopicComposerOutput> output;
};

} // namespace vimble
