#pragma once

#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <functional>
#include <memory>

namespace vimble {

/// What the topics screen starts from: the container it lives in and how its close button closes
/// the library (the entry object lies above the screens, so it hands its dismissal down).
struct TopicsContainerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    std::function<void()> closeLibrary;
};

} // namespace vimble
