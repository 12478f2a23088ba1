#pragma once

#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <memory>

namespace vimble {

/// What the profile screen starts from: the container it lives in and the account holder's id.
struct ProfileComposerInput {
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler;
    qint64 userId = 0;
};

} // namespace vimble
