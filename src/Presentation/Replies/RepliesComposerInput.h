#pragma once

#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APITopic.h"

#include <memory>

namespace vimble {

class RepliesComposerOutput;
class TransitionHandlerProtocol;

/// What the replies of a message open with: the container they are pushed onto, the topic and the
/// parent message as the thread showed them, and whom to tell of the parent's changes (none tells
/// nobody). The screen holds the container and the receiver weakly.
struct RepliesComposerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    APITopic topic;
    APIMessage message;
    std::weak_ptr<RepliesComposerOutput> output;
};

} // namespace vimble
